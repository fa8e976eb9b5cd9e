/*
 * Reads property-list XML into Value trees and writes such trees back as text. Reading runs a SAX
 * parser over a Reader, which builds each container in a stack frame and moves it into its parent
 * at the closing tag. Writing recurses through the tree and escapes all strings and keys.
 * Malformed XML or too many elements give an empty Value, while misplaced keys and values are
 * skipped.
 */
#include "engine/PropertyList.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "atomicfile/AtomicFile.h"
#include "engine/SAXParser.h"

namespace engine {

namespace {

// A hostile file of tiny elements must not turn 16 MB of text into gigabytes of values.
constexpr size_t MAX_VALUES = 200000;

bool isScalar(const char* name) {
    static const char* const names[] = {"string", "integer", "real", "true",
                                        "false",  "data",    "date"};
    for (const char* n : names)
        if (std::strcmp(name, n) == 0) return true;
    return false;
}

class Reader : public SAXDelegator {
  public:
    Value root;
    bool haveRoot = false;
    bool failed = false;

    void startElement(void*, const char* name, const char**) override {
        if (failed) return;
        // Every opening tag counts, including keys and the plist wrapper, so a dictionary entry
        // with a scalar value uses up two.
        if (++m_values > MAX_VALUES) {
            failed = true;
            return;
        }
        // An element nested in a scalar wipes the text and the flag, so the outer scalar adds
        // nothing when it closes.
        m_text.clear();
        m_inText = false;
        if (std::strcmp(name, "dict") == 0) {
            m_stack.push_back(Frame{Value(ValueMap()), {}, false});
        } else if (std::strcmp(name, "array") == 0) {
            m_stack.push_back(Frame{Value(ValueVector()), {}, false});
        } else if (std::strcmp(name, "key") == 0 || isScalar(name)) {
            m_inText = true;
        }
    }

    void textHandler(void*, const char* s, int len) override {
        if (m_inText && !failed) m_text.append(s, static_cast<size_t>(len));
    }

    void endElement(void*, const char* name) override {
        if (failed) return;
        const bool wasText = m_inText;
        m_inText = false;
        if (std::strcmp(name, "dict") == 0 || std::strcmp(name, "array") == 0) {
            if (m_stack.empty()) return;
            // The container is taken off the stack before add runs, because add stores into
            // whatever frame is then on top.
            Value done = std::move(m_stack.back().value);
            m_stack.pop_back();
            add(std::move(done));
        } else if (std::strcmp(name, "key") == 0) {
            // A key counts only directly inside a dictionary; in an array or at the top level it
            // is ignored.
            if (wasText && !m_stack.empty() && m_stack.back().value.getType() == Value::Type::MAP) {
                m_stack.back().key = m_text;
                m_stack.back().haveKey = true;
            }
        } else if (wasText) {
            add(scalar(name));
        }
        m_text.clear();
    }

  private:
    // A container under construction. The key waits here until its value is complete, so a nested
    // dictionary can use keys of its own without disturbing it.
    struct Frame {
        Value value;
        std::string key;
        bool haveKey;
    };

    Value scalar(const char* name) const {
        if (std::strcmp(name, "true") == 0) return Value(true);
        if (std::strcmp(name, "false") == 0) return Value(false);
        if (std::strcmp(name, "integer") == 0) {
            // Leading and trailing blanks are allowed; anything unreadable is 0.
            return Value(Value(m_text).asInt64());
        }
        if (std::strcmp(name, "real") == 0) return Value(std::strtod(m_text.c_str(), nullptr));
        // Data and date elements keep their raw text as strings, so writing them out again yields
        // string elements.
        return Value(m_text);
    }

    void add(Value v) {
        if (m_stack.empty()) {
            // Only the first top-level value is kept, and later ones are dropped without an error.
            if (!haveRoot) {
                root = std::move(v);
                haveRoot = true;
            }
            return;
        }
        Frame& top = m_stack.back();
        if (top.value.getType() == Value::Type::VECTOR) {
            top.value.asValueVector().push_back(std::move(v));
        } else if (top.haveKey) {
            // A later duplicate key replaces the earlier value.
            top.value.asValueMap()[top.key] = std::move(v);
            // The key is used up here, so a second value without a new key is dropped.
            top.haveKey = false;
        }
    }

