/*
 * Breaks text into lines of positioned glyphs and draws them. layout fills a Laid with pen
 * positions in whole pixels, CachedLayout keeps the last result, and draw aligns the lines in a
 * box and passes each to drawGlyphs. Positions come from the atlas of the nominal font size, while
 * the bitmaps come from an atlas matching the scale on the target, so zoomed text keeps its line
 * breaks.
 */
#include "TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/Renderer.h"
#include "engine/Utf8.h"

namespace engine::text {

namespace {

bool isCJK(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

void trimTrailingSpaces(Line& line) {
    while (!line.glyphs.empty() && line.glyphs.back().codePoint == ' ') line.glyphs.pop_back();
    // The width is taken from the last glyph left, so that alignment ignores the removed spaces: x
    // 20 and an advance of 8 give 28.
    line.width = line.glyphs.empty() ? 0 : line.glyphs.back().x + line.glyphs.back().glyph->advance;
}

}  // namespace

int Laid::width() const {
    int w = 0;
    for (const Line& l : lines) w = std::max(w, l.width);
    return w;
}

void layout(const std::string& s, FontAtlas* atlas, float maxWidth, Laid& out) {
    out = Laid();
    if (!atlas) return;
    out.atlas = atlas;
    out.lineHeight = atlas->getLineHeight();
    out.ascender = atlas->getAscender();
    out.lines.emplace_back();
    // The small addition absorbs float error, so a width of 99.9995 still counts as 100 pixels and
    // not 99.
    const int limit = maxWidth > 0 ? static_cast<int>(std::floor(maxWidth + 0.001f)) : 0;
    uint32_t prev = 0;
    for (size_t i = 0; i < s.size();) {
        const uint32_t c = decodeUtf8(s, i);
        if (c == '\n') {
            out.lines.emplace_back();
            prev = 0;
            continue;
        }
        if (c < 0x20 || c == 0x7F) continue;
        const Glyph* g = atlas->glyph(c);
        if (!g) continue;
        Line* line = &out.lines.back();
        // A space never causes a break; it may hang over the limit and is trimmed if the line
        // breaks later. A glyph wider than the limit is still placed when its line is empty, so
        // each line gets at least one.
        if (limit > 0 && !line->glyphs.empty() && line->width + g->advance > limit && c != ' ') {
            // Break at the last space or CJK boundary of the line, else before this character.
            size_t cut = line->glyphs.size();
            // When c or the character before it is a boundary, the break falls right before c and
            // no search is needed.
            if (!isCJK(c) && prev != ' ' && !isCJK(prev)) {
                // Glyphs from k on move down. If "ab cd" is placed and "e" overflows, k = 4 sees
                // "c" and "d", then k = 3 sees the space before "c": "cd" moves to the next line
                // and "ab" stays after trimming. With no boundary found the word is split before
                // c.
                for (size_t k = line->glyphs.size(); k-- > 1;) {
                    const uint32_t a = line->glyphs[k - 1].codePoint, b = line->glyphs[k].codePoint;
                    if (a == ' ' || isCJK(a) || isCJK(b)) {
                        cut = k;
                        break;
                    }
                }
            }
            Line next;
            for (size_t k = cut; k < line->glyphs.size(); ++k) {
                Placed p = line->glyphs[k];
                // Moved glyphs are placed again from the left edge of their new line.
                p.x = next.width;
                next.width += p.glyph->advance;
                next.glyphs.push_back(p);
            }
            line->glyphs.resize(cut);
            trimTrailingSpaces(*line);
            out.lines.push_back(std::move(next));
            // Fetched again, since c now belongs to the new line and push_back may have moved the
            // old ones.
            line = &out.lines.back();
        }
        line->glyphs.push_back({c, g, line->width});
        line->width += g->advance;
        prev = c;
    }
}

const Laid& CachedLayout::get(const std::string& text, const std::string& fontName, float fontSize,
                              float maxWidth) {
    // Read before atlasFor: should that call move the generation on, the stored value is out of
    // date and the next call lays out again.
    const uint64_t generation = GlyphCache::getInstance()->getGeneration();
    if (generation == m_generation && (m_laid.atlas || text.empty()) && fontSize == m_fontSize &&
        maxWidth == m_maxWidth && text == m_text && fontName == m_fontName)
        return m_laid;
    layout(text, GlyphCache::getInstance()->atlasFor(fontName, fontSize), maxWidth, m_laid);
    m_text = text;
    m_fontName = fontName;
    m_fontSize = fontSize;
    m_maxWidth = maxWidth;
    m_generation = generation;
    return m_laid;
}

void drawGlyphs(Renderer* renderer, const AffineTransform& t, FontAtlas* atlas,
                const std::vector<Placed>& glyphs, float x, float baseline, const Color4B& color) {
    if (!renderer || !atlas || glyphs.empty()) return;
    // The lengths of the transformed axes give the scale even when turned: a = 0 and b = 2 still
    // make sx 2.
    const float sx = std::hypot(t.a, t.b), sy = std::hypot(t.c, t.d);
    // A collapsed axis shows nothing and would divide by zero below; the negated form also stops a
    // NaN.
    if (!(sx > 0) || !(sy > 0)) return;
    // At scale 2 the device bitmap of a glyph is about twice as large, so kx is 0.5 and 24 pixels
    // span 12 node units. When the same atlas comes back, its pixels are used as node units
    // directly.
    FontAtlas* device = GlyphCache::getInstance()->atlasAtScale(atlas, sx, sy);
    // Scale of the bitmaps' pixels to node units.
    const float kx = device == atlas ? 1 : 1 / sx, ky = device == atlas ? 1 : 1 / sy;
    const bool upright = t.b == 0 && t.c == 0 && t.a > 0;
    const AffineTransform back = upright ? t.inverse() : AffineTransform();
    for (const Placed& p : glyphs) {
        const GlyphInk* g = device->ink(p.codePoint, renderer);
        // A glyph without a page draws nothing, but its advance is already part of the x of the
        // glyphs after it.
        if (!g || !g->page) continue;
        const float w = g->region.size.width, h = g->region.size.height;
        // g->top is the height of the bitmap's upper edge above the baseline, so the lower edge is
        // at top - h: 10 and 13 put it 3 below.
        Rect quad(x + p.x + g->left * kx, baseline + (g->top - h) * ky, w * kx, h * ky);
        if (upright && device != atlas) {
            // The pen on a whole target pixel: the bitmap is copied, not resampled.
            Vec2 pen = t.apply(Vec2(x + p.x, baseline));
            pen = Vec2(std::round(pen.x), std::round(pen.y));
            // Target y grows downwards, so the upper edge is pen.y - g->top. Back in node space y
            // grows upwards, and the lower corner gives the quad's origin.
            const Vec2 topLeft = back.apply(Vec2(pen.x + g->left, pen.y - g->top));
            const Vec2 bottomRight = back.apply(Vec2(pen.x + g->left + w, pen.y - g->top + h));
            quad = Rect(topLeft.x, bottomRight.y, bottomRight.x - topLeft.x,
                        topLeft.y - bottomRight.y);
        }
        renderer->drawQuad(g->page, g->region, false, quad, t, color);
    }
}

void draw(Renderer* renderer, const AffineTransform& t, const Laid& laid, const Rect& box,
          TextHAlignment h, TextVAlignment v, const Color4B& color) {
    if (!renderer || color.a == 0) return;
    const float total = static_cast<float>(laid.height());
    float top = box.getMaxY();
    // A box from y 0 to 100 with 40 of text puts the top at 70, leaving 30 above and below.
    if (v == TextVAlignment::CENTER)
        top = box.getMinY() + std::floor((box.size.height + total) / 2);
    if (v == TextVAlignment::BOTTOM) top = box.getMinY() + total;
    for (size_t i = 0; i < laid.lines.size(); ++i) {
        const Line& line = laid.lines[i];
        float x = box.getMinX();
        if (h == TextHAlignment::CENTER) x += std::floor((box.size.width - line.width) / 2);
        if (h == TextHAlignment::RIGHT) x += box.size.width - line.width;
        // Each line lies one line height lower. With top 70, line height 20 and ascender 16 the
        // baselines are 54 and 34.
        const float baseline =
            top - static_cast<float>(i) * laid.lineHeight - static_cast<float>(laid.ascender);
        drawGlyphs(renderer, t, laid.atlas, line.glyphs, x, baseline, color);
    }
}

}  // namespace engine::text
