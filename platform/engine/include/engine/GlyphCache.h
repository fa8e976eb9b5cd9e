#pragma once
// Glyphs rasterised once with FreeType and kept in atlas textures, one set per font file and
// pixel size; text drawn again costs no new rasterisation. Advances and line heights are the
// ones TextRenderer::measure sums, so that measured and drawn widths agree. Engine thread.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace engine {

class Texture2D;

struct Glyph {
    Texture2D* page = nullptr;  // null for glyphs without ink (spaces)
    Rect region;                // in the page, pixels from the top
    int left = 0;               // ink's left edge from the pen
    int top = 0;                // ink's top edge above the baseline
    int advance = 0;            // whole pixels
};

class FontAtlas {
  public:
    ~FontAtlas();
    // Null for a code point the font cannot load.
    const Glyph* glyph(uint32_t codePoint);
    int getLineHeight() const { return m_lineHeight; }
    int getAscender() const { return m_ascender; }

  private:
    friend class GlyphCache;
    FontAtlas() = default;
    bool addPage();
    void* m_face = nullptr;  // FT_Face
    int m_lineHeight = 0;
    int m_ascender = 0;
    std::map<uint32_t, Glyph> m_glyphs;
    std::vector<Texture2D*> m_pages;
    int m_penX = 0, m_penY = 0, m_rowHeight = 0;
};

class GlyphCache {
  public:
    static GlyphCache* getInstance();
    // Drops every atlas (tests switching font files).
    static void destroyInstance();
    ~GlyphCache();
    // Null when the font does not load (logged once); fontName as TextRenderer takes it.
    FontAtlas* atlasFor(const std::string& fontName, float fontSize);
    // How many glyphs have been rasterised since the cache was made.
    unsigned long getRasterisedCount() const { return m_rasterised; }

  private:
    friend class FontAtlas;
    GlyphCache() = default;
    void* m_library = nullptr;  // FT_Library
    std::map<std::pair<std::string, long>, std::unique_ptr<FontAtlas>> m_atlases;
    unsigned long m_rasterised = 0;
};

}  // namespace engine
