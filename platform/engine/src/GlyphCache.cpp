/*
 * Rasterises glyphs with FreeType into shared texture pages and remembers where each one lies. A
 * font atlas stands for one font file at one width and height; glyph() gives its advances without
 * drawing, while ink() renders the bitmap and has the cache find room for it. Atlases live until
 * the cache is destroyed, so plain pointers to them stay good that long, but ink entries vanish
 * when their page is reused or the renderer changes.
 */
#include "engine/GlyphCache.h"

#include <android/log.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>
#include <tuple>

#include "engine/FileUtils.h"
#include "engine/Renderer.h"
#include "engine/TextRenderer.h"
#include "engine/Texture2D.h"

namespace engine {

namespace {
constexpr int kPageSize = 512;
// Four bytes a pixel: 512 * 512 * 4 = 1048576 bytes for a page.
constexpr size_t kPageBytes = static_cast<size_t>(kPageSize) * kPageSize * 4;
// Kept outside the instance, so a cache made after destroyInstance() never repeats a generation of
// the earlier one.
std::atomic<uint64_t> generations{0};
std::unique_ptr<GlyphCache>& slot() {
    static std::unique_ptr<GlyphCache> instance;
    return instance;
}
}  // namespace

GlyphCache* GlyphCache::getInstance() {
    if (!slot()) slot().reset(new GlyphCache());
    return slot().get();
}

void GlyphCache::destroyInstance() {
    slot().reset();
}

GlyphCache::GlyphCache()
    : m_searchPathsSerial(FileUtils::getInstance()->getSearchPathsSerial()),
      m_systemFontSerial(TextRenderer::getSystemFontSerial()),
      m_generation(++generations) {}

// Forgets only which atlas a name led to, because changed search paths or system fonts can lead it
// to another file. The atlases themselves stay, so pointers already handed out remain valid.
void GlyphCache::checkFontNames() {
    const uint64_t paths = FileUtils::getInstance()->getSearchPathsSerial();
    const uint64_t system = TextRenderer::getSystemFontSerial();
    if (paths == m_searchPathsSerial && system == m_systemFontSerial) return;
    m_searchPathsSerial = paths;
    m_systemFontSerial = system;
    m_byName.clear();
    m_generation = ++generations;
}

// Checks first, so a change of paths shows in the number returned by this very call.
uint64_t GlyphCache::getGeneration() {
    checkFontNames();
    return m_generation;
}

// Faces must be closed before their library, since FT_Done_FreeType frees any faces left and the
// atlas destructors would then close them a second time.
GlyphCache::~GlyphCache() {
    dropPages();
    m_atlases.clear();
    if (m_library) FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

FontAtlas::~FontAtlas() {
    if (m_face) FT_Done_Face(static_cast<FT_Face>(m_face));
}

size_t GlyphCache::getMemoryBytes() const {
    return m_pages.size() * kPageBytes;
}

FontAtlas* GlyphCache::atlasFor(const std::string& fontName, float fontSize) {
    // Written as a negated test so that NaN is refused too.
    if (!(fontSize > 0) || fontSize > 1024) return nullptr;
    // Sizes are kept in 1/64 pixel: 12.5 becomes 800. Whole numbers make exact map keys.
    const long size26 = std::lround(fontSize * 64);
    checkFontNames();
    auto named = m_byName.find(fontName);
    if (named != m_byName.end()) {
        auto sized = named->second.find(size26);
        if (sized != named->second.end()) return sized->second;
    }
    // A font that does not load is looked for again next time (its file may come).
    FontAtlas* atlas = atlasFor(TextRenderer::fontFileFor(fontName), size26, size26, fontName);
    // Only successes are remembered by name, so a failed name goes through fontFileFor() again on
    // the next call.
    if (atlas) m_byName[fontName][size26] = atlas;
    return atlas;
}

FontAtlas* GlyphCache::atlasAtScale(FontAtlas* design, float sx, float sy) {
    if (!design) return nullptr;
    const long w26 = std::lround(static_cast<double>(design->m_width26) * sx);
    const long h26 = std::lround(static_cast<double>(design->m_height26) * sy);
    if (w26 == design->m_width26 && h26 == design->m_height26) return design;
    // Far too large or too small to rasterise: the design size stands in.
    if (w26 <= 0 || h26 <= 0 || w26 > 1024 * 64 || h26 > 1024 * 64) return design;
    auto known = design->m_scaled.find({w26, h26});
    if (known != design->m_scaled.end()) return known->second;
    FontAtlas* scaled = atlasFor(design->m_path, w26, h26, design->m_path);
    if (!scaled) scaled = design;
    design->m_scaled.emplace(std::make_pair(w26, h26), scaled);
    return scaled;
}

FontAtlas* GlyphCache::atlasFor(const std::string& path, long w26, long h26,
                                const std::string& fontName) {
    auto key = std::make_tuple(path, w26, h26);
    auto it = m_atlases.find(key);
    if (it != m_atlases.end()) return it->second.get();
    if (!m_library) {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) return nullptr;
        m_library = lib;
    }
    FT_Face face = nullptr;
    // At 72 dpi a point equals a pixel, so w26 and h26 are 1/64 pixels. Fonts with bitmaps only
    // are refused, as they cannot be set to any size. The face may already be open when a later
    // test fails, which is why it is closed below.
    if (path.empty() ||
        FT_New_Face(static_cast<FT_Library>(m_library), path.c_str(), 0, &face) != 0 ||
        !FT_IS_SCALABLE(face) || FT_Set_Char_Size(face, w26, h26, 72, 72) != 0) {
        if (face) FT_Done_Face(face);
        static std::set<std::string> logged;
        if (logged.insert(path + "|" + fontName).second)
            __android_log_print(ANDROID_LOG_ERROR, "engine", "font: cannot load %s (%s)",
                                path.c_str(), fontName.c_str());
        // The null entry makes later calls with this path and size fail at once, without opening
        // the file again.
        m_atlases.emplace(key, nullptr);
        return nullptr;
    }
    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    atlas->m_face = face;
    atlas->m_path = path;
    atlas->m_width26 = w26;
    atlas->m_height26 = h26;
    // Adding 32 before the shift rounds to the nearest pixel: 1190 / 64 is 18.6 and gives 19.
    atlas->m_lineHeight = static_cast<int>((face->size->metrics.height + 32) >> 6);
    atlas->m_ascender = static_cast<int>((face->size->metrics.ascender + 32) >> 6);
    FontAtlas* raw = atlas.get();
    m_atlases.emplace(key, std::move(atlas));
    return raw;
}

// A character the font lacks has index 0 and gets the advance of the font's missing-glyph shape. A
// failed load is not stored and is tried again next time.
const Glyph* FontAtlas::glyph(uint32_t cp) {
    auto it = m_glyphs.find(cp);
    if (it != m_glyphs.end()) return &it->second;
    auto face = static_cast<FT_Face>(m_face);
    // Same load as measuring: hinted advances in whole pixels.
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, cp), FT_LOAD_DEFAULT) != 0) return nullptr;
    Glyph g;
    g.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    return &m_glyphs.emplace(cp, g).first->second;
}

