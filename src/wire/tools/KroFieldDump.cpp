/*
 * Walks a tagged-format buffer from its first byte to its last and turns it into indented text.
 * dumpKroFields wraps the buffer in an input stream and lets a FieldDumper loop over the top-level
 * heads; field prints one value and calls itself for what lists, maps and structs contain. They
 * share one stream, so each case has to consume exactly the bytes of its value, or the next head
 * would be read from the wrong place. The text is collected in memory and reaches the caller's
 * stream only when the walk ends, complete or by a decode error.
 */
#include "wire/tools/KroFieldDump.h"

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "wire/KroStream.h"

namespace nuv {
namespace {

using Input = KroInputStream<BufferReader>;

class FieldDumper {
  public:
    FieldDumper(Input& is, std::ostream& os) : _is(is), _os(os) {}

    void all() {
        while (!_is.atEnd()) {
            uint8_t type, tag;
            _is.readHead(type, tag);
            // At the top level an end mark closes nothing: it gets a line of its own and the walk
            // goes on. Inside a list or map the same mark is an error.
            if (type == eKroStructEnd) {
                line(0, tag, type);
                _os << "\n";
                continue;
            }
            field(type, tag, 0);
        }
    }

  private:
    // Leaves the line open; the case that handles the type adds the value and the newline.
    void line(int level, unsigned tag, unsigned type) {
        for (int i = 0; i < level; ++i) _os << "  ";
        _os << tag << ' ' << kroTypeName(type);
    }

    void field(uint8_t type, uint8_t tag, int level) {
        line(level, tag, type);
        switch (type) {
            case eKroChar:
                // Without the cast the stream would print the byte as a character, 65 as the
                // letter A.
                _os << ": " << int(_is.readByType<int8_t>()) << '\n';
                break;
            case eKroShort:
                _os << ": " << _is.readByType<int16_t>() << '\n';
                break;
            case eKroInt32:
                _os << ": " << _is.readByType<int32_t>() << '\n';
                break;
            case eKroInt64:
                _os << ": " << _is.readByType<int64_t>() << '\n';
                break;
            case eKroZeroTag:
                _os << ": 0\n";
                break;
            case eKroFloat: {
                // The bits are copied, not converted: 0x3f800000 has to print as 1, not as
                // 1065353216.
                uint32_t u = _is.readByType<uint32_t>();
                float f;
                std::memcpy(&f, &u, sizeof f);
                _os << ": " << f << '\n';
                break;
            }
            case eKroDouble: {
                uint64_t u = _is.readByType<uint64_t>();
                double d;
                std::memcpy(&d, &u, sizeof d);
                _os << ": " << d << '\n';
                break;
            }
            case eKroString1:
            case eKroString4: {
                unsigned len =
                    type == eKroString1 ? _is.readByType<uint8_t>() : _is.readByType<uint32_t>();
                // Must come before quoted, which reads len bytes straight from the buffer through
                // a raw pointer.
                _is.checkSkip(len);
                _os << '(' << len << "): ";
                quoted(_is.current(), len);
                _is.skip(len);
                _os << '\n';
                break;
            }
            case eKroSimpleList: {
                uint8_t inner, itag;
                _is.readHead(inner, itag);
                if (inner != eKroChar)
                    throw KroDecodeMismatch(kroFormat("byte array with inner type %d", int(inner)));
                // The size is a field of its own with tag 0, between the inner head and the raw
                // bytes.
                int n = 0;
                _is.read(n, 0, true);
                if (n < 0) throw KroDecodeInvalidValue(kroFormat("byte array size %d", n));
                _is.checkSkip(static_cast<unsigned>(n));
                _os << '(' << n << "):";
                hex(_is.current(), static_cast<unsigned>(n), level);
                _is.skip(static_cast<unsigned>(n));
                break;
            }
            case eKroList:
            case eKroMap: {
                KroDepthGuard g(_depth);
                int n = 0;
                _is.read(n, 0, true);
                if (n < 0) throw KroDecodeInvalidValue(kroFormat("element count %d", n));
                _os << '(' << n << (type == eKroList ? ") [\n" : ") {\n");
                // A map holds a key and a value per element, each with its own head, so 3 pairs
                // are 6 fields. The 64-bit count keeps 2 * n from overflowing for n above
                // 1073741823.
                long long fields = type == eKroList ? n : 2LL * n;
                for (long long i = 0; i < fields; ++i) {
                    uint8_t t, tg;
                    _is.readHead(t, tg);
                    if (t == eKroStructEnd)
                        throw KroDecodeMismatch("record end inside a list or map");
                    field(t, tg, level + 1);
                }
                indent(level);
                _os << (type == eKroList ? "]\n" : "}\n");
                break;
            }
            case eKroStructBegin: {
                KroDepthGuard g(_depth);
                _os << " {\n";
                for (;;) {
                    uint8_t t, tg;
                    _is.readHead(t, tg);
                    // A struct carries no count; only its end mark stops the loop, and that mark
                    // is not printed.
                    if (t == eKroStructEnd) break;
                    field(t, tg, level + 1);
                }
                indent(level);
                _os << "}\n";
                break;
            }
            default:
                // The length of an unknown type cannot be known, so the walk cannot step over it.
                // The newline completes the head's line before the throw.
                _os << '\n';
                throw KroDecodeMismatch(kroFormat("invalid type %d", int(type)));
        }
    }

