#pragma once
// Scene files: a tree of nodes in our own JSON (see resources/README.md) whose nodes may carry
// render components: an armature ("armature"), a sprite ("sprite") or a widget layout
// ("layout"). The board's pieces, shadows and effects are tagged nodes of such a file.
#include <map>
#include <string>

#include "engine/Armature.h"
#include "engine/Component.h"

namespace engine {

class JsonValue;

class SceneReader {
  public:
    static SceneReader* getInstance();
    // Forgets the files read so far (and the reader itself).
    static void destroyInstance();

    // The tree of the file (autoreleased), or null (logged, getLastError) when the file is
    // missing or malformed, or a layout it embeds does not load. Armature descriptions and
    // sheets are registered with the armature data manager as the file names them.
    Node* createNodeWithSceneFile(const std::string& file);
    Node* createNodeWithSceneString(const std::string& json, const std::string& origin);
    const std::string& getLastError() const { return m_lastError; }
    // Parsed files are kept for the next load of the same file.
    size_t getCachedFileCount() const { return m_cache.size(); }
    void purge() { m_cache.clear(); }

    // The armature a scene node shows: the node itself, or its "armature" component's node.
    static Armature* armatureOf(Node* node);
    // The same for the child with that tag.
    static Armature* armatureOfChild(Node* parent, int tag);

  private:
    SceneReader() = default;
    Node* build(const JsonValue& v, int depth, std::string& error);
    std::map<std::string, std::string> m_cache;  // file -> text
    std::string m_lastError;
};

}  // namespace engine
