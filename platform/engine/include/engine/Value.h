#pragma once
// A value of a property list: nothing, a boolean, an integer, a real, a text, a list of values
// or a map from text keys to values. Conversions between the scalar kinds follow what a
// reader of stored settings expects ("12" reads as 12, 12 reads as "12").
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
  public:
    enum class Type { NONE, BOOLEAN, INTEGER, DOUBLE, STRING, VECTOR, MAP };

    static const Value Null;

    Value() = default;
    explicit Value(bool v) : m_type(Type::BOOLEAN), m_int(v ? 1 : 0) {}
    explicit Value(int v) : m_type(Type::INTEGER), m_int(v) {}
    explicit Value(unsigned int v) : m_type(Type::INTEGER), m_int(v) {}
    explicit Value(int64_t v) : m_type(Type::INTEGER), m_int(v) {}
    explicit Value(double v) : m_type(Type::DOUBLE), m_double(v) {}
    explicit Value(float v) : m_type(Type::DOUBLE), m_double(v) {}
    explicit Value(const char* v) : m_type(Type::STRING), m_string(v ? v : "") {}
    explicit Value(std::string v) : m_type(Type::STRING), m_string(std::move(v)) {}
    explicit Value(ValueVector v);
    explicit Value(ValueMap v);

    Value(const Value& other);
    Value(Value&& other) noexcept = default;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept = default;
    ~Value();

    Type getType() const { return m_type; }
    bool isNull() const { return m_type == Type::NONE; }

    bool asBool() const;
    int asInt() const;
    unsigned int asUnsignedInt() const;
    int64_t asInt64() const;
    float asFloat() const { return static_cast<float>(asDouble()); }
    double asDouble() const;
    std::string asString() const;
    // The list or map held; an empty one (shared, not to be changed) for other kinds.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    // The list or map to change in place; a value of another kind becomes an empty one first.
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

  private:
    Type m_type = Type::NONE;
    int64_t m_int = 0;
    double m_double = 0;
    std::string m_string;
    // Boxed so that a Value can hold lists and maps of itself.
    std::unique_ptr<ValueVector> m_vector;
    std::unique_ptr<ValueMap> m_map;
};

}  // namespace engine
