/*
 * Measures text and tests for glyphs with FreeType. fontFileFor turns a font name into a file, and
 * the single FontCache opens the face of that file once and keeps it for later calls. Setting a
 * size or loading a glyph changes the face itself, so measure and hasGlyph hold the cache's mutex
 * for as long as they use one.
 */
#include "engine/TextRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "engine/FileUtils.h"
#include "engine/Utf8.h"

namespace engine {

namespace {

constexpr const char* kDefaultSystemFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

struct FaceDeleter {
    void operator()(FT_FaceRec_* f) const { FT_Done_Face(f); }
};

struct FontCache {
    std::mutex mutex;
    FT_Library library = nullptr;
    std::string systemFont = kDefaultSystemFont;
    // Goes up on each setSystemFontFile call, even for the same path. It is atomic so that it can
    // be read without the mutex.
    std::atomic<uint64_t> systemFontSerial{0};
    // Null entries remember files that did not load.
    std::map<std::string, std::unique_ptr<FT_FaceRec_, FaceDeleter>> faces;

    ~FontCache() {
        // Faces have to go before their library: FT_Done_FreeType destroys the faces it still has,
        // and the deleters would then free them a second time.
        faces.clear();
        if (library) FT_Done_FreeType(library);
    }

    // The caller holds the mutex. The face stays owned by the map and is valid until purgeCache.
    FT_Face face(const std::string& path) {
        // A failed start of the library is not remembered, so the next call tries again.
        if (!library && FT_Init_FreeType(&library) != 0) {
            library = nullptr;
            return nullptr;
        }
        auto it = faces.find(path);
        if (it != faces.end()) return it->second.get();
        FT_Face f = nullptr;
        if (path.empty() || FT_New_Face(library, path.c_str(), 0, &f) != 0) f = nullptr;
        // A font with fixed bitmap sizes only is treated as not loaded, because measure needs to
        // set any size.
        if (f && !FT_IS_SCALABLE(f)) {
            FT_Done_Face(f);
            f = nullptr;
        }
        faces.emplace(path, std::unique_ptr<FT_FaceRec_, FaceDeleter>(f));
        return f;
    }
};

FontCache& cache() {
    static FontCache c;
    return c;
}

// Only s is lowered, so the suffix has to be given in lower case: "FONT.TTF" matches ".ttf".
bool endsWith(const std::string& s, const char* suffix) {
    std::string x(suffix);
    if (s.size() < x.size()) return false;
    return std::equal(x.rbegin(), x.rend(), s.rbegin(), [](char a, char b) {
        return a == std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

std::string TextRenderer::fontFileFor(const std::string& fontName) {
    if (endsWith(fontName, ".ttf") || endsWith(fontName, ".ttc") || endsWith(fontName, ".otf"))
        return FileUtils::getInstance()->fullPathForFilename(fontName);
    // "Microsoft YaHei", "微软雅黑", the default font and every other system name.
    return getSystemFontFile();
}

void TextRenderer::setSystemFontFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(cache().mutex);
    cache().systemFont = path;
    ++cache().systemFontSerial;
}

uint64_t TextRenderer::getSystemFontSerial() {
    return cache().systemFontSerial.load();
}

const std::string& TextRenderer::getSystemFontFile() {
    return cache().systemFont;
}

void TextRenderer::purgeCache() {
    std::lock_guard<std::mutex> lock(cache().mutex);
    // This also forgets the files that failed, so they are tried again.
    cache().faces.clear();
}

bool TextRenderer::hasGlyph(const std::string& fontName, uint32_t codePoint) {
    std::string path = fontFileFor(fontName);
    std::lock_guard<std::mutex> lock(cache().mutex);
    FT_Face face = cache().face(path);
    // FreeType returns index 0 for a character the font does not have.
    return face && FT_Get_Char_Index(face, codePoint) != 0;
}

bool TextRenderer::measure(const std::string& text, const std::string& fontName, float fontSize,
                           Size* size) {
    // Cleared first, so the early failures below leave a size of zero.
    if (size) *size = Size::ZERO;
    if (text.empty() || !(fontSize > 0) || fontSize > 4096) return false;
    std::string path = fontFileFor(fontName);
    std::lock_guard<std::mutex> lock(cache().mutex);
    FT_Face face = cache().face(path);
    if (!face) return false;
    // FreeType counts in 64ths of a point, and at 72 dpi a point is a pixel: 12.5 becomes 800.
    auto charSize = static_cast<FT_F26Dot6>(std::lround(fontSize * 64));
    if (charSize <= 0 || FT_Set_Char_Size(face, 0, charSize, 72, 72) != 0) return false;

    // Whole pixels per glyph: the width of a text is the sum of the widths of its characters.
    long widest = 0, line = 0;
    int lines = 1;
    for (size_t i = 0; i < text.size();) {
        uint32_t c = decodeUtf8(text, i);
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
            continue;
        }
        if (c < 0x20 || c == 0x7F) continue;
        // A character the font lacks gets index 0, and the width of that placeholder glyph is
        // counted.
        FT_UInt glyph = FT_Get_Char_Index(face, c);
        if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) != 0) return false;
        // Rounds 64ths to the nearest pixel: an advance of 500 is 7.8 pixels, and (500 + 32) >> 6
        // gives 8.
        line += (face->glyph->advance.x + 32) >> 6;
    }
    widest = std::max(widest, line);
    long lineHeight = (face->size->metrics.height + 32) >> 6;
    // Lines are counted by their breaks, so "a" followed by a newline is two lines high.
    if (size) *size = Size(static_cast<float>(widest), static_cast<float>(lineHeight * lines));
    return true;
}

}  // namespace engine
