/*
 * Turns a 24-bit BMP into a baseline JPEG in memory, and on request into a file that replaces its
 * target as a whole. The encoder checks the BMP header, writes the JPEG headers, then walks the
 * picture in strips of 8 rows: each strip becomes Y, Cb and Cr planes, and each 8x8 block is
 * transformed, quantised and Huffman-coded in turn. The headers and the block coder draw on the
 * same constant tables, so a change to one side must be matched by the other. The bit writer owns
 * the end of the output vector while it lives, so headers go in before it is made and the end
 * marker after it is destroyed.
 */
#include "util/ImageConverter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "atomicfile/AtomicFile.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Maps a zigzag position to its index in natural order, row * 8 + column: position 2 holds 8,
// which is row 1, column 0.
constexpr int kNatural[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                              12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                              35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                              58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// ITU-T T.81 Annex K.1 and K.2, natural order.
constexpr uint8_t kLumQuant[64] = {16,  11,  10,  16,  24, 40, 51,  61,  12,  12,  14,  19,  26,
                                   58,  60,  55,  14,  13, 16, 24,  40,  57,  69,  56,  14,  17,
                                   22,  29,  51,  87,  80, 62, 18,  22,  37,  56,  68,  109, 103,
                                   77,  24,  35,  55,  64, 81, 104, 113, 92,  49,  64,  78,  87,
                                   103, 121, 120, 101, 72, 92, 95,  98,  112, 100, 103, 99};
constexpr uint8_t kChrQuant[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                   24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                   99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                   99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// Annex K.3: bit counts for code lengths 1..16, then the values.
constexpr uint8_t kDcLumBits[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
constexpr uint8_t kDcLumVals[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr uint8_t kDcChrBits[16] = {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
constexpr uint8_t kDcChrVals[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr uint8_t kAcLumBits[16] = {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
constexpr uint8_t kAcLumVals[162] = {
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61,
    0x07, 0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52,
    0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25,
    0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45,
    0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64,
    0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
    0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99,
    0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6,
    0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3,
    0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8,
    0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};
constexpr uint8_t kAcChrBits[16] = {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77};
constexpr uint8_t kAcChrVals[162] = {
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61,
    0x71, 0x13, 0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33,
    0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1, 0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18,
    0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44,
    0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63,
    0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a,
    0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97,
    0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4,
    0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca,
    0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7,
    0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};

// The AAN transform skips its final scaling, so the coefficient at row r, column c comes out
// kAan[r] * kAan[c] * 8 times too large. The quantiser's reciprocals take that factor out again.
constexpr double kAan[8] = {1.0, 1.387039845, 1.306562965, 1.175875602,
                            1.0, 0.785694958, 0.541196100, 0.275899379};

// Codes are indexed by symbol, not by rank, for direct lookup while encoding. A size of 0 marks a
// symbol that has no code.
struct HuffTable {
    uint16_t code[256] = {};
    uint8_t size[256] = {};
};

// Tables that are the same for every picture, built once.
struct Tables {
    uint8_t quant[2][64];  // natural order, scaled
    // Reciprocal of quantiser x AAN scale factors x 8, over a transposed block.
    float divisorTransposed[2][64];
    HuffTable dc[2], ac[2];
    // Magnitude category and additional bits of every value -32767..32767.
    uint8_t category[65535];
    // Both arrays are indexed by value + 32767, so that -32767 lands on entry 0.
    uint16_t bits[65535];

    Tables() {
        const uint8_t* base[2] = {kLumQuant, kChrQuant};
        for (int t = 0; t < 2; ++t)
            for (int i = 0; i < 64; ++i) {
                // Halves the base tables with rounding: 16 gives (800 + 50) / 100 = 8 and 99 gives
                // 50. The clamp keeps the result from 1 to 255, so it never divides by zero and
                // fits the byte the header writes.
                int q = std::clamp((50 * base[t][i] + 50) / 100, 1, 255);
                quant[t][i] = static_cast<uint8_t>(q);
                // The index swaps row and column because the transform leaves its block
                // transposed: i = 1 (row 0, column 1) is stored at 8. quant itself stays in
                // natural order for the header.
                divisorTransposed[t][(i % 8) * 8 + i / 8] =
                    static_cast<float>(1.0 / (q * kAan[i / 8] * kAan[i % 8] * 8.0));
            }
        build(dc[0], kDcLumBits, kDcLumVals);
        build(dc[1], kDcChrBits, kDcChrVals);
        build(ac[0], kAcLumBits, kAcLumVals);
        build(ac[1], kAcChrBits, kAcChrVals);
        for (int v = -32767; v <= 32767; ++v) {
            // The category is the bit length of the magnitude, and a negative value is stored as
            // value + 2^cat - 1. So 5 gives category 3 and bits 101, while -5 gives category 3 and
            // -5 + 7 = 2, bits 010. Zero has category 0 and no extra bits.
            int mag = v < 0 ? -v : v, cat = 0;
            while (mag >> cat) ++cat;
            category[v + 32767] = static_cast<uint8_t>(cat);
            bits[v + 32767] = static_cast<uint16_t>(v >= 0 ? v : v + (1 << cat) - 1);
        }
    }

    // Canonical code assignment from the bit counts.
    static void build(HuffTable& t, const uint8_t* counts, const uint8_t* values) {
        // Codes of one length count upwards, and a 0 bit is appended on moving to the next length.
        // For the luminance DC table, value 0 gets 00, values 1 to 5 get 010 to 110, and value 6
        // gets 1110. A decoder rebuilds the same codes from the counts and values in the header,
        // so this order must not change.
        int k = 0;
        unsigned code = 0;
        for (int len = 1; len <= 16; ++len) {
            for (int i = 0; i < counts[len - 1]; ++i, ++k) {
                t.code[values[k]] = static_cast<uint16_t>(code++);
                t.size[values[k]] = static_cast<uint8_t>(len);
            }
            code <<= 1;
        }
    }
};

const Tables& tables() {
    // Built on first use; C++ guarantees that a local static is initialised once even when several
    // threads arrive together.
    static const Tables t;
    return t;
}

// Appends entropy-coded bits to the vector it is given, starting at the vector's size at
// construction. The vector is kept larger than its real content, and m_pos marks the true end
// until the destructor trims the rest. Nothing else may append to the vector while a writer is
// alive.
class BitWriter {
  public:
    explicit BitWriter(std::vector<uint8_t>& out) : m_out(out), m_pos(out.size()) {}
    ~BitWriter() { m_out.resize(m_pos); }
    // Room for one block at worst: 64 codes of at most 16 + 16 bits, every byte stuffed.
    void reserveBlock() {
        // put() stores bytes without checking for room, so this has to run before each block.
        // Doubling the size keeps the number of reallocations low for large pictures.
        if (m_out.size() - m_pos < 512)
            m_out.resize(std::max<size_t>(m_out.size() * 2, m_pos + 4096));
    }
    // At most 32 bits at a time. Bits gather in a 64-bit word and leave 32 at once; only a
    // word that holds an 0xFF byte goes out byte by byte for the stuffed 0x00.
    void put(uint32_t code, int size) {
        // Fewer than 32 bits are waiting on entry, so the new ones fit beside them. Only the low
        // m_count bits of m_acc count; older bits already written drift upwards and fall off. With
        // 30 waiting and 5 added, 32 leave and the last 3 stay.
        m_acc = (m_acc << size) | (code & ((1u << size) - 1));
        m_count += size;
        if (m_count < 32) return;
        m_count -= 32;
        const uint32_t word = static_cast<uint32_t>(m_acc >> m_count);
        if (hasFF(word)) {
            for (int shift = 24; shift >= 0; shift -= 8) {
                const uint8_t b = static_cast<uint8_t>(word >> shift);
                m_out[m_pos++] = b;
                if (b == 0xFF) m_out[m_pos++] = 0x00;
            }
        } else {
            m_out[m_pos] = static_cast<uint8_t>(word >> 24);
            m_out[m_pos + 1] = static_cast<uint8_t>(word >> 16);
            m_out[m_pos + 2] = static_cast<uint8_t>(word >> 8);
            m_out[m_pos + 3] = static_cast<uint8_t>(word);
            m_pos += 4;
        }
    }
    // Whole bytes out, the last partial byte filled with 1 bits.
    void flush() {
        reserveBlock();
        // Pads to a byte boundary: 13 waiting bits need 8 - 5 = 3 more, so 111 is added. If the
        // padding brings the count to 32, put() has already written the bytes and the loop below
        // finds nothing.
        if (m_count % 8) put(0x7F, 8 - m_count % 8);
        while (m_count >= 8) {
            m_count -= 8;
            uint8_t b = static_cast<uint8_t>(m_acc >> m_count);
            m_out[m_pos++] = b;
            if (b == 0xFF) m_out[m_pos++] = 0x00;
        }
    }

  private:
    // Whether any byte of the word is 0xFF (its complement then has a zero byte).
    static bool hasFF(uint32_t word) {
        // Subtracting 1 from each byte sets the top bit of a zero byte by borrow, and & ~inv drops
        // bytes whose top bit was set before. For 0x12FF3456 the complement is 0xED00CBA9 and the
        // result is 0x00800000, so the word needs stuffing.
        const uint32_t inv = ~word;
        return ((inv - 0x01010101u) & ~inv & 0x80808080u) != 0;
    }

    std::vector<uint8_t>& m_out;
    size_t m_pos;
    uint64_t m_acc = 0;
    int m_count = 0;
};

// One AAN pass down all eight columns at once (the compiler vectorises across columns).
void fdctColumns(float* d) {
    // Mirrored rows are first added and subtracted; the sums yield output rows 0, 2, 4 and 6, the
    // differences rows 1, 3, 5 and 7. Each column costs five multiplications. All eight inputs are
    // read before the first store, which is what allows working in place.
    for (int c = 0; c < 8; ++c) {
        float* p = d + c;
        float tmp0 = p[0] + p[56], tmp7 = p[0] - p[56];
        float tmp1 = p[8] + p[48], tmp6 = p[8] - p[48];
        float tmp2 = p[16] + p[40], tmp5 = p[16] - p[40];
        float tmp3 = p[24] + p[32], tmp4 = p[24] - p[32];

        float tmp10 = tmp0 + tmp3, tmp13 = tmp0 - tmp3;
        float tmp11 = tmp1 + tmp2, tmp12 = tmp1 - tmp2;
        p[0] = tmp10 + tmp11;
        p[32] = tmp10 - tmp11;
        float z1 = (tmp12 + tmp13) * 0.707106781f;
        p[16] = tmp13 + z1;
        p[48] = tmp13 - z1;

        tmp10 = tmp4 + tmp5;
        tmp11 = tmp5 + tmp6;
        tmp12 = tmp6 + tmp7;
        float z5 = (tmp10 - tmp12) * 0.382683433f;
        float z2 = 0.541196100f * tmp10 + z5;
        float z4 = 1.306562965f * tmp12 + z5;
        float z3 = tmp11 * 0.707106781f;
        float z11 = tmp7 + z3, z13 = tmp7 - z3;
        p[40] = z13 + z2;
        p[24] = z13 - z2;
        p[8] = z11 + z4;
        p[56] = z11 - z4;
    }
}

// Swaps only the pairs above the diagonal; visiting both halves would swap each pair twice and
// change nothing.
void transpose(float* d) {
    for (int r = 0; r < 8; ++r)
        for (int c = r + 1; c < 8; ++c) std::swap(d[r * 8 + c], d[c * 8 + r]);
}

// Columns, then rows (turned into columns): the coefficients come out transposed, which the
// quantiser and the zigzag order below read as such, so no transpose back is needed.
void fdctTransposed(float* d) {
    fdctColumns(d);
    transpose(d);
    fdctColumns(d);
}

// The zigzag order over a transposed block.
constexpr std::array<int, 64> makeTransposedNatural() {
    std::array<int, 64> t{};
    // Swaps row and column of the natural index: position 1 is natural index 1 and becomes 8 here.
    for (int k = 0; k < 64; ++k) t[k] = (kNatural[k] % 8) * 8 + kNatural[k] / 8;
    return t;
}
constexpr std::array<int, 64> kTransposedNatural = makeTransposedNatural();

// Bit k set where zz[k] is not 0.
uint64_t nonzeroMask(const int16_t* zz) {
    uint64_t mask = 0;
#if defined(__SSE2__)
    // A comparison lane is 0xFFFF where the coefficient is 0, and signed packing keeps it as 0xFF,
    // so movemask yields one bit per zero. Inverting and masking to 16 bits leaves the non-zero
    // ones. The loads are unaligned because the array is only aligned for int16_t.
    const __m128i zero = _mm_setzero_si128();
    for (int i = 0; i < 4; ++i) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(zz + 16 * i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(zz + 16 * i + 8));
        const __m128i zeros = _mm_packs_epi16(_mm_cmpeq_epi16(a, zero), _mm_cmpeq_epi16(b, zero));
        const uint32_t bits = ~static_cast<uint32_t>(_mm_movemask_epi8(zeros)) & 0xFFFFu;
        mask |= static_cast<uint64_t>(bits) << (16 * i);
    }
#else
    for (int k = 0; k < 64; ++k) mask |= static_cast<uint64_t>(zz[k] != 0) << k;
#endif
    return mask;
}

// Encodes one 8x8 block: transform, quantise, reorder to zigzag, then write the DC difference and
// the AC runs. The block's samples are overwritten by the transform. table picks luminance (0) or
// chrominance (1), and pred carries the component's last DC value from one call to the next.
void encodeBlock(BitWriter& bw, float* block, int table, int& pred) {
    const Tables& t = tables();
    fdctTransposed(block);
    // floor(x + 0.5) exactly, in a form the compiler vectorises: truncate, then step down
    // where truncation went up. Coefficients of 8-bit samples stay far inside +-2047.
    int quant[64];
    const float* div = t.divisorTransposed[table];
    for (int n = 0; n < 64; ++n) {
        // A scaled coefficient of -2.7 gives x = -2.2, which truncates to -2; since x is below
        // that, 1 is taken off and the result is -3.
        const float x = block[n] * div[n] + 0.5f;
        const int i = static_cast<int>(x);
        quant[n] = i - (x < static_cast<float>(i));
    }
    int16_t zz[64];
    for (int k = 0; k < 64; ++k) zz[k] = static_cast<int16_t>(quant[kTransposedNatural[k]]);
    uint64_t nonzero = nonzeroMask(zz);
    const HuffTable& dc = t.dc[table];
    const HuffTable& ac = t.ac[table];

    bw.reserveBlock();
    // Only the change from the component's previous DC value is coded. With pred 10 and a new
    // value of 7 the difference is -3: category 2, extra bits 00.
    int diff = zz[0] - pred;
    pred = zz[0];
    int cat = t.category[diff + 32767];
    // A code of at most 16 bits and its at most 11 extra bits go out together.
    bw.put((static_cast<uint32_t>(dc.code[cat]) << cat) | t.bits[diff + 32767], dc.size[cat] + cat);

    // Walk the non-zero AC coefficients only.
    nonzero &= ~uint64_t(1);
    int prev = 0;
    while (nonzero) {
        // The lowest set bit is the next non-zero position in zigzag order, and the line after
        // clears it. The loop condition matters here, as the count of trailing zeros is undefined
        // for 0.
        int k = __builtin_ctzll(nonzero);
        nonzero &= nonzero - 1;
        // Zeros skipped since the last coefficient. A symbol has only four bits for the run, so
        // longer runs first emit 0xF0, which stands for 16 zeros. From position 3 to 24 the run is
        // 20: one 0xF0, then run 4, and with category 2 the symbol is 0x42.
        int run = k - prev - 1;
        prev = k;
        while (run >= 16) {
            bw.put(ac.code[0xF0], ac.size[0xF0]);
            run -= 16;
        }
        int v = zz[k];
        int c = t.category[v + 32767];
        int sym = (run << 4) | c;
        bw.put((static_cast<uint32_t>(ac.code[sym]) << c) | t.bits[v + 32767], ac.size[sym] + c);
    }
    // The end-of-block code stands for the trailing zeros. It is left out when position 63 was
    // coded, because the decoder then already has its 64 coefficients.
    if (prev < 63) bw.put(ac.code[0x00], ac.size[0x00]);
}

// JPEG stores 16-bit numbers high byte first, unlike the BMP fields read by le32.
void put16(std::vector<uint8_t>& o, int v) {
    o.push_back(static_cast<uint8_t>(v >> 8));
    o.push_back(static_cast<uint8_t>(v));
}

void writeHeaders(std::vector<uint8_t>& o, int width, int height) {
    const Tables& t = tables();
    const uint8_t soi_app0[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J',  'F',  'I',  'F',
                                0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00};
    o.insert(o.end(), std::begin(soi_app0), std::end(soi_app0));

    // Both quantisation tables share one segment: 2 length bytes + 2 * (1 id + 64 values) = 132.
    // The values must go out in zigzag order.
    o.push_back(0xFF), o.push_back(0xDB), put16(o, 132);
    for (int table = 0; table < 2; ++table) {
        o.push_back(static_cast<uint8_t>(table));
        for (int k = 0; k < 64; ++k) o.push_back(t.quant[table][kNatural[k]]);
    }

    // The frame length is 8 + 3 * 3 = 17, and height comes before width. Each component has
    // sampling 0x11, meaning no chroma subsampling; component 1 uses quantisation table 0, the
    // other two table 1.
    o.push_back(0xFF), o.push_back(0xC0), put16(o, 17);
    o.push_back(8), put16(o, height), put16(o, width), o.push_back(3);
    const uint8_t comps[] = {1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1};
    o.insert(o.end(), std::begin(comps), std::end(comps));

    // 2 length bytes + 4 * (1 class byte + 16 counts) + 12 + 162 + 12 + 162 values = 418. The
    // class byte holds 0 for DC or 1 for AC in its high half and the table number in its low half,
    // matching the indices used by encodeBlock.
    o.push_back(0xFF), o.push_back(0xC4), put16(o, 418);
    auto dht = [&](uint8_t cls, const uint8_t* counts, const uint8_t* values, int n) {
        o.push_back(cls);
        o.insert(o.end(), counts, counts + 16);
        o.insert(o.end(), values, values + n);
    };
    dht(0x00, kDcLumBits, kDcLumVals, 12);
    dht(0x10, kAcLumBits, kAcLumVals, 162);
    dht(0x01, kDcChrBits, kDcChrVals, 12);
    dht(0x11, kAcChrBits, kAcChrVals, 162);

    // The scan header assigns Huffman tables 0 to component 1 and tables 1 to components 2 and 3,
    // and covers coefficients 0 to 63 in a single pass.
    const uint8_t sos[] = {0xFF, 0xDA, 0x00, 0x0C, 3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0};
    o.insert(o.end(), std::begin(sos), std::end(sos));
}

// One BMP row (blue, green, red) to Y, Cb, Cr with 16-bit fixed-point factors. Eight pixels
// are taken apart first, so that the arithmetic runs on whole vectors.
void convertRow(const unsigned char* __restrict row, int width, float* __restrict outY,
                float* __restrict outCb, float* __restrict outCr) {
    // The Y factors add up to 65536, so white gives 255 - 128 = 127. Chroma stays centred on 0, as
    // the transform wants, without subtracting 128: the factors add up to 2, so a grey of 255
    // gives 510 >> 16 = 0. The vector loops below repeat these formulas and must stay identical,
    // or the right-hand columns would change colour.
    auto convert = [](int r, int g, int b, float& y, float& cb, float& cr) {
        y = static_cast<float>(((19595 * r + 38470 * g + 7471 * b) >> 16) - 128);
        cb = static_cast<float>((-11058 * r - 21708 * g + 32768 * b) >> 16);
        cr = static_cast<float>((32768 * r - 27438 * g - 5328 * b) >> 16);
    };
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        int b[8], g[8], r[8];
        for (int i = 0; i < 8; ++i) {
            b[i] = row[3 * (x + i)];
            g[i] = row[3 * (x + i) + 1];
            r[i] = row[3 * (x + i) + 2];
        }
        for (int i = 0; i < 8; ++i)
            outY[x + i] =
                static_cast<float>(((19595 * r[i] + 38470 * g[i] + 7471 * b[i]) >> 16) - 128);
        for (int i = 0; i < 8; ++i)
            outCb[x + i] = static_cast<float>((-11058 * r[i] - 21708 * g[i] + 32768 * b[i]) >> 16);
        for (int i = 0; i < 8; ++i)
            outCr[x + i] = static_cast<float>((32768 * r[i] - 27438 * g[i] - 5328 * b[i]) >> 16);
    }
    // Takes the pixels left after the groups of eight: at width 21, the last 5.
    for (; x < width; ++x)
        convert(row[3 * x + 2], row[3 * x + 1], row[3 * x], outY[x], outCb[x], outCr[x]);
}

// Assembled byte by byte, so neither the alignment of the data nor the byte order of the machine
// matters.
uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

// The output is cleared first, so a refused BMP leaves it empty. Pixel rows are read from byte 54,
// after the 14-byte file header and the 40-byte info header.
bool ImageConverter::EncodeBmp(const unsigned char* data, size_t length,
                               std::vector<uint8_t>& jpeg) {
    jpeg.clear();
    constexpr size_t kPixelStart = 54;
    if (!data || length < kPixelStart) return false;
    const int32_t width = static_cast<int32_t>(le32(data + 18));
    const int32_t height = static_cast<int32_t>(le32(data + 22));
    const int depth = data[28] | data[29] << 8;
    // Sizes are read as signed, so a BMP stored top-down, which states a negative height, is
    // refused here.
    if (depth != 24 || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return false;
    // BMP rows are padded to a multiple of 4 bytes: width 5 gives 15 bytes of pixels and a stride
    // of 16.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    // Dividing instead of multiplying stride by height avoids overflow, and stride cannot be 0 as
    // width is positive. Extra bytes after the last row are accepted.
    if ((length - kPixelStart) / stride < static_cast<size_t>(height)) return false;

    jpeg.reserve(static_cast<size_t>(width) * height / 4 + 1024);
    writeHeaders(jpeg, width, height);

    // One strip of 8 rows at a time, as Y, Cb, Cr planes padded to whole blocks by repeating
    // the last column and the last row.
    const int blocksX = (width + 7) / 8;
    const int paddedW = blocksX * 8;
    std::vector<float> planes(static_cast<size_t>(paddedW) * 8 * 3);
    float* planeY = planes.data();
    float* planeCb = planeY + paddedW * 8;
    float* planeCr = planeCb + paddedW * 8;
    auto bw = std::make_unique<BitWriter>(jpeg);
    // The DC predictions run through the whole picture, one per component, and are not reset
    // between strips.
    int predY = 0, predCb = 0, predCr = 0;
    float block[64];

    for (int top = 0; top < height; top += 8) {
        for (int r = 0; r < 8; ++r) {
            // Past the bottom, the last row is used again, and BMP stores rows bottom-up, hence
            // height - 1 - y. With height 10 the second strip takes row 8, then row 9 seven times;
            // row 9 is the first one in the data.
            const int y = std::min(top + r, height - 1);
            const unsigned char* row =
                data + kPixelStart + stride * static_cast<size_t>(height - 1 - y);
            float* outY = planeY + r * paddedW;
            float* outCb = planeCb + r * paddedW;
            float* outCr = planeCr + r * paddedW;
            convertRow(row, width, outY, outCb, outCr);
            for (int x = width; x < paddedW; ++x) {
                outY[x] = outY[width - 1];
                outCb[x] = outCb[width - 1];
                outCr[x] = outCr[width - 1];
            }
        }
        // Without subsampling, the scan interleaves one Y, one Cb and one Cr block per 8x8 area,
        // in the order the headers list the components.
        for (int bx = 0; bx < blocksX; ++bx) {
            struct {
                const float* plane;
                int table;
                int* pred;
            } comps[3] = {{planeY, 0, &predY}, {planeCb, 1, &predCb}, {planeCr, 1, &predCr}};
            for (auto& c : comps) {
                for (int r = 0; r < 8; ++r)
                    std::memcpy(block + r * 8, c.plane + r * paddedW + bx * 8, 8 * sizeof(float));
                encodeBlock(*bw, block, c.table, *c.pred);
            }
        }
    }
    // The order matters: flush writes the last bits, destroying the writer trims the vector to its
    // real size, and only then can the end-of-image marker be appended.
    bw->flush();
    bw.reset();
    jpeg.push_back(0xFF);
    jpeg.push_back(0xD9);
    return true;
}

bool ImageConverter::Bmp2Jpeg(const unsigned char* data, size_t length, const char* outPath) {
    if (!outPath) return false;
    std::vector<uint8_t> jpeg;
    if (!EncodeBmp(data, length, jpeg)) return false;
    // A picture in the cache is either the old one or the whole new one.
    return atomicfile::replaceFile(outPath, jpeg.data(), jpeg.size());
}

bool ImageConverter::Bmp2Jpeg(const char* path) {
    if (!path) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // An empty file gives a length of 0, which the encoder refuses, so no output is written for
    // it.
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    return Bmp2Jpeg(data.data(), data.size(), (std::string(path) + ".jpg").c_str());
}
