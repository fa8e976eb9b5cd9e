#pragma once
// Lines of text laid out with a font atlas: whole-pixel advances (as measuring sums them),
// wrapped to a width at spaces or between CJK characters. Internal to the engine.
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
// Glyphs of one line from the pen at (x, baseline), node space: rasterised at the size they
// show on the target, each bitmap on whole target pixels when the transform is not turned.
void drawGlyphs(Renderer* renderer, const AffineTransform& t, FontAtlas* atlas,
                const std::vector<Placed>& glyphs, float x, float baseline, const Color4B& color);
// The lines inside box (node space, y up) with the alignments.
void draw(Renderer* renderer, const AffineTransform& t, const Laid& laid, const Rect& box,
          TextHAlignment h, TextVAlignment v, const Color4B& color);

}  // namespace text
}  // namespace engine
