/*
 * Loads sprite sheets described by property lists and serves their frames by name.
 * addSpriteFramesWithFile resolves the path, chooses and loads the texture, and lets parse turn
 * the dictionary entries into frames in m_frames, each holding one reference of the cache.
 * m_sheets maps a sheet's full path to its frame names, so a sheet is parsed once and can be
 * removed as a group. All sheets share one set of names, and a later frame replaces an earlier one
 * of the same name. Problems are logged through m_reportedMissing, once per subject.
 */
#include "engine/SpriteFrameCache.h"

#include <android/log.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/PropertyList.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

const char* kTag = "engine";

// "{{x,y},{w,h}}" or "{x,y}": the numbers in order.
std::vector<float> numbers(const std::string& s) {
    // Braces and commas are skipped, so "{{2,4},{30,50}}" gives 2, 4, 30, 50. The list stops at
    // eight numbers, which bounds the work on a long string.
    std::vector<float> out;
    const char* p = s.c_str();
    while (*p && out.size() < 8) {
        if (std::isdigit(static_cast<unsigned char>(*p)) || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            double d = std::strtod(p, &end);
            // A lone sign or dot is no number and strtod consumes nothing; without this step the
            // loop would stay on it forever.
            if (end == p) {
                ++p;
                continue;
            }
            // A number too large for a double, such as 1e999, is stored as 0 instead of being
            // dropped, so the numbers after it keep their positions.
            out.push_back(std::isfinite(d) ? static_cast<float>(d) : 0.0f);
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

// The entry under key, or null when d has none.
const Value* find(const ValueMap& d, const char* key) {
    auto it = d.find(key);
    return it != d.end() ? &it->second : nullptr;
}

// The atlas as a dictionary; null when it is no property list or not a dictionary.
Value readAtlas(const std::string& content) {
    Value root = PropertyList::parse(content.data(), content.size());
    if (root.getType() != Value::Type::MAP) return Value();
    return root;
}

// A missing entry or fewer than four numbers gives a default rect, not a partly filled one.
Rect rectOf(const Value* v) {
    if (!v) return {};
    std::vector<float> n = numbers(v->asString());
    if (n.size() < 4) return {};
    return {n[0], n[1], n[2], n[3]};
}

Vec2 pointOf(const Value* v) {
    if (!v) return {};
    std::vector<float> n = numbers(v->asString());
    if (n.size() < 2) return {};
    return {n[0], n[1]};
}

// A missing key and a non-finite value both read as 0.
float num(const ValueMap& d, const char* key) {
    const Value* v = find(d, key);
    const double n = v ? v->asDouble() : 0;
    return std::isfinite(n) ? static_cast<float>(n) : 0.0f;
}

bool flag(const ValueMap& d, const char* key) {
    const Value* v = find(d, key);
    return v && v->asBool();
}

// The slash is kept so that a file name can be appended directly: "ui/a.plist" gives "ui/", and
// "a.plist" gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The set remembers subjects, not reasons: a second, different problem with the same subject is
// not logged. This keeps a lookup repeated on every frame from flooding the log.
void logOnce(std::set<std::string>& reported, const std::string& what, const char* why) {
    if (reported.insert(what).second)
        __android_log_print(ANDROID_LOG_ERROR, kTag, "sprite sheet: %s: %s", what.c_str(), why);
}

}  // namespace

namespace {
// A function-local static is built on first use. It holds a pointer, so destroyInstance can empty
// it and a later getInstance can fill it again.
std::unique_ptr<SpriteFrameCache>& slot() {
    static std::unique_ptr<SpriteFrameCache> instance;
    return instance;
}
}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!slot()) slot().reset(new SpriteFrameCache());
    return slot().get();
}

void SpriteFrameCache::destroyInstance() {
    slot().reset();
}

