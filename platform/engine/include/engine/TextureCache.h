#pragma once
// Pictures loaded once and shared, by full path (or by the key they were added under).
// Reached through Director::getInstance()->getTextureCache().
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Texture2D.h"

namespace engine {

class TextureCache {
  public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The picture found through FileUtils, decoded on first use. Null when it is missing or does
    // not decode; each such file is logged once.
    Texture2D* addImage(const std::string& path);
    // Pixels under a key of the caller's; replaces a texture of that key.
    Texture2D* addImage(PixelData pixels, const std::string& key);
    Texture2D* getTextureForKey(const std::string& key) const;
    // Reads the file again (a file name reused for a new picture); false when it no longer
    // decodes, and the old texture is then dropped.
    bool reloadTexture(const std::string& path);
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops the textures that nothing but the cache holds.
    void removeUnusedTextures();
    // From now on the cache notes which textures are asked for (widgets ask by name as they
    // draw, holding none); then the textures that nothing but the cache holds and that were
    // not asked for since are dropped (the director on a scene change, after the new scene's
    // first frame).
    void startUseRecord() { m_useRecord = ++m_useMark; }
    void removeTexturesUnusedSinceRecord();
    void removeAllTextures();
    size_t getTextureCount() const { return m_textures.size(); }

    // Decodes a picture file; logs a failure once per file.
    static bool loadPixels(const std::string& fullPath, PixelData& out);

  private:
    std::string keyFor(const std::string& path) const;
    std::map<std::string, Texture2D*> m_textures;
    // Names as callers gave them -> keys of m_textures (a draw asks every frame), valid for
    // the search paths they were found with.
    std::map<std::string, std::string> m_aliases;
    std::vector<std::string> m_aliasPaths;
    // Files that did not decode, by full path, with the size and time they had then.
    std::map<std::string, std::pair<long long, long long>> m_undecodable;
    uint64_t m_useMark = 1;
    uint64_t m_useRecord = 0;
};

}  // namespace engine
