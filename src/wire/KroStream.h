/*
 * Turns records into a compact byte sequence and back, one field at a time. On output each value
 * gets a head with its type and tag, and integers step down to the narrowest type that holds them.
 * On input a read searches forward for its tag, skipping lower ones, then decodes by the type it
 * finds. Reads never move the cursor back, so fields must be read in ascending tag order. Records
 * take part through writeTo and readFrom, and nested reads and skips share one depth counter. An
 * absent optional field leaves its target unchanged.
 */
#pragma once
// The tagged binary format: field heads of tag and type, integers big-endian in their smallest
// form, strings, lists, maps, byte arrays and nested records. KroOutputStream writes fields,
// KroInputStream reads them forward only, skipping fields it is not asked for.
#include <concepts>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "wire/KroBuffer.h"
#include "wire/KroException.h"

namespace nuv {

// Head type codes.
enum KroType : uint8_t {
    // The four integer codes rise with their width; readInteger relies on this order when it
    // compares a type with the widest one it accepts.
    eKroChar = 0,
    eKroShort = 1,
    eKroInt32 = 2,
    eKroInt64 = 3,
    eKroFloat = 4,
    eKroDouble = 5,
    // The two string forms differ in their length prefix: one byte here, four bytes in the next.
    eKroString1 = 6,
    eKroString4 = 7,
    eKroMap = 8,
    eKroList = 9,
    eKroStructBegin = 10,
    eKroStructEnd = 11,
    // The value zero, carried by the head alone with no payload.
    eKroZeroTag = 12,
    eKroSimpleList = 13,
};

constexpr unsigned kKroMaxStringLength = 104857600;
// Records, lists and maps inside one another; deeper input is refused so that skipping,
// which recurses once per level, cannot exhaust the stack.
constexpr unsigned kKroMaxDepth = 64;

// Common base of every generated record.
struct KroStructBase {
    // The base has no fields, so it always compares equal; it is here so that a derived record can
    // default its own comparison, which also compares the base.
    bool operator==(const KroStructBase&) const = default;
};

template <typename T>
concept KroStruct = std::is_base_of_v<KroStructBase, T>;

// Counts one nesting level for the life of a scope, also when an exception leaves it. With the
// limit at 64, the 64th level is entered and the 65th throws. The throw comes before the
// increment, and the destructor does not run for a failed constructor, so the count stays
// balanced.
class KroDepthGuard {
  public:
    explicit KroDepthGuard(unsigned& depth) : _depth(depth) {
        if (_depth >= kKroMaxDepth)
            throw KroDecodeTooDeep(kroFormat("nesting too deep, over %u.", kKroMaxDepth));
        ++_depth;
    }
    ~KroDepthGuard() { --_depth; }
    KroDepthGuard(const KroDepthGuard&) = delete;
    KroDepthGuard& operator=(const KroDepthGuard&) = delete;

  private:
    unsigned& _depth;
};

template <typename ReaderT>
class KroInputStream : public ReaderT {
  public:
    KroInputStream() = default;
    KroInputStream(const void* buf, unsigned len) : ReaderT(buf, len) {}

    // Reads a head without consuming it; returns its length (1 or 2).
    unsigned peekHead(uint8_t& type, uint8_t& tag) const {
        uint8_t b;
        this->peekBuf(&b, 1, 0);
        // The low four bits are the type and the high four the tag: 0x32 is type 2, tag 3. A high
        // part of 15 means that the tag fills the next byte, so 0xF1 0x14 is type 1, tag 20.
        type = b & 0x0F;
        tag = b >> 4;
        if (tag == 15) {
            this->peekBuf(&tag, 1, 1);
            return 2;
        }
        return 1;
    }
    void readHead(uint8_t& type, uint8_t& tag) { this->skip(peekHead(type, tag)); }

    // Big-endian integer of sizeof(T) bytes.
    template <typename T>
    T readByType() {
        static_assert(std::is_integral_v<T>);
        using U = std::make_unsigned_t<T>;
        // The length is checked before the copy, so a number cut short throws with the cursor
        // still on its first byte. The memcpy is needed because the payload can start at any
        // alignment.
        this->checkSkip(sizeof(T));
        U u;
        std::memcpy(&u, this->current(), sizeof(T));
        this->_pos += sizeof(T);
        if constexpr (sizeof(T) == 2) u = __builtin_bswap16(u);
        if constexpr (sizeof(T) == 4) u = __builtin_bswap32(u);
        if constexpr (sizeof(T) == 8) u = __builtin_bswap64(u);
        return static_cast<T>(u);
    }

