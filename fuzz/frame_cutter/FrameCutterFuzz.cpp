// The receive side's code cutter on arbitrary byte streams arriving in arbitrary chunks, as
// the poll feeds it: read into the free part of the buffer, cut every complete code, read
// again. Whatever the chunks, the codes must come out exactly as a plain parse of the whole
// stream gives them, up to the first bad length, and the buffer must never jam.
//
// The input is a small program that builds the stream, so that short inputs reach frames of
// up to 32,767 bytes and streams larger than the buffer:
//   op % 4 == 0: literal bytes: a count byte n, then n + 1 bytes
//   op % 4 == 1: a well-formed frame, length 3 + (next two bytes % 32765)
//   op % 4 == 2: a raw length field (next two bytes, any value), then a count byte of filler
//   op % 4 == 3: a chunk size (next two bytes % 40000 + 1) for the feeding
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "net/CTCPSocket.h"

namespace {

constexpr size_t kMaxStream = 4u << 20;

struct Reader {
    const uint8_t* data;
    size_t size, pos = 0;
    bool more() const { return pos < size; }
    uint8_t byte() { return pos < size ? data[pos++] : 0; }
    unsigned word() { return (byte() << 8) | byte(); }
};

void check(bool ok) {
    if (!ok) std::abort();
}

struct Parsed {
    std::vector<std::vector<uint8_t>> codes;
    bool broken = false;
};

Parsed parseWhole(const std::vector<uint8_t>& s) {
    Parsed p;
    size_t at = 0;
    while (s.size() - at >= 2) {
        const int len = static_cast<int16_t>(static_cast<uint16_t>((s[at] << 8) | s[at + 1]));
        if (len <= 2) {
            p.broken = true;
            break;
        }
        if (s.size() - at < static_cast<size_t>(len)) break;
        p.codes.emplace_back(s.begin() + at, s.begin() + at + len);
        at += len;
    }
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in{data, size};
    std::vector<uint8_t> stream;
    std::vector<size_t> chunks;
    while (in.more() && stream.size() < kMaxStream) {
        const uint8_t op = in.byte();
        switch (op % 4) {
            case 0: {
                const size_t n = in.byte() + 1u;
                for (size_t i = 0; i < n && in.more(); ++i) stream.push_back(in.byte());
                break;
            }
            case 1: {
                const unsigned len = 3 + in.word() % 32765;
                stream.push_back(static_cast<uint8_t>(len >> 8));
                stream.push_back(static_cast<uint8_t>(len & 0xFF));
                for (unsigned i = 2; i < len; ++i) stream.push_back(static_cast<uint8_t>(op + i));
                break;
            }
            case 2: {
                const unsigned field = in.word();
                stream.push_back(static_cast<uint8_t>(field >> 8));
                stream.push_back(static_cast<uint8_t>(field & 0xFF));
                const unsigned n = in.byte();
                for (unsigned i = 0; i < n; ++i) stream.push_back(static_cast<uint8_t>(i));
                break;
            }
            default:
                chunks.push_back(in.word() % 40000 + 1);
                break;
        }
    }
    if (chunks.empty()) chunks.push_back(stream.size() + 1);

    const Parsed expected = parseWhole(stream);
    CCodeBuffer buffer;
    std::vector<uint8_t> dst(CCodeBuffer::kMaxCode);
    size_t fed = 0, next = 0, chunkIndex = 0;
    bool broken = false;
    while (!broken && fed < stream.size()) {
        buffer.Rewind();
        // One read: at most the chunk that "arrived", at most what the buffer takes.
        size_t n = chunks[chunkIndex++ % chunks.size()];
        n = std::min({n, stream.size() - fed, static_cast<size_t>(buffer.FreeBytes())});
        check(n > 0);  // a full buffer after cutting would jam the connection for good
        std::copy(stream.begin() + fed, stream.begin() + fed + n, buffer.FreeSpace());
        buffer.Commit(static_cast<int>(n));
        fed += n;
        for (;;) {
            short len = 0;
            const int r = buffer.GetOneCode(len, dst.data(), false);
            if (r == -2) {
                broken = true;
                break;
            }
            if (r != 1) break;
            check(next < expected.codes.size());
            const std::vector<uint8_t>& want = expected.codes[next++];
            check(len == static_cast<int>(want.size()));
            check(std::equal(want.begin(), want.end(), dst.begin()));
        }
    }
    check(broken == expected.broken);
    check(next == expected.codes.size());
    return 0;
}
