#pragma once
// XML property lists (version 1.0): dictionaries, arrays, strings, integers, reals and
// booleans. Reading takes any document of that form (unknown value elements such as <data>
// and <date> are kept as their text); writing produces a file any reader of the format takes.
#include <string>

#include "engine/Value.h"

namespace engine {

class PropertyList {
  public:
    // The top-level value of the document; null when it is not a property list.
    static Value parse(const char* data, size_t length);
    static Value parseFile(const std::string& fullPath);
    // The whole document for a top-level value.
    static std::string serialize(const Value& root);
    // Written to a temporary file beside path and renamed over it, so that a crash leaves the
    // old or the new list, never half of one.
    static bool writeFile(const Value& root, const std::string& fullPath);
};

}  // namespace engine