    // True when the next field with a tag of at least `tag` has exactly that tag; the cursor is
    // left on its head. A field that cannot be reached (truncated or malformed input on the
    // way) counts as absent.
    bool skipToTag(uint8_t tag) {
        Head h;
        return findTag(tag, h);
    }

    void skipField() {
        uint8_t type, tag;
        readHead(type, tag);
        skipField(type);
    }

    void skipField(uint8_t type) {
        switch (type) {
            case eKroChar:
                this->skip(1);
                break;
            case eKroShort:
                this->skip(2);
                break;
            case eKroInt32:
            case eKroFloat:
                this->skip(4);
                break;
            case eKroInt64:
            case eKroDouble:
                this->skip(8);
                break;
            case eKroString1:
                // The length prefix is consumed first, then that many bytes are skipped.
                this->skip(readByType<uint8_t>());
                break;
            case eKroString4:
                this->skip(readByType<uint32_t>());
                break;
            case eKroMap: {
                KroDepthGuard g(_depth);
                int n = 0;
                read(n, 0, true);
                // An entry is two fields, key and value. The product is taken in 64 bits because
                // doubling a count above 1073741823 would overflow an int. Each pass consumes at
                // least a head or throws, so a false count ends at the buffer's end.
                for (long long i = 0; i < 2LL * n; ++i) skipField();
                break;
            }
            case eKroList: {
                KroDepthGuard g(_depth);
                int n = 0;
                read(n, 0, true);
                for (int i = 0; i < n; ++i) skipField();
                break;
            }
            case eKroStructBegin: {
                KroDepthGuard g(_depth);
                skipToStructEnd();
                break;
            }
            // Neither has a payload. Accepting the record end here lets skipToStructEnd pass it
            // through like a field and then stop.
            case eKroStructEnd:
            case eKroZeroTag:
                break;
            case eKroSimpleList: {
                uint8_t t, tg;
                readHead(t, tg);
                if (t != eKroChar)
                    throw KroDecodeMismatch(kroFormat(
                        "skipField with invalid type, type value: %d, %d.", int(type), int(t)));
                int n = 0;
                read(n, 0, true);
                this->skip(static_cast<unsigned>(n));
                break;
            }
            default:
                throw KroDecodeMismatch(
                    kroFormat("skipField with invalid type, type value:%d.", int(type)));
        }
    }

    void skipToStructEnd() {
        Head h;
        // Usually the record end is next.
        if (headAt(h) && h.type == eKroStructEnd) {
            this->_pos += h.len;
            return;
        }
        uint8_t type, tag;
        // Nested records are skipped whole by skipField, including their own end heads, so the end
        // that stops this loop belongs to the current record.
        do {
            readHead(type, tag);
            skipField(type);
        } while (type != eKroStructEnd);
    }

    void read(char& v, uint8_t tag, bool required) {
        long long x;
        if (readInteger(x, tag, required, eKroChar, kChar, true)) v = static_cast<char>(x);
    }
    void read(bool& v, uint8_t tag, bool required) {
        long long x;
        if (readInteger(x, tag, required, eKroChar, kChar, true)) v = x != 0;
    }
    void read(short& v, uint8_t tag, bool required) {
        long long x;
        if (readInteger(x, tag, required, eKroShort, kShort, false)) v = static_cast<short>(x);
    }
    void read(int& v, uint8_t tag, bool required) {
        long long x;
        if (readInteger(x, tag, required, eKroInt32, kInt32, false)) v = static_cast<int>(x);
    }
    void read(long long& v, uint8_t tag, bool required) {
        readInteger(v, tag, required, eKroInt64, kInt64, false);
    }
    // Unsigned numbers travel zero-extended in the 64-bit form; the low 32 bits are kept.
    void read(unsigned int& v, uint8_t tag, bool required) {
        // The target is assigned only when the field was found, so an absent one keeps its old
        // value.
        long long x = v;
        if (readInteger(x, tag, required, eKroInt64, kInt64, false))
            v = static_cast<unsigned int>(static_cast<unsigned long long>(x));
    }