    void indent(int level) {
        for (int i = 0; i < level; ++i) _os << "  ";
    }

    // Printable bytes as they are (UTF-8 text included), the rest escaped.
    void quoted(const char* p, unsigned len) {
        _os << '"';
        char esc[8];
        for (unsigned i = 0; i < len; ++i) {
            // As a signed char, a byte from 0x80 up would be negative, pass the test below 0x20
            // and break UTF-8 text into escapes.
            unsigned char c = static_cast<unsigned char>(p[i]);
            if (c == '"' || c == '\\') {
                _os << '\\' << p[i];
            } else if (c < 0x20 || c == 0x7f) {
                std::snprintf(esc, sizeof esc, "\\x%02x", c);
                _os << esc;
            } else {
                _os << p[i];
            }
        }
        _os << '"';
    }

    void hex(const char* p, unsigned len, int level) {
        char b[4];
        for (unsigned i = 0; i < len; ++i) {
            // Starts a new line before bytes 32, 64 and so on; the test of i keeps byte 0 on the
            // head's line. 40 bytes give a line of 32 and one of 8.
            if (i % 32 == 0 && i) {
                _os << '\n';
                indent(level + 1);
            }
            std::snprintf(b, sizeof b, "%02x", static_cast<unsigned char>(p[i]));
            _os << ' ' << b;
        }
        _os << '\n';
    }

    Input& _is;
    std::ostream& _os;
    unsigned _depth = 0;
};

}  // namespace

const char* kroTypeName(unsigned type) {
    // Indexed by the type code itself, so the order of the names must follow the codes 0 to 13.
    static const char* const names[] = {"int8",   "int16",  "int32",   "int64", "float",
                                        "double", "string", "string4", "map",   "list",
                                        "struct", "end",    "zero",    "bytes"};
    return type < sizeof names / sizeof names[0] ? names[type] : "invalid";
}

void dumpKroFields(const void* data, unsigned len, std::ostream& os) {
    Input is(data, len);
    std::ostringstream text;
    FieldDumper d(is, text);
    try {
        d.all();
        os << text.str();
    } catch (const KroException& e) {
        // What was read before the fault, ending with a whole line.
        std::string done = text.str();
        // A throw in the middle of a field leaves its head without a newline.
        if (!done.empty() && done.back() != '\n') done += '\n';
        os << done;
        throw KroDecodeException(std::string(e.what()) + " (at byte " +
                                 std::to_string(is.getCur()) + ")");
    }
}

}  // namespace nuv
