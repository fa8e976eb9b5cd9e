/*
 * Loads property lists found through the search paths into maps or vectors, and writes them back
 * to a path used exactly as given.
 */
#include "engine/FileUtils.h"
#include "engine/PropertyList.h"

namespace engine {

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    const std::string full = fullPathForFilename(filename);
    if (full.empty()) return {};
    Value root = PropertyList::parseFile(full);
    // A list at the root gives an empty map, the same result as a missing file, so callers cannot
    // tell these apart.
    if (root.getType() != Value::Type::MAP) return {};
    // The parsed root is a local about to die, so its content is moved out instead of copied.
    return std::move(root.asValueMap());
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const {
    const std::string full = fullPathForFilename(filename);
    if (full.empty()) return {};
    Value root = PropertyList::parseFile(full);
    if (root.getType() != Value::Type::VECTOR) return {};
    return std::move(root.asValueVector());
}

bool FileUtils::writeToFile(const ValueMap& dict, const std::string& fullPath) const {
    return writeValueMapToFile(dict, fullPath);
}

bool FileUtils::writeValueMapToFile(const ValueMap& dict, const std::string& fullPath) const {
    return PropertyList::writeFile(Value(dict), fullPath);
}

bool FileUtils::writeValueVectorToFile(const ValueVector& list, const std::string& fullPath) const {
    return PropertyList::writeFile(Value(list), fullPath);
}

}  // namespace engine