    void read(std::string& s, uint8_t tag, bool required) {
        Head h;
        if (!locate(tag, required, false, h)) return;
        unsigned len;
        if (h.type == eKroString1) {
            len = readByType<uint8_t>();
        } else if (h.type == eKroString4) {
            len = readByType<uint32_t>();
            if (len > kKroMaxStringLength)
                throw KroDecodeInvalidValue(kroFormat("invalid string size, tag: %d, size: %d",
                                                      int(tag), static_cast<int>(len)));
        } else {
            mismatch("string", tag, h.type);
        }
        // Checked before the assignment, so a length that runs past the buffer throws before the
        // string is touched or memory is taken for it.
        this->checkSkip(len);
        s.assign(this->current(), len);
        this->_pos += len;
    }

    void read(std::vector<char>& v, uint8_t tag, bool required) {
        Head h;
        if (!locate(tag, required, false, h)) return;
        // The compact form is an inner head of type 0, a count and the raw bytes. Three bytes
        // under tag 2 start with 2D 00 00 03: the outer head, the inner head, then the count's
        // head and value.
        if (h.type == eKroSimpleList) {
            uint8_t inner, itag;
            readHead(inner, itag);
            if (inner != eKroChar)
                throw KroDecodeMismatch(kroFormat("type mismatch, tag: %d, type: %d, %d", int(tag),
                                                  int(h.type), int(inner)));
            int n = 0;
            read(n, 0, true);
            if (n < 0)
                throw KroDecodeInvalidValue(
                    kroFormat("invalid size, tag: %d, type: %d, %d, size: %d", int(tag),
                              int(h.type), int(inner), n));
            this->checkSkip(static_cast<unsigned>(n));
            v.assign(this->current(), this->current() + n);
            this->_pos += static_cast<unsigned>(n);
        } else if (h.type == eKroList) {
            // A plain list of chars is accepted too; there each element has its own head and a
            // zero is a head alone.
            int n = readCount(tag, h.type);
            v.resize(static_cast<size_t>(n));
            for (char& c : v) read(c, 0, true);
        } else {
            throw KroDecodeMismatch(
                kroFormat("type mismatch, tag: %d, type: %d", int(tag), int(h.type)));
        }
    }

    template <KroStruct T>
    void read(T& v, uint8_t tag, bool required) {
        Head h;
        if (!locate(tag, required, false, h)) return;
        if (h.type != eKroStructBegin) mismatch("struct", tag, h.type);
        KroDepthGuard g(_depth);
        v.readFrom(*this);
        // Drops the fields that readFrom did not ask for and consumes the end head. Without it the
        // next read of the enclosing record would start inside this one.
        skipToStructEnd();
    }

    template <typename T>
    requires(!std::is_same_v<T, char>) void read(std::vector<T>& v, uint8_t tag, bool required) {
        Head h;
        if (!locate(tag, required, false, h)) return;
        if (h.type != eKroList) mismatch("vector", tag, h.type);
        KroDepthGuard g(_depth);
        int n = readCount(tag, h.type);
        // The count has been held to the bytes left by now, so a short packet cannot ask for a
        // huge allocation.
        v.resize(static_cast<size_t>(n));
        for (T& e : v) read(e, 0, true);
    }

    template <typename K, typename V>
    void read(std::map<K, V>& m, uint8_t tag, bool required) {
        Head h;
        if (!locate(tag, required, false, h)) return;
        if (h.type != eKroMap) mismatch("map", tag, h.type);
        KroDepthGuard g(_depth);
        int n = readCount(tag, h.type);
        m.clear();
        for (int i = 0; i < n; ++i) {
            K k{};
            V val{};
            read(k, 0, true);
            read(val, 1, true);
            // Keys are tag 0 and values tag 1 in every entry. When a key occurs twice, the later
            // value replaces the earlier.
            m[std::move(k)] = std::move(val);
        }
    }

    unsigned depth() const { return _depth; }

  private:
    static constexpr const char* kChar = "Char";
    static constexpr const char* kShort = "Short";
    static constexpr const char* kInt32 = "Int32";
    static constexpr const char* kInt64 = "Int64";

    struct Head {
        uint8_t type;
        uint8_t tag;
        unsigned len;
    };

    // The head at the cursor; false at the end or on a head cut short.
    [[gnu::always_inline]] bool headAt(Head& h) const {
        if (this->_pos >= this->_end) return false;
        const unsigned char* p = reinterpret_cast<const unsigned char*>(this->_pos);
        h.type = p[0] & 0x0F;
        h.tag = p[0] >> 4;
        h.len = 1;
        if (h.tag == 15) {
            // A two-byte head needs its second byte in the buffer. Unlike peekHead, this reports a
            // cut head by returning false, not by throwing.
            if (this->_end - this->_pos < 2) return false;
            h.tag = p[1];
            h.len = 2;
        }
        return true;
    }

