#pragma once
// A small XML property-list reader (expat) for the atlases of sprite sheets: dictionaries,
// arrays, strings, numbers and booleans. Internal to the engine.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine::plist {

struct Value {
    enum class Type { NONE, STRING, INTEGER, REAL, BOOLEAN, DICT, ARRAY, DATA, DATE };
    Type type = Type::NONE;
    std::string text;  // strings, and numbers as written
    bool boolean = false;
    // Dictionaries: keys[i] names values[i]; arrays use values alone.
    std::vector<std::string> keys;
    std::vector<Value> values;

    const Value* find(const std::string& key) const;
    std::string asString() const;
    double asNumber() const;
    bool asBool() const;
};

// False for anything but a well-formed property list with one top-level value; bounded in
// nesting depth and number of values.
bool parse(const std::string& xml, Value& out, std::string* error = nullptr);

}  // namespace engine::plist