// The ink entries must go with the page, or ink() would hand out regions that now hold other
// glyphs.
void GlyphCache::emptyPage(Page& page) {
    for (auto& [key, atlas] : m_atlases) {
        if (!atlas) continue;
        for (auto it = atlas->m_inks.begin(); it != atlas->m_inks.end();)
            it = it->second.page == page.texture ? atlas->m_inks.erase(it) : std::next(it);
    }
    page.penX = page.penY = page.rowHeight = 0;
}

void GlyphCache::dropPages() {
    for (auto& [key, atlas] : m_atlases)
        if (atlas) atlas->m_inks.clear();
    for (Page& p : m_pages) p.texture->release();
    m_pages.clear();
}

// Fills a page in rows from left to right, with a gap of one pixel after each glyph and each row.
// Null means that no page could be made.
GlyphCache::Page* GlyphCache::place(int w, int h, Renderer* renderer, int& x, int& y) {
    // Pages live on one renderer; another one starts afresh.
    if (renderer->getSerial() != m_pagesSerial) {
        dropPages();
        m_pagesSerial = renderer->getSerial();
    }
    // Also moves the pen. At penX 490 a glyph 30 wide needs 521, more than 512, so a new row
    // starts below the tallest glyph of this one; then the height is tested.
    auto fits = [&](Page& p) {
        if (p.penX + w + 1 > kPageSize) {
            p.penX = 0;
            p.penY += p.rowHeight + 1;
            p.rowHeight = 0;
        }
        return p.penY + h + 1 <= kPageSize;
    };
    // Only the last page takes new glyphs; the others are just drawn from until one is reused.
    Page* page = m_pages.empty() ? nullptr : &m_pages.back();
    if (!page || !fits(*page)) {
        page = nullptr;
        // The cap is soft: if the current frame draws from every page, a new one is added beyond
        // it.
        if (getMemoryBytes() + kPageBytes > m_cap) {
            // Reuse the page drawn longest ago, but none the frame under way draws from.
            Page* oldest = nullptr;
            for (Page& p : m_pages)
                if (p.lastUse < renderer->getFrameSerial() &&
                    (!oldest || p.lastUse < oldest->lastUse))
                    oldest = &p;
            if (oldest) {
                emptyPage(*oldest);
                // Transparent again, so that no old ink shows at the edges of new glyphs.
                std::vector<uint8_t> clear(kPageBytes, 255);
                for (size_t i = 3; i < clear.size(); i += 4) clear[i] = 0;
                oldest->texture->updateRegion(renderer, 0, 0, kPageSize, kPageSize, clear.data());
                // The newest page is the one that takes new glyphs.
                std::swap(*oldest, m_pages.back());
                page = &m_pages.back();
            }
        }
        if (!page) {
            auto* t = new Texture2D();
            if (!t->initBlank(kPageSize, kPageSize)) {
                delete t;
                return nullptr;
            }
            m_pages.push_back(Page{t, 0, 0, 0, 0});
            page = &m_pages.back();
        }
    }
    x = page->penX;
    y = page->penY;
    page->penX += w + 1;
    page->rowHeight = std::max(page->rowHeight, h);
    return page;
}