    // skipToTag, leaving the head found in h.
    [[gnu::always_inline]] bool findTag(uint8_t tag, Head& h) {
        if (!headAt(h)) return false;
        // The record end is tested before the tag because its head is written with tag 0 and would
        // otherwise pass for field 0. Stopping at a higher tag leaves that field for a later read:
        // with tags 1, 3 and 5, asking for 4 stops on 5 and a following read of 5 succeeds.
        if (h.type == eKroStructEnd || h.tag >= tag) return h.type != eKroStructEnd && h.tag == tag;
        if (!skipBelow(tag)) return false;
        // Cannot fail: skipBelow has just read this same head, and the cursor has not moved since.
        headAt(h);
        return true;
    }

    // Skips the fields with tags below `tag`; true when the field then at the cursor has that
    // tag. Out of line and the only place with a handler, so that the common case, where the
    // wanted field is next, stays short.
    [[gnu::noinline]] bool skipBelow(uint8_t tag) {
        try {
            Head h;
            while (headAt(h)) {
                if (h.type == eKroStructEnd || h.tag >= tag)
                    return h.type != eKroStructEnd && h.tag == tag;
                this->_pos += h.len;
                skipField(h.type);
            }
        } catch (const KroDecodeTooDeep&) {
            // This type derives from the one caught below, so it has to be caught first to get
            // out. Other decode errors end the search as not found, and a required read then
            // reports a missing field instead of the overflow.
            throw;
        } catch (const KroDecodeException&) {
        }
        return false;
    }

    // Finds the field and consumes its head.
    [[gnu::always_inline]] bool locate(uint8_t tag, bool required, bool point, Head& h) {
        if (findTag(tag, h)) {
            this->_pos += h.len;
            return true;
        }
        // The flag point only picks the wording with a full stop, which the char and bool reads
        // use.
        if (required) requireNotExist(tag, point);
        return false;
    }

    [[noreturn, gnu::cold, gnu::noinline]] static void requireNotExist(uint8_t tag, bool point) {
        throw KroDecodeRequireNotExist(kroFormat(
            point ? "require field not exist, tag: %d." : "require field not exist, tag: %d",
            int(tag)));
    }

    [[noreturn, gnu::cold, gnu::noinline]] static void mismatch(const char* name, uint8_t tag,
                                                                uint8_t type) {
        throw KroDecodeMismatch(kroFormat("read '%s' type mismatch, tag: %d, get type: %d.", name,
                                          int(tag), int(type)));
    }

    // Element count of a list or map: never negative, never more than the bytes left, since
    // every element takes at least one byte.
    int readCount(uint8_t tag, uint8_t type) {
        int n = 0;
        read(n, 0, true);
        if (n < 0)
            throw KroDecodeInvalidValue(
                kroFormat("invalid size, tag: %d, type: %d, size: %d", int(tag), int(type), n));
        this->checkSkip(static_cast<unsigned>(n));
        return n;
    }

    // Integer field of head type 12 or 0..maxType, sign-extended. False when absent.
    [[gnu::always_inline]] bool readInteger(long long& out, uint8_t tag, bool required,
                                            uint8_t maxType, const char* name, bool point) {
        Head h;
        if (!locate(tag, required, point, h)) return false;
        // Tested before the range check, since code 12 is above every maxType and would be taken
        // for a mismatch.
        if (h.type == eKroZeroTag) {
            out = 0;
            return true;
        }
        // Narrower types are welcome and wider ones refused: an int read takes a one-byte 5 but
        // throws on a 64-bit field, whatever its value.
        if (h.type > maxType) mismatch(name, tag, h.type);
        switch (h.type) {
            case eKroChar:
                // The signed type extends the sign, so the byte 0xFF comes out as -1.
                out = readByType<int8_t>();
                break;
            case eKroShort:
                out = readByType<int16_t>();
                break;
            case eKroInt32:
                out = readByType<int32_t>();
                break;
            default:
                out = readByType<int64_t>();
                break;
        }
        return true;
    }

    // Shared by reading and skipping, so a list skipped inside a record being read counts on top
    // of that record's level.
    unsigned _depth = 0;
};

template <typename WriterT>
class KroOutputStream : public WriterT {
  public:
    void writeHead(uint8_t type, uint8_t tag) {
        // Tag 15 itself needs the long form, because 15 in the high bits is the mark for it.
        if (tag < 15) {
            this->writeByte(static_cast<char>((tag << 4) | type));
        } else {
            char b[2] = {static_cast<char>(0xF0 | type), static_cast<char>(tag)};
            this->writeBuf(b, 2);
        }
    }

