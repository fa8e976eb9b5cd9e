#pragma once
// Glyphs measured once with FreeType, one set per font file and pixel size: advances and line
// heights are the ones TextRenderer::measure sums, so that measured and drawn widths agree.
// Their bitmaps are rasterised at the size they show on the target (the design size times the
// window's scale) into shared pages of the renderer: each new glyph sends only its own
// rectangle, and past a memory cap the least recently drawn page is emptied for new glyphs.
// Engine thread.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Types.h"

namespace engine {

class Renderer;
class Texture2D;

// Metrics at the atlas's size.
struct Glyph {
    int advance = 0;  // whole pixels
};

// A glyph's bitmap on a page.
struct GlyphInk {
    Texture2D* page = nullptr;
    Rect region;   // in the page, pixels from the top
    int left = 0;  // ink's left edge from the pen
    int top = 0;   // ink's top edge above the baseline
};

class FontAtlas {
  public:
    ~FontAtlas();
    // Null for a code point the font cannot load.
    const Glyph* glyph(uint32_t codePoint);
    // The bitmap of the glyph on a page of the renderer; null for glyphs without ink (spaces)
    // or when it cannot be made.
    const GlyphInk* ink(uint32_t codePoint, Renderer* renderer);
    int getLineHeight() const { return m_lineHeight; }
    int getAscender() const { return m_ascender; }
    const std::string& getFontFile() const { return m_path; }
    // Pixel size in 26.6 (width and height differ on a stretched window).
    long getWidth26() const { return m_width26; }
    long getHeight26() const { return m_height26; }

  private:
    friend class GlyphCache;
    FontAtlas() = default;
    void* m_face = nullptr;  // FT_Face
    std::string m_path;
    long m_width26 = 0, m_height26 = 0;
    int m_lineHeight = 0;
    int m_ascender = 0;
    std::map<uint32_t, Glyph> m_glyphs;
    std::map<uint32_t, GlyphInk> m_inks;  // no entry: not rasterised yet
    // The atlas this one shows at for a pixel size in 26.6 (atlasAtScale).
    std::map<std::pair<long, long>, FontAtlas*> m_scaled;
};

class GlyphCache {
  public:
    static GlyphCache* getInstance();
    // Drops every atlas (tests switching font files).
    static void destroyInstance();
    ~GlyphCache();
    // Null when the font does not load (logged once); fontName as TextRenderer takes it.
    FontAtlas* atlasFor(const std::string& fontName, float fontSize);
    // The same font at the size a design atlas shows at under scales sx, sy (target pixels
    // per design unit); the design atlas itself for a scale of 1.
    FontAtlas* atlasAtScale(FontAtlas* design, float sx, float sy);
    // How many glyph bitmaps have been rasterised since the cache was made.
    unsigned long getRasterisedCount() const { return m_rasterised; }
    // Bytes the pages take on the renderer, and the cap past which old pages are reused.
    size_t getMemoryBytes() const;
    size_t getMemoryCap() const { return m_cap; }
    void setMemoryCap(size_t bytes) { m_cap = bytes; }
    size_t getPageCount() const { return m_pages.size(); }
    // Changes whenever a layout made earlier may no longer hold: the cache is another one (the
    // atlases and glyphs a layout points to are gone), or a font name may stand for another
    // file now (search paths or the system font changed). Never the same for two caches.
    uint64_t getGeneration();

  private:
    friend class FontAtlas;
    struct Page {
        Texture2D* texture = nullptr;
        uint64_t lastUse = 0;  // renderer frame serial
        int penX = 0, penY = 0, rowHeight = 0;
    };
    GlyphCache();
    // Forgets which atlas a font name stands for when names may resolve otherwise now.
    void checkFontNames();
    FontAtlas* atlasFor(const std::string& path, long width26, long height26,
                        const std::string& fontName);
    // Room for a w x h bitmap: its page and place; null when there is none.
    Page* place(int w, int h, Renderer* renderer, int& x, int& y);
    void emptyPage(Page& page);
    void dropPages();

    void* m_library = nullptr;  // FT_Library
    std::map<std::tuple<std::string, long, long>, std::unique_ptr<FontAtlas>> m_atlases;
    // Font name and size in 26.6 to the atlas they loaded (found fonts only), so that asking
    // again neither resolves the file nor makes a key.
    std::map<std::string, std::map<long, FontAtlas*>> m_byName;
    uint64_t m_searchPathsSerial = 0, m_systemFontSerial = 0;
    uint64_t m_generation = 0;
    std::vector<Page> m_pages;
    uint64_t m_pagesSerial = 0;  // the renderer the pages belong to
    size_t m_cap = 16u << 20;
    unsigned long m_rasterised = 0;
};

}  // namespace engine
