#pragma once
// Sprite sheets: a property-list atlas (XML property list 1.0, formats 0 to 3) names the frames
// of one texture; the frames are then found by name.
#include <map>
#include <set>
#include <string>

#include "engine/SpriteFrame.h"

namespace engine {

class Texture2D;

class SpriteFrameCache {
  public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // The sheet's texture is the metadata's texture file beside the atlas, else the atlas name
    // with ".png". False (logged once) when the atlas or its texture does not load; frames
    // already read stay.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    // An atlas held in memory, on a texture already loaded.
    bool addSpriteFramesWithFileContent(const std::string& plistContent, Texture2D* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null (logged once per name) when no loaded sheet holds the name.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    // The same without logging (callers that fall back to a file of that name).
    SpriteFrame* findSpriteFrame(const std::string& name) const;
    // The frames the atlas names.
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    void removeUnusedSpriteFrames();
    size_t getSpriteFrameCount() const { return m_frames.size(); }

    ~SpriteFrameCache();

  private:
    SpriteFrameCache() = default;
    bool parse(const std::string& content, Texture2D* texture, const std::string& origin,
               std::set<std::string>* names);

    std::map<std::string, SpriteFrame*> m_frames;
    std::map<std::string, std::set<std::string>> m_sheets;  // atlas full path -> frame names
    std::set<std::string> m_reportedMissing;
};

}  // namespace engine
