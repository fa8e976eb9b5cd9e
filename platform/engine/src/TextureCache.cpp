/*
 * Loads picture files into textures and shares them by full path or by a key the caller gives. The
 * map holds one reference to each texture, taken at creation and released on removal, so a user
 * that keeps a texture must retain it. addImage tries the cheap ways first: the path as a key,
 * then a remembered alias, then the resolved path, and only then the file. Use marks set by
 * addImage let removeTexturesUnusedSinceRecord tell old entries from recent ones.
 */
#include "engine/TextureCache.h"

#include <android/log.h>
#include <sys/stat.h>

#include <mutex>

#include "engine/FileUtils.h"

namespace engine {

namespace {
const char* kTag = "engine";

// A file that fails is logged the first time only: screens ask again every time they show.
void logOnce(const std::string& path, const std::string& why) {
    // Guards the set, which all callers in the process share.
    static std::mutex mutex;
    static std::set<std::string> logged;
    std::lock_guard<std::mutex> lock(mutex);
    // Only the path decides: a second failure of the same file for another reason is not logged.
    if (logged.insert(path).second)
        __android_log_print(ANDROID_LOG_ERROR, kTag, "texture: cannot load %s: %s", path.c_str(),
                            why.c_str());
}
}  // namespace

TextureCache::~TextureCache() {
    removeAllTextures();
}

// Touches no cache entry, so Texture2D::restorePixels can use it to read its own file back. On
// failure the content of out must not be used.
bool TextureCache::loadPixels(const std::string& fullPath, PixelData& out) {
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(fullPath);
    if (bytes.empty()) {
        logOnce(fullPath, "not found or empty");
        return false;
    }
    std::string error;
    if (!decodePicture(bytes.data(), bytes.size(), out, &error)) {
        logOnce(fullPath, error);
        return false;
    }
    return true;
}

std::string TextureCache::keyFor(const std::string& path) const {
    if (path.empty()) return {};
    // Checked before the file lookup, so keys that name no file are found too.
    if (m_textures.count(path)) return path;
    return FileUtils::getInstance()->fullPathForFilename(path);
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    auto hit = m_textures.find(path);
    if (hit != m_textures.end()) {
        hit->second->setLastUse(m_useMark);
        return hit->second;
    }
    // Other search paths may find another file under the same name.
    const std::vector<std::string>& paths = FileUtils::getInstance()->getSearchPaths();
    if (paths != m_aliasPaths) {
        m_aliases.clear();
        m_aliasPaths = paths;
    }
    auto alias = m_aliases.find(path);
    if (alias != m_aliases.end()) {
        hit = m_textures.find(alias->second);
        if (hit != m_textures.end()) {
            hit->second->setLastUse(m_useMark);
            return hit->second;
        }
        // Removing a texture leaves its aliases behind; a stale one is dropped here and the path
        // resolved anew.
        m_aliases.erase(alias);
    }
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) {
        logOnce(path, "not found");
        return nullptr;
    }
    hit = m_textures.find(full);
    if (hit != m_textures.end()) {
        m_aliases[path] = full;
        hit->second->setLastUse(m_useMark);
        return hit->second;
    }
    // A file that did not decode is tried again only once it has changed.
    struct stat st {};
    // Stays -1, -1 when stat fails. Two such stamps compare equal, so a file that failed to decode
    // is not tried again while stat keeps failing, unless reloadTexture clears its entry.
    std::pair<long long, long long> stamp{-1, -1};
    if (::stat(full.c_str(), &st) == 0)
        stamp = {static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtime)};
    auto bad = m_undecodable.find(full);
    if (bad != m_undecodable.end() && bad->second == stamp) return nullptr;
    PixelData pixels;
    if (!loadPixels(full, pixels)) {
        m_undecodable[full] = stamp;
        return nullptr;
    }
    m_undecodable.erase(full);
    auto* t = new Texture2D();
    t->initWithPixels(std::move(pixels));
    t->setKey(full);
    // After initWithPixels, which clears the source. With it set, the texture can free its memory
    // copy once uploaded.
    t->setSourceFile(full);
    t->setLastUse(m_useMark);
    m_textures[full] = t;
    m_aliases[path] = full;
    return t;
}

// Takes over pixels that have no file, so the texture keeps its memory copy after the upload.
Texture2D* TextureCache::addImage(PixelData pixels, const std::string& key) {
    if (key.empty()) return nullptr;
    auto* t = new Texture2D();
    if (!t->initWithPixels(std::move(pixels))) {
        delete t;
        return nullptr;
    }
    t->setKey(key);
    t->setLastUse(m_useMark);
    // Only after the new pixels have proved valid, so a failed call leaves the old texture in
    // place.
    removeTextureForKey(key);
    m_textures[key] = t;
    return t;
}

// A plain lookup: it neither loads a file nor renews the use mark.
Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = m_textures.find(key);
    if (it != m_textures.end()) return it->second;
    std::string full = FileUtils::getInstance()->fullPathForFilename(key);
    it = m_textures.find(full);
    return it != m_textures.end() ? it->second : nullptr;
}

bool TextureCache::reloadTexture(const std::string& path) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) full = path;
    auto it = m_textures.find(full);
    // Forgets an earlier decoding failure, so the file is tried again even with an unchanged
    // stamp.
    m_undecodable.erase(full);
    PixelData pixels;
    if (!loadPixels(full, pixels)) {
        // The cache lets go of the old picture, while those that retained the texture still have
        // it.
        if (it != m_textures.end()) removeTextureForKey(full);
        return false;
    }
    if (it == m_textures.end()) return addImage(full) != nullptr;
    // Sprites that hold the texture show the new picture.
    it->second->updateWithPixels(std::move(pixels));
    // updateWithPixels has cleared the source, so it is set again.
    it->second->setSourceFile(full);
    return true;
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second == texture) {
            it->second->release();
            m_textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    std::string k = keyFor(key);
    auto it = m_textures.find(k);
    if (it == m_textures.end()) return;
    it->second->release();
    m_textures.erase(it);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // A count of 1 is the cache's own reference: nobody else holds the texture.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

// Removes textures held by nobody else whose mark is below the record: with a record of 5, a last
// use of 4 goes and 5 stays. The record is used up, so a second call does nothing until a new one
// is set.
void TextureCache::removeTexturesUnusedSinceRecord() {
    if (m_useRecord == 0) return;
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second->getReferenceCount() == 1 && it->second->getLastUse() < m_useRecord) {
            it->second->release();
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
    m_useRecord = 0;
}

void TextureCache::removeAllTextures() {
    std::map<std::string, Texture2D*> old;
    // The map is emptied before the releases, so code run by a destructor finds no entry that is
    // about to die.
    old.swap(m_textures);
    for (auto& [key, t] : old) t->release();
}

}  // namespace engine
