// GBK text from anywhere (record file names): converting must stay inside both buffers.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "util/GB2312ToUTF_8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* in = reinterpret_cast<const char*>(data);
    int measured = GB2312ToUTF_8(nullptr, in, size);
    if (measured < 0 || static_cast<size_t>(measured) > 3 * size) std::abort();
    // Exactly the measured room, so that one byte too many is caught.
    std::unique_ptr<char[]> out(new char[static_cast<size_t>(measured) + 1]);
    if (GB2312ToUTF_8(out.get(), in, size) != measured) std::abort();
    std::string s;
    if (GB2312ToUTF_8_Ex(s, in, size) != measured) std::abort();
    if (s.compare(0, s.size(), out.get(), static_cast<size_t>(measured)) != 0) std::abort();

    int back = UTF_8ToGB2312(nullptr, in, size);
    std::unique_ptr<char[]> gbk(new char[static_cast<size_t>(back) + 1]);
    if (UTF_8ToGB2312(gbk.get(), in, size) != back) std::abort();
    return 0;
}