// Callers must treat both a null result and an entry without a page as nothing to draw; a space,
// for example, has no bitmap.
const GlyphInk* FontAtlas::ink(uint32_t cp, Renderer* renderer) {
    if (!renderer) return nullptr;
    GlyphCache* cache = GlyphCache::getInstance();
    // Must come before the lookup, as entries made for another renderer point to its textures.
    if (renderer->getSerial() != cache->m_pagesSerial) cache->dropPages();
    auto it = m_inks.find(cp);
    if (it != m_inks.end()) {
        if (!it->second.page) return nullptr;
        // Marking the use keeps place() from recycling this page while the current frame draws
        // from it.
        for (GlyphCache::Page& p : cache->m_pages)
            if (p.texture == it->second.page) p.lastUse = renderer->getFrameSerial();
        return &it->second;
    }
    auto face = static_cast<FT_Face>(m_face);
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, cp), FT_LOAD_DEFAULT) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return nullptr;
    ++cache->m_rasterised;
    const FT_Bitmap& bm = face->glyph->bitmap;
    const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    GlyphInk g;
    g.left = face->glyph->bitmap_left;
    g.top = face->glyph->bitmap_top;
    // Stored even without a page, so that blank or oversized glyphs are not rasterised on every
    // call.
    if (w <= 0 || h <= 0 || w + 2 > kPageSize || h + 2 > kPageSize ||
        bm.pixel_mode != FT_PIXEL_MODE_GRAY)
        return &m_inks.emplace(cp, g).first->second;  // nothing to draw
    int x = 0, y = 0;
    GlyphCache::Page* page = cache->place(w, h, renderer, x, y);
    if (!page) return nullptr;
    // White ink; the coverage is the alpha, the text colour comes from the vertices.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 255);
    for (int row = 0; row < h; ++row) {
        // Rows lie pitch bytes apart, which can differ from the width, so they are copied one by
        // one.
        const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
        for (int col = 0; col < w; ++col)
            rgba[(static_cast<size_t>(row) * w + col) * 4 + 3] = src[col];
    }
    // The entry is stored only after the upload succeeds; on failure the next call tries again in
    // a new spot.
    if (!page->texture->updateRegion(renderer, x, y, w, h, rgba.data())) return nullptr;
    page->lastUse = renderer->getFrameSerial();
    g.page = page->texture;
    g.region = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                    static_cast<float>(h));
    return &m_inks.emplace(cp, g).first->second;
}

}  // namespace engine
