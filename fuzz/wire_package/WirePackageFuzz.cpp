// Arbitrary bytes as a received packet: the envelope, then its body as every record kind; the
// bytes after the first as the record kind that the first byte picks; the whole as a field
// tree. Whatever decodes must write back to bytes that decode to the same record.
#include <cstddef>
#include <cstdint>
#include <ostream>

#include "wire/KroRecordKinds.h"
#include "wire/ZorOdariCommProto.h"
#include "wire/tools/KroFieldDump.h"

namespace {

void decodeAs(const nuv::KroRecordKind& kind, const char* data, unsigned len, std::ostream& sink) {
    try {
        if (!kind.reencode(data, len)) __builtin_trap();
        kind.decode(data, len, &sink);
    } catch (const nuv::KroException&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One packet never exceeds 32 KB on the connection.
    if (size > 0x8000) return 0;
    const char* bytes = reinterpret_cast<const char*>(data);
    unsigned len = static_cast<unsigned>(size);
    std::ostream sink(nullptr);

    ZorOdariCommProto::TPackage package;
    bool haveBody = false;
    try {
        nuv::KroInputStream<nuv::BufferReader> is(bytes, len);
        package.readFrom(is);
        haveBody = true;
    } catch (const nuv::KroException&) {
    }
    if (haveBody) {
        const std::vector<char>& body = package.stMsg.vecBody;
        for (const nuv::KroRecordKind& kind : nuv::kKroRecordKinds)
            decodeAs(kind, body.data(), static_cast<unsigned>(body.size()), sink);
    }
    if (len > 0)
        decodeAs(nuv::kKroRecordKinds[data[0] % nuv::kKroRecordKindCount], bytes + 1, len - 1,
                 sink);
    try {
        nuv::dumpKroFields(bytes, len, sink);
    } catch (const nuv::KroException&) {
    }
    return 0;
}