SpriteFrameCache::~SpriteFrameCache() {
    // The map holds plain pointers, so its own destructor would not give back the references.
    removeSpriteFrames();
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistFile) {
    return addSpriteFramesWithFile(plistFile, "");
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistFile,
                                               const std::string& textureFile) {
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(plistFile);
    if (full.empty()) {
        logOnce(m_reportedMissing, plistFile, "not found");
        return false;
    }
    // Keyed by full path, so two names for one file count as one sheet. A sheet already loaded
    // succeeds at once, and textureFile is then not looked at.
    if (m_sheets.count(full)) return true;
    std::string content = fu->getStringFromFile(full);
    const Value root = readAtlas(content);
    if (root.isNull()) {
        logOnce(m_reportedMissing, full, "not a property-list dictionary");
        return false;
    }
    // The texture is chosen in this order: the argument as given, realTextureFileName,
    // textureFileName, and last the sheet's own path with the extension .png. The two metadata
    // names are taken relative to the sheet's directory.
    std::string texture = textureFile;
    if (texture.empty()) {
        if (const Value* meta = find(root.asValueMap(), "metadata")) {
            const ValueMap& m = meta->asValueMap();
            if (const Value* t = find(m, "realTextureFileName")) texture = t->asString();
            if (texture.empty())
                if (const Value* t = find(m, "textureFileName")) texture = t->asString();
        }
        if (!texture.empty()) {
            texture = directoryOf(full) + texture;
        } else {
            texture = full;
            size_t dot = texture.find_last_of('.');
            // The dot has to come after the last slash: "/ui/hero.plist" becomes "/ui/hero.png",
            // but in "/ui.v2/hero" the dot belongs to the directory and the path just gains
            // ".png".
            if (dot != std::string::npos && dot > texture.find_last_of('/')) texture.erase(dot);
            texture += ".png";
        }
    }
    Texture2D* tex = Director::getInstance()->getTextureCache()->addImage(texture);
    if (!tex) {
        logOnce(m_reportedMissing, full, "its texture does not load");
        return false;
    }
    std::set<std::string> names;
    if (!parse(content, tex, full, &names)) return false;
    // parse returns false only before it adds its first frame, so a failed sheet leaves no frames
    // and no record, and can be tried again.
    m_sheets[full] = std::move(names);
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithFileContent(const std::string& content,
                                                      Texture2D* texture) {
    if (!texture) return false;
    // No file stands behind this content, so no sheet is recorded for removeSpriteFramesFromFile
    // to find. Content passed this way shares the log subject "(memory)".
    return parse(content, texture, "(memory)", nullptr);
}

// Fails as a whole only for a bad dictionary, missing frames or an unknown format; a bad single
// entry is skipped and the rest still load. names, when given, receives the names of the frames
// added.
bool SpriteFrameCache::parse(const std::string& content, Texture2D* texture,
                             const std::string& origin, std::set<std::string>* names) {
    const Value root = readAtlas(content);
    if (root.isNull()) {
        logOnce(m_reportedMissing, origin, "not a property-list dictionary");
        return false;
    }
    const Value* frames = find(root.asValueMap(), "frames");
    if (!frames || frames->getType() != Value::Type::MAP) {
        logOnce(m_reportedMissing, origin, "no frames");
        return false;
    }
    // Range-checked before the cast: a huge format number would not fit an int.
    float formatNumber = 0;
    if (const Value* meta = find(root.asValueMap(), "metadata"))
        formatNumber = num(meta->asValueMap(), "format");
    // A missing format stays 0, 2.5 is cut to 2, and 4 or a negative number becomes -1 and is
    // refused.
    const int format = formatNumber >= 0 && formatNumber < 4 ? static_cast<int>(formatNumber) : -1;
    if (format < 0) {
        logOnce(m_reportedMissing, origin, "unknown format");
        return false;
    }
    const Rect bounds(0, 0, static_cast<float>(texture->getPixelsWide()),
                      static_cast<float>(texture->getPixelsHigh()));
    for (const auto& [name, entry] : frames->asValueMap()) {
        if (entry.getType() != Value::Type::MAP || name.empty()) continue;
        const ValueMap& d = entry.asValueMap();
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size original;
        // Format 0 keeps plain numbers under separate keys and has no rotation. The original size
        // may carry a minus sign, which is dropped.
        if (format == 0) {
            rect = Rect(num(d, "x"), num(d, "y"), num(d, "width"), num(d, "height"));
            offset = Vec2(num(d, "offsetX"), num(d, "offsetY"));
            original = Size(std::abs(num(d, "originalWidth")), std::abs(num(d, "originalHeight")));
        } else if (format == 3) {
            // Only the origin is used from textureRect; the size comes from spriteSize and is the
            // upright one, as in the other formats.
            Rect r = rectOf(find(d, "textureRect"));
            Vec2 size = pointOf(find(d, "spriteSize"));
            rect = Rect(r.origin.x, r.origin.y, size.x, size.y);
            rotated = flag(d, "textureRotated");
            offset = pointOf(find(d, "spriteOffset"));
            Vec2 src = pointOf(find(d, "spriteSourceSize"));
            original = Size(src.x, src.y);
        } else {
            rect = rectOf(find(d, "frame"));
            // Formats 1 and 2 share their keys, but rotation is honoured for 2 alone.
            rotated = format == 2 && flag(d, "rotated");
            offset = pointOf(find(d, "offset"));
            Vec2 src = pointOf(find(d, "sourceSize"));
            original = Size(src.x, src.y);
        }
        // Without a usable original size the frame counts as untrimmed.
        if (original.width <= 0 || original.height <= 0) original = rect.size;
        // A frame outside its texture would read pixels that are not there.
        Rect region =
            rotated ? Rect(rect.origin.x, rect.origin.y, rect.size.height, rect.size.width) : rect;
        // The check uses the area covered in the texture. In a 256x128 texture an upright 40x60
        // frame at (200, 10) ends at x 240 and fits; rotated it is 60 wide, ends at 260 and is
        // skipped.
        if (!(rect.size.width > 0 && rect.size.height > 0) || region.getMinX() < 0 ||
            region.getMinY() < 0 || region.getMaxX() > bounds.getMaxX() ||
            region.getMaxY() > bounds.getMaxY()) {
            logOnce(m_reportedMissing, origin + ":" + name, "frame outside its texture");
            continue;
        }
        SpriteFrame* frame =
            SpriteFrame::createWithTexture(texture, rect, rotated, offset, original);
        // The frame arrives autoreleased, and addSpriteFrame takes the reference that keeps it in
        // the cache.
        addSpriteFrame(frame, name);
        if (names) names->insert(name);
    }
    return true;
}

// A quiet lookup: unlike getSpriteFrameByName, a miss is not logged. The returned pointer is
// borrowed from the cache.
SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto it = m_frames.find(name);
    return it != m_frames.end() ? it->second : nullptr;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plistFile) const {
    return m_sheets.count(FileUtils::getInstance()->fullPathForFilename(plistFile)) > 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) return;
    // Retained before the old entry is released, so adding the same frame again under its name
    // does not destroy it.
    frame->retain();
    auto it = m_frames.find(name);
    if (it != m_frames.end()) {
        it->second->release();
        it->second = frame;
    } else {
        m_frames.emplace(name, frame);
    }
}

// The result is borrowed: a caller that wants it to outlive its removal from the cache has to
// retain it.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    auto it = m_frames.find(name);
    if (it != m_frames.end()) return it->second;
    if (!name.empty()) logOnce(m_reportedMissing, name, "no such frame");
    return nullptr;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistFile) {
    auto sheet = m_sheets.find(FileUtils::getInstance()->fullPathForFilename(plistFile));
    if (sheet == m_sheets.end()) return;
    for (const std::string& name : sheet->second) removeSpriteFrameByName(name);
    m_sheets.erase(sheet);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = m_frames.find(name);
    if (it == m_frames.end()) return;
    it->second->release();
    m_frames.erase(it);
}

void SpriteFrameCache::removeSpriteFrames() {
    std::map<std::string, SpriteFrame*> old;
    // Swapped out first, so m_frames is already empty while the releases run and no entry in it
    // points to a destroyed frame.
    old.swap(m_frames);
    for (auto& [name, f] : old) f->release();
    // Forgetting the sheets as well lets addSpriteFramesWithFile load them again.
    m_sheets.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        // A count of 1 means the cache holds the last reference. A frame still used by a sprite
        // counts higher and stays.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = m_frames.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
