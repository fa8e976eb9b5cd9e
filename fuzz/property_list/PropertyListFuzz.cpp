// Property lists are read from storage (record indexes) and from downloaded resources: any
// bytes must read or be refused cleanly, and whatever reads must write and read back the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Value v = engine::PropertyList::parse(reinterpret_cast<const char*>(data), size);
    if (v.isNull()) return 0;
    const std::string once = engine::PropertyList::serialize(v);
    engine::Value back = engine::PropertyList::parse(once.data(), once.size());
    if (back.isNull() || engine::PropertyList::serialize(back) != once) std::abort();
    return 0;
}