    void write(bool b, uint8_t tag) { write(static_cast<char>(b ? 1 : 0), tag); }
    void write(char c, uint8_t tag) {
        // Zero costs no payload, and since the wider integer overloads end up here, this holds for
        // them too.
        if (c == 0) {
            writeHead(eKroZeroTag, tag);
        } else {
            writeHead(eKroChar, tag);
            this->writeByte(c);
        }
    }
    void write(short v, uint8_t tag) {
        if (v >= -128 && v <= 127) {
            write(static_cast<char>(v), tag);
        } else {
            writeHead(eKroShort, tag);
            writeBig(static_cast<uint16_t>(v), 2);
        }
    }
    void write(int v, uint8_t tag) {
        if (v >= -32768 && v <= 32767) {
            write(static_cast<short>(v), tag);
        } else {
            writeHead(eKroInt32, tag);
            writeBig(static_cast<uint32_t>(v), 4);
        }
    }
    // Each overload passes a value that fits on to the next narrower one. 1000 goes down to short
    // and takes two bytes, 03 E8; 5 goes on to char and takes one; 3000000000 does not fit an int
    // and takes eight.
    void write(long long v, uint8_t tag) {
        if (v >= -2147483648LL && v <= 2147483647LL) {
            write(static_cast<int>(v), tag);
        } else {
            writeHead(eKroInt64, tag);
            writeBig(static_cast<unsigned long long>(v), 8);
        }
    }
    // User numbers: zero-extended into the 64-bit form.
    void write(unsigned int v, uint8_t tag) { write(static_cast<long long>(v), tag); }
    // Without this a string literal would convert to bool in preference to std::string and be
    // written as 1.
    void write(const char*, uint8_t) = delete;

    void write(const std::string& s, uint8_t tag) {
        if (s.size() > kKroMaxStringLength)
            throw KroDecodeInvalidValue(kroFormat("invalid string size, tag: %d, size: %u",
                                                  int(tag), static_cast<unsigned>(s.size())));
        // One length byte reaches 255; from 256 on the four-byte prefix is used.
        if (s.size() < 256) {
            writeHead(eKroString1, tag);
            this->writeByte(static_cast<char>(s.size()));
        } else {
            writeHead(eKroString4, tag);
            writeBig(static_cast<uint32_t>(s.size()), 4);
        }
        this->writeBuf(s.data(), static_cast<unsigned>(s.size()));
    }

    void write(const std::vector<char>& v, uint8_t tag) {
        writeHead(eKroSimpleList, tag);
        writeHead(eKroChar, 0);
        write(static_cast<int>(v.size()), 0);
        if (!v.empty()) this->writeBuf(v.data(), static_cast<unsigned>(v.size()));
    }

    template <KroStruct T>
    void write(const T& v, uint8_t tag) {
        writeHead(eKroStructBegin, tag);
        v.writeTo(*this);
        // The end head closes the record, so its size is not needed in advance and readers can
        // step over fields they do not know.
        writeHead(eKroStructEnd, 0);
    }

    template <typename T>
    requires(!std::is_same_v<T, char>) void write(const std::vector<T>& v, uint8_t tag) {
        writeHead(eKroList, tag);
        // The count is an ordinary integer field with tag 0, so an empty list is the list head
        // followed by a single zero head.
        write(static_cast<int>(v.size()), 0);
        for (const T& e : v) write(e, 0);
    }

    template <typename K, typename V>
    void write(const std::map<K, V>& m, uint8_t tag) {
        writeHead(eKroMap, tag);
        write(static_cast<int>(m.size()), 0);
        // std::map iterates in key order, so equal maps give the same bytes.
        for (const auto& [k, val] : m) {
            write(k, 0);
            write(val, 1);
        }
    }

  private:
    void writeBig(unsigned long long v, unsigned n) {
        char b[8];
        // Highest byte first: for 1000 and n = 2 the shifts are 8 and 0, giving 03 and E8. The
        // local array limits n to 8.
        for (unsigned i = 0; i < n; ++i) b[i] = static_cast<char>(v >> (8 * (n - 1 - i)));
        this->writeBuf(b, n);
    }
};

// The only two instantiations.
using KroInput = KroInputStream<BufferReader>;
using KroOutput = KroOutputStream<BufferWriter>;

}  // namespace nuv
