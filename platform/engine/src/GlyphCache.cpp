#include "engine/GlyphCache.h"

#include <android/log.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/TextRenderer.h"
#include "engine/Texture2D.h"

namespace engine {

namespace {
constexpr int kPageSize = 512;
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

GlyphCache::~GlyphCache() {
    m_atlases.clear();
    if (m_library) FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

FontAtlas::~FontAtlas() {
    for (Texture2D* p : m_pages) p->release();
    if (m_face) FT_Done_Face(static_cast<FT_Face>(m_face));
}

FontAtlas* GlyphCache::atlasFor(const std::string& fontName, float fontSize) {
    if (!(fontSize > 0) || fontSize > 1024) return nullptr;
    const std::string path = TextRenderer::fontFileFor(fontName);
    const long size26 = std::lround(fontSize * 64);
    auto key = std::make_pair(path, size26);
    auto it = m_atlases.find(key);
    if (it != m_atlases.end()) return it->second.get();
    if (!m_library) {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) return nullptr;
        m_library = lib;
    }
    FT_Face face = nullptr;
    if (path.empty() ||
        FT_New_Face(static_cast<FT_Library>(m_library), path.c_str(), 0, &face) != 0 ||
        !FT_IS_SCALABLE(face) || FT_Set_Char_Size(face, 0, size26, 72, 72) != 0) {
        if (face) FT_Done_Face(face);
        static std::set<std::string> logged;
        if (logged.insert(path + "|" + fontName).second)
            __android_log_print(ANDROID_LOG_ERROR, "engine", "font: cannot load %s (%s)",
                                path.c_str(), fontName.c_str());
        m_atlases.emplace(key, nullptr);
        return nullptr;
    }
    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    atlas->m_face = face;
    atlas->m_lineHeight = static_cast<int>((face->size->metrics.height + 32) >> 6);
    atlas->m_ascender = static_cast<int>((face->size->metrics.ascender + 32) >> 6);
    FontAtlas* raw = atlas.get();
    m_atlases.emplace(key, std::move(atlas));
    return raw;
}

bool FontAtlas::addPage() {
    PixelData p;
    p.width = p.height = kPageSize;
    // White ink; the coverage is the alpha, the text colour comes from the vertices.
    p.rgba.assign(static_cast<size_t>(kPageSize) * kPageSize * 4, 0);
    for (size_t i = 0; i < p.rgba.size(); i += 4) p.rgba[i] = p.rgba[i + 1] = p.rgba[i + 2] = 255;
    Texture2D* t = new Texture2D();
    if (!t->initWithPixels(std::move(p))) {
        delete t;
        return false;
    }
    m_pages.push_back(t);
    m_penX = m_penY = m_rowHeight = 0;
    return true;
}

const Glyph* FontAtlas::glyph(uint32_t cp) {
    auto it = m_glyphs.find(cp);
    if (it != m_glyphs.end()) return &it->second;
    auto face = static_cast<FT_Face>(m_face);
    FT_UInt index = FT_Get_Char_Index(face, cp);
    // Same load as measuring (hinted advances in whole pixels), then rendered.
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) return nullptr;
    Glyph g;
    g.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return nullptr;
    ++GlyphCache::getInstance()->m_rasterised;
    const FT_Bitmap& bm = face->glyph->bitmap;
    const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    g.left = face->glyph->bitmap_left;
    g.top = face->glyph->bitmap_top;
    if (w > 0 && h > 0 && w + 2 <= kPageSize && h + 2 <= kPageSize &&
        bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
        if (m_pages.empty() && !addPage()) return nullptr;
        if (m_penX + w + 1 > kPageSize) {
            m_penX = 0;
            m_penY += m_rowHeight + 1;
            m_rowHeight = 0;
        }
        if (m_penY + h + 1 > kPageSize) {
            if (!addPage()) return nullptr;
        }
        Texture2D* page = m_pages.back();
        PixelData& px = page->editPixels();
        for (int y = 0; y < h; ++y) {
            const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
            uint8_t* dst = &px.rgba[(static_cast<size_t>(m_penY + y) * kPageSize + m_penX) * 4];
            for (int x = 0; x < w; ++x) dst[x * 4 + 3] = src[x];
        }
        g.page = page;
        g.region = Rect(static_cast<float>(m_penX), static_cast<float>(m_penY),
                        static_cast<float>(w), static_cast<float>(h));
        m_penX += w + 1;
        m_rowHeight = std::max(m_rowHeight, h);
    }
    return &m_glyphs.emplace(cp, g).first->second;
}

}  // namespace engine
