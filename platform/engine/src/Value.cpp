/*
 * Holds one value whose type can change and converts it on request. m_type says which field
 * counts: booleans and integers share m_int, while vectors and maps sit on the heap behind their
 * own pointers. The const readers fall back to 0, false, an empty text or an empty container when
 * the held type has no conversion. The non-const container getters instead turn the value into the
 * asked type and drop what it held.
 */
#include "engine/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {

const Value Value::Null;

namespace {
const ValueVector& emptyVector() {
    static const ValueVector v;
    return v;
}
const ValueMap& emptyMap() {
    static const ValueMap m;
    return m;
}

// Leading number of a text, as strtoll/strtod read it; 0 when there is none.
int64_t textToInt(const std::string& s) {
    char* end = nullptr;
    // Reading stops at the first character that is no digit, so "12px" gives 12 and "1.5e3" gives
    // 1. Only a text with no leading integer, such as ".5e1", goes on to strtod, which gives 5.
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (end == s.c_str()) {
        // "1.5e3" and the like still give their whole part.
        double d = std::strtod(s.c_str(), nullptr);
        if (!std::isfinite(d)) return 0;
        if (d >= 9.2e18) return std::numeric_limits<int64_t>::max();
        if (d <= -9.2e18) return std::numeric_limits<int64_t>::min();
        return static_cast<int64_t>(d);
    }
    return v;
}

// Casting a double outside the int64_t range is undefined, so large values saturate first. The
// limit 9.2e18 lies a little below the real maximum of about 9.223e18; NaN and infinities give 0.
int64_t doubleToInt(double d) {
    if (!std::isfinite(d)) return 0;
    if (d >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (d <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

int clampToInt(int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
}  // namespace

Value::Value(ValueVector v) : m_type(Type::VECTOR), m_vector(new ValueVector(std::move(v))) {}
Value::Value(ValueMap v) : m_type(Type::MAP), m_map(new ValueMap(std::move(v))) {}
Value::~Value() = default;

Value::Value(const Value& other)
    : m_type(other.m_type),
      m_int(other.m_int),
      m_double(other.m_double),
      m_string(other.m_string),
      m_vector(other.m_vector ? new ValueVector(*other.m_vector) : nullptr),
      m_map(other.m_map ? new ValueMap(*other.m_map) : nullptr) {}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // The copy is complete before the old content goes, so assigning a Value that lives inside
        // this one's own vector or map works.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

bool Value::asBool() const {
    switch (m_type) {
        case Type::BOOLEAN:
        case Type::INTEGER:
            return m_int != 0;
        case Type::DOUBLE:
            return m_double != 0;
        case Type::STRING:
            // Just these three texts are false: "0.0" and "no" count as true.
            return !(m_string.empty() || m_string == "0" || m_string == "false");
        default:
            return false;
    }
}

int64_t Value::asInt64() const {
    switch (m_type) {
        case Type::BOOLEAN:
        case Type::INTEGER:
            return m_int;
        case Type::DOUBLE:
            return doubleToInt(m_double);
        case Type::STRING:
            return textToInt(m_string);
        default:
            return 0;
    }
}

int Value::asInt() const {
    return clampToInt(asInt64());
}

unsigned int Value::asUnsignedInt() const {
    if (m_type == Type::STRING) {
        // "%u" texts above INT_MAX (user numbers) must come back whole.
        return static_cast<unsigned int>(std::strtoul(m_string.c_str(), nullptr, 10));
    }
    // Not clamped as in asInt: a negative integer wraps, so -1 becomes 4294967295 with 32 bits.
    return static_cast<unsigned int>(asInt64());
}

double Value::asDouble() const {
    switch (m_type) {
        case Type::BOOLEAN:
        case Type::INTEGER:
            return static_cast<double>(m_int);
        case Type::DOUBLE:
            return m_double;
        case Type::STRING:
            return std::strtod(m_string.c_str(), nullptr);
        default:
            return 0;
    }
}

std::string Value::asString() const {
    char buf[64];
    switch (m_type) {
        case Type::STRING:
            return m_string;
        case Type::BOOLEAN:
            return m_int ? "true" : "false";
        case Type::INTEGER: {
            auto r = std::to_chars(buf, buf + sizeof buf, m_int);
            return std::string(buf, r.ptr);
        }
        case Type::DOUBLE: {
            // Gives the shortest text that reads back as the same double: 0.1 gives "0.1" and 2.0
            // gives "2".
            auto r = std::to_chars(buf, buf + sizeof buf, m_double);
            return std::string(buf, r.ptr);
        }
        default:
            return "";
    }
}

const ValueVector& Value::asValueVector() const {
    return m_vector ? *m_vector : emptyVector();
}

const ValueMap& Value::asValueMap() const {
    return m_map ? *m_map : emptyMap();
}

ValueVector& Value::asValueVector() {
    // A caller can fill a fresh Value straight away. The reference is good only until the Value
    // changes type or is assigned.
    if (m_type != Type::VECTOR) *this = Value(ValueVector());
    return *m_vector;
}

ValueMap& Value::asValueMap() {
    if (m_type != Type::MAP) *this = Value(ValueMap());
    return *m_map;
}

bool Value::operator==(const Value& other) const {
    // No conversion takes place: integer 1 differs from double 1.0 and from boolean true.
    // Containers compare element by element through this same operator.
    if (m_type != other.m_type) return false;
    switch (m_type) {
        case Type::NONE:
            return true;
        case Type::BOOLEAN:
        case Type::INTEGER:
            return m_int == other.m_int;
        case Type::DOUBLE:
            return m_double == other.m_double;
        case Type::STRING:
            return m_string == other.m_string;
        case Type::VECTOR:
            return *m_vector == *other.m_vector;
        case Type::MAP:
            return *m_map == *other.m_map;
    }
    return false;
}

}  // namespace engine
