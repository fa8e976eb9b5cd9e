#pragma once
// Lines of text laid out with a font atlas: whole-pixel advances (as measuring sums them),
// wrapped to a width at spaces or between CJK characters. Internal to the engine.
#include <memory>
#include <string>
#include <vector>

#include "engine/GlyphCache.h"
#include "engine/Label.h"

namespace engine {

class Renderer;

namespace text {

struct Placed {
    uint32_t codePoint;
    const Glyph* glyph;
    int x;  // pen position in the line
};

struct Line {
    std::vector<Placed> glyphs;
    int width = 0;
};

struct Laid {
    FontAtlas* atlas = nullptr;
    std::vector<Line> lines;
    int lineHeight = 0;
    int ascender = 0;
    int width() const;
    int height() const { return lineHeight * static_cast<int>(lines.size()); }
};

// maxWidth <= 0: no wrapping.
void layout(const std::string& text, FontAtlas* atlas, float maxWidth, Laid& out);

// A widget's text laid out once and kept: laid out again only when the text, font, size or
// width differ from the last time, or the glyph cache's generation moved on (the glyphs the
// layout points to may be gone). A font that did not load is looked for on every call.
class CachedLayout {
  public:
    const Laid& get(const std::string& text, const std::string& fontName, float fontSize,
                    float maxWidth);

  private:
    Laid m_laid;
    std::string m_text, m_fontName;
    float m_fontSize = 0, m_maxWidth = 0;
    uint64_t m_generation = 0;  // 0: nothing laid out yet
};

// A widget's cache, made on first use (widgets hold it by pointer: this header is internal).
inline CachedLayout& cached(std::unique_ptr<CachedLayout>& slot) {
    if (!slot) slot = std::make_unique<CachedLayout>();
    return *slot;
}
// Glyphs of one line from the pen at (x, baseline), node space: rasterised at the size they
// show on the target, each bitmap on whole target pixels when the transform is not turned.
void drawGlyphs(Renderer* renderer, const AffineTransform& t, FontAtlas* atlas,
                const std::vector<Placed>& glyphs, float x, float baseline, const Color4B& color);
// The lines inside box (node space, y up) with the alignments.
void draw(Renderer* renderer, const AffineTransform& t, const Laid& laid, const Rect& box,
          TextHAlignment h, TextVAlignment v, const Color4B& color);

}  // namespace text
}  // namespace engine
