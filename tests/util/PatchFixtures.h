#pragma once
// Files for the patcher's checks, made at run time: random pairs with edits, patches made by
// Debian's bsdiff, and hand-built patches of any shape.
#include <bzlib.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace patchtest {

using Bytes = std::vector<unsigned char>;

inline Bytes randomBytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& c : b) c = static_cast<unsigned char>(rng());
    return b;
}

// The base with scattered small edits, a removed run and an inserted block: what two builds
// of one package look like to a delta tool.
inline Bytes edited(const Bytes& base, uint32_t seed, size_t edits, size_t insert) {
    std::mt19937 rng(seed);
    Bytes b = base;
    for (size_t i = 0; i < edits && !b.empty(); ++i) {
        size_t at = rng() % b.size();
        size_t len = 1 + rng() % 64;
        for (size_t k = at; k < at + len && k < b.size(); ++k)
            b[k] = static_cast<unsigned char>(b[k] + 1 + rng() % 7);
    }
    if (b.size() > 4096) {
        size_t at = rng() % (b.size() - 2048);
        b.erase(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + 1000));
    }
    Bytes block = randomBytes(insert, seed + 1);
    size_t at = b.empty() ? 0 : rng() % b.size();
    b.insert(b.begin() + static_cast<long>(at), block.begin(), block.end());
    return b;
}

inline void writeFile(const std::string& path, const Bytes& b) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

inline Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

inline void putOffset(Bytes& out, int64_t v) {
    uint64_t m = static_cast<uint64_t>(v < 0 ? -v : v);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<unsigned char>(m >> (8 * i)));
    if (v < 0) out.back() |= 0x80;
}

inline Bytes bz2(const Bytes& in) {
    unsigned int cap = static_cast<unsigned int>(in.size() + in.size() / 100 + 600);
    Bytes out(cap);
    char none = 0;  // bzip2 refuses a null source even for no bytes
    char* src = in.empty() ? &none : const_cast<char*>(reinterpret_cast<const char*>(in.data()));
    if (BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(out.data()), &cap, src,
                                 static_cast<unsigned int>(in.size()), 9, 0, 0) != BZ_OK)
        std::abort();
    out.resize(cap);
    return out;
}

struct Triple {
    int64_t x, y, z;
};

// A patch in the bsdiff 4 layout from its parts.
inline Bytes makePatch(const std::vector<Triple>& ctrl, const Bytes& diff, const Bytes& extra,
                       int64_t newSize) {
    Bytes c;
    for (const Triple& t : ctrl) {
        putOffset(c, t.x);
        putOffset(c, t.y);
        putOffset(c, t.z);
    }
    Bytes cz = bz2(c), dz = bz2(diff), ez = bz2(extra);
    Bytes p = {'B', 'S', 'D', 'I', 'F', 'F', '4', '0'};
    putOffset(p, static_cast<int64_t>(cz.size()));
    putOffset(p, static_cast<int64_t>(dz.size()));
    putOffset(p, newSize);
    p.insert(p.end(), cz.begin(), cz.end());
    p.insert(p.end(), dz.begin(), dz.end());
    p.insert(p.end(), ez.begin(), ez.end());
    return p;
}

}  // namespace patchtest