    std::vector<Frame> m_stack;
    std::string m_text;
    bool m_inText = false;
    size_t m_values = 0;
};

// Text as XML character data: markup escaped; bytes that are not valid UTF-8 become U+FFFD and
// characters that XML 1.0 cannot carry are dropped, so that the file always reads back.
void appendEscaped(std::string& out, const std::string& s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    for (size_t i = 0; i < n;) {
        unsigned char c = p[i];
        if (c < 0x80) {
            switch (c) {
                case '&':
                    out += "&amp;";
                    break;
                case '<':
                    out += "&lt;";
                    break;
                case '>':
                    out += "&gt;";
                    break;
                case '\r':
                    // A raw CR would read back as a line feed.
                    out += "&#13;";
                    break;
                default:
                    // Of the control characters below 0x20, only tab and line feed are written as
                    // they are; carriage return is handled above and the rest vanish.
                    if (c >= 0x20 || c == '\t' || c == '\n') out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        // The lead byte gives the sequence length. Stray continuation bytes and 0xC0 and 0xC1,
        // which could only start overlong forms, get 0 and count as invalid.
        size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        uint32_t cp = len == 4 ? c & 0x07 : len == 3 ? c & 0x0F : c & 0x1F;
        bool ok = len != 0 && c <= 0xF4 && i + len <= n;
        for (size_t k = 1; ok && k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) ok = false;
            // Each continuation byte adds six bits: E2 82 AC starts at 2, becomes 0x82 and ends as
            // 0x20AC.
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if (ok) {
            // The smallest code point that needs this length. E0 80 80 decodes to 0, below 0x800,
            // and is refused as overlong; surrogates are refused as well.
            const uint32_t least = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
            ok = cp >= least && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        }
        if (!ok) {
            out += "\xEF\xBF\xBD";
            // Only one byte is skipped, so a valid character right after a broken lead byte
            // survives: C3 41 gives U+FFFD and then A.
            ++i;
            continue;
        }
        if (cp != 0xFFFE && cp != 0xFFFF) out.append(s, i, len);
        i += len;
    }
}

// Appends one value on a line of its own, indented by depth tabs. Containers call it again with
// depth + 1, and a dictionary writes each key at that same inner depth just before its value.
void writeValue(std::string& out, const Value& v, int depth) {
    const std::string indent(static_cast<size_t>(depth), '\t');
    out += indent;
    switch (v.getType()) {
        case Value::Type::NONE:
            // No null in the format: an empty text keeps the key present.
            out += "<string></string>\n";
            break;
        case Value::Type::BOOLEAN:
            out += v.asBool() ? "<true/>\n" : "<false/>\n";
            break;
        case Value::Type::INTEGER:
            out += "<integer>" + v.asString() + "</integer>\n";
            break;
        case Value::Type::DOUBLE:
            out += "<real>" + v.asString() + "</real>\n";
            break;
        case Value::Type::STRING:
            out += "<string>";
            appendEscaped(out, v.asString());
            out += "</string>\n";
            break;
        case Value::Type::VECTOR:
            if (v.asValueVector().empty()) {
                out += "<array/>\n";
                break;
            }
            out += "<array>\n";
            for (const Value& e : v.asValueVector()) writeValue(out, e, depth + 1);
            out += indent + "</array>\n";
            break;
        case Value::Type::MAP:
            if (v.asValueMap().empty()) {
                out += "<dict/>\n";
                break;
            }
            out += "<dict>\n";
            for (const auto& [key, e] : v.asValueMap()) {
                out += indent + "\t<key>";
                appendEscaped(out, key);
                out += "</key>\n";
                writeValue(out, e, depth + 1);
            }
            out += indent + "</dict>\n";
            break;
    }
}

}  // namespace

Value PropertyList::parse(const char* data, size_t length) {
    Reader reader;
    SAXParser parser;
    parser.init("UTF-8");
    parser.setDelegator(&reader);
    // A document that parses but holds no value also gives the empty Value, so callers cannot tell
    // the kinds of failure apart.
    if (!parser.parse(data, length) || reader.failed || !reader.haveRoot) return Value();
    // A member of a local object is not moved implicitly on return, so without the explicit move
    // the whole tree would be copied.
    return std::move(reader.root);
}

Value PropertyList::parseFile(const std::string& fullPath) {
    Reader reader;
    SAXParser parser;
    parser.init("UTF-8");
    parser.setDelegator(&reader);
    if (!parser.parse(fullPath) || reader.failed || !reader.haveRoot) return Value();
    return std::move(reader.root);
}

std::string PropertyList::serialize(const Value& root) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\">\n";
    writeValue(out, root, 0);
    out += "</plist>\n";
    return out;
}

bool PropertyList::writeFile(const Value& root, const std::string& fullPath) {
    // An empty path fails before anything is serialized.
    return !fullPath.empty() && atomicfile::replaceFile(fullPath, serialize(root));
}

}  // namespace engine
