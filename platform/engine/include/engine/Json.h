#pragma once
// A small JSON tree read with RapidJSON's SAX reader, for the engine's own files (layouts,
// scene files, armature descriptions). The reader parses in place and recursively: its
// internal stacks stay unused (they start as null pointers, and RapidJSON's first push onto
// one does pointer arithmetic on null), and the nesting is bounded before it can grow the
// call stack.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class JsonValue {
  public:
    enum class Type { NUL, BOOL, INT, DOUBLE, STRING, ARRAY, OBJECT };

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::NUL; }
    bool isBool() const { return m_type == Type::BOOL; }
    bool isNumber() const { return m_type == Type::INT || m_type == Type::DOUBLE; }
    bool isInt() const { return m_type == Type::INT; }
    bool isString() const { return m_type == Type::STRING; }
    bool isArray() const { return m_type == Type::ARRAY; }
    bool isObject() const { return m_type == Type::OBJECT; }

    bool asBool() const { return m_bool; }
    int64_t asInt64() const { return m_int; }
    double asDouble() const { return m_type == Type::INT ? static_cast<double>(m_int) : m_double; }
    const std::string& asString() const { return m_string; }
    const std::vector<JsonValue>& items() const { return m_items; }
    const std::vector<std::pair<std::string, JsonValue>>& members() const { return m_members; }
    // The member of that key (the last one when a key repeats), or null.
    const JsonValue* find(const char* key) const;

    // Typed member reads with a default for a missing or mistyped member.
    double number(const char* key, double def) const;
    // Exact for whole numbers, kept within [lo, hi]; NaN gives the default.
    int integer(const char* key, int def, int lo = INT32_MIN, int hi = INT32_MAX) const;
    bool flag(const char* key, bool def) const;
    std::string string(const char* key, const std::string& def = std::string()) const;

  private:
    friend class JsonBuilder;
    Type m_type = Type::NUL;
    bool m_bool = false;
    int64_t m_int = 0;
    double m_double = 0;
    std::string m_string;
    std::vector<JsonValue> m_items;
    std::vector<std::pair<std::string, JsonValue>> m_members;
};

// Parses text into out. False with a message (offset and reason) on malformed text or
// nesting deeper than maxDepth.
bool parseJson(const std::string& text, JsonValue& out, std::string& error, int maxDepth = 64);

}  // namespace engine
