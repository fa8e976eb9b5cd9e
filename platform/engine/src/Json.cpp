/*
 * Parses JSON text into a tree of JsonValue and offers lookups that fall back to a default. The
 * RapidJSON reader reports each element to JsonBuilder, which attaches it to the innermost open
 * container. Lookups treat a missing key and a value of the wrong type alike, so callers need not
 * check the shape of the input first.
 */
#include "engine/Json.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <cmath>

namespace engine {

const JsonValue* JsonValue::find(const char* key) const {
    if (m_type != Type::OBJECT) return nullptr;
    // Searched from the back, so the last of duplicate keys wins: {"a":1,"a":2} yields 2.
    for (auto it = m_members.rbegin(); it != m_members.rend(); ++it)
        if (it->first == key) return &it->second;
    return nullptr;
}

double JsonValue::number(const char* key, double def) const {
    const JsonValue* v = find(key);
    return v && v->isNumber() ? v->asDouble() : def;
}

// Out-of-range values are clamped, not replaced by def: 5000000000 with hi 100 gives 100.
// Fractions are cut towards zero, so 2.9 gives 2. lo must not exceed hi, as std::clamp requires.
int JsonValue::integer(const char* key, int def, int lo, int hi) const {
    const JsonValue* v = find(key);
    if (!v || !v->isNumber()) return def;
    if (v->isInt()) return static_cast<int>(std::clamp<int64_t>(v->asInt64(), lo, hi));
    double d = v->asDouble();
    // std::clamp lets NaN through, and converting NaN to int is undefined.
    if (std::isnan(d)) return def;
    return static_cast<int>(std::clamp(d, static_cast<double>(lo), static_cast<double>(hi)));
}

bool JsonValue::flag(const char* key, bool def) const {
    const JsonValue* v = find(key);
    return v && v->isBool() ? v->asBool() : def;
}

std::string JsonValue::string(const char* key, const std::string& def) const {
    const JsonValue* v = find(key);
    return v && v->isString() ? v->asString() : def;
}

// SAX handler that builds the tree; refusing a container beyond the depth stops the parse
// before the reader recurses into it.
class JsonBuilder {
  public:
    JsonBuilder(JsonValue& root, int maxDepth) : m_root(root), m_maxDepth(maxDepth) {}
    bool tooDeep = false;

    bool Null() { return add(JsonValue()); }
    bool Bool(bool b) {
        JsonValue v;
        v.m_type = JsonValue::Type::BOOL;
        v.m_bool = b;
        return add(std::move(v));
    }
    bool Int(int i) { return Int64(i); }
    bool Uint(unsigned u) { return Int64(u); }
    bool Int64(int64_t i) {
        JsonValue v;
        v.m_type = JsonValue::Type::INT;
        v.m_int = i;
        return add(std::move(v));
    }
    bool Uint64(uint64_t u) {
        // Values beyond the signed 64-bit range are kept as doubles, losing exactness rather than
        // wrapping to a negative number.
        if (u > static_cast<uint64_t>(INT64_MAX)) return Double(static_cast<double>(u));
        return Int64(static_cast<int64_t>(u));
    }
    bool Double(double d) {
        JsonValue v;
        v.m_type = JsonValue::Type::DOUBLE;
        v.m_double = d;
        return add(std::move(v));
    }
    // The reader calls this only when asked to deliver numbers as strings, which parseJson does
    // not do.
    bool RawNumber(const char*, rapidjson::SizeType, bool) { return false; }
    bool String(const char* s, rapidjson::SizeType n, bool) {
        JsonValue v;
        v.m_type = JsonValue::Type::STRING;
        v.m_string.assign(s, n);
        return add(std::move(v));
    }
    bool Key(const char* s, rapidjson::SizeType n, bool) {
        // One string is enough even for nested objects: place copies the key into the parent's
        // member before an inner key can overwrite it.
        m_key.assign(s, n);
        return true;
    }
    bool StartObject() { return open(JsonValue::Type::OBJECT); }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool StartArray() { return open(JsonValue::Type::ARRAY); }
    bool EndArray(rapidjson::SizeType) { return close(); }

  private:
    // The value goes into the open container (or becomes the root).
    JsonValue* place(JsonValue&& v) {
        if (m_open.empty()) {
            m_root = std::move(v);
            return &m_root;
        }
        JsonValue* parent = m_open.back();
        if (parent->m_type == JsonValue::Type::ARRAY) {
            // Growing the vector may move earlier siblings, but those are already closed, so
            // m_open holds no pointer to them.
            parent->m_items.push_back(std::move(v));
            return &parent->m_items.back();
        }
        parent->m_members.emplace_back(m_key, std::move(v));
        return &parent->m_members.back().second;
    }
    bool add(JsonValue&& v) {
        place(std::move(v));
        return true;
    }
    bool open(JsonValue::Type t) {
        // Counts the containers already open. With a limit of 2, [[1]] passes and the third
        // bracket of [[[1]]] is refused.
        if (static_cast<int>(m_open.size()) >= m_maxDepth) {
            tooDeep = true;
            return false;
        }
        JsonValue v;
        v.m_type = t;
        // Pointers into the parent stay valid: the parent's vector is not touched again
        // until this container is closed.
        m_open.push_back(place(std::move(v)));
        return true;
    }
    bool close() {
        // Only the pointer is dropped, since the container already sits in the tree.
        m_open.pop_back();
        return true;
    }

    JsonValue& m_root;
    int m_maxDepth;
    std::string m_key;
    // The path from the root to the innermost open container; empty while the root value is still
    // to come.
    std::vector<JsonValue*> m_open;
};

bool parseJson(const std::string& text, JsonValue& out, std::string& error, int maxDepth) {
    out = JsonValue();
    // In-place parsing ends at a NUL: a NUL inside would hide whatever follows it.
    if (text.find('\0') != std::string::npos) {
        error = "NUL character in the text";
        return false;
    }
    // In-place parsing overwrites its input with the unescaped strings, so it works on a copy
    // ended by a NUL. The builder copies strings out, so the tree does not depend on this buffer.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    rapidjson::InsituStringStream stream(buffer.data());
    rapidjson::Reader reader;
    JsonBuilder builder(out, maxDepth);
    rapidjson::ParseResult r = reader.Parse<rapidjson::kParseInsituFlag>(stream, builder);
    if (r) return true;
    // Discards the part of the tree built before the error.
    out = JsonValue();
    // Checked first, because RapidJSON reports a refusal by the handler only as a general
    // termination.
    if (builder.tooDeep)
        error = "nested too deep (more than " + std::to_string(maxDepth) + " levels)";
    else
        error = "JSON error at " + std::to_string(r.Offset()) + ": " +
                rapidjson::GetParseError_En(r.Code());
    return false;
}

}  // namespace engine
