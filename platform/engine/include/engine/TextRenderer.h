#pragma once
// The engine's text renderer, headless: lays UTF-8 text out with FreeType and reports the size
// it would draw. System font names all resolve to one CJK system font, as on the device.
#include <cstdint>
#include <string>

#include "engine/Types.h"

namespace engine {

class TextRenderer {
  public:
    // Size of the text drawn left-aligned, without size limit, at fontSize pixels: the widest
    // line's advance sum and the line height times the number of lines. False (and a zero
    // size) for empty text, a non-positive size, or a font that cannot be loaded. Bytes that
    // are no valid UTF-8 are drawn as U+FFFD, one per byte.
    static bool measure(const std::string& text, const std::string& fontName, float fontSize,
                        Size* size);

    // Whether the font has its own glyph for the code point.
    static bool hasGlyph(const std::string& fontName, uint32_t codePoint);

    // The font file a font name stands for: a name ending in .ttf, .ttc or .otf is a file
    // found through FileUtils; every other name is a system font.
    static std::string fontFileFor(const std::string& fontName);

    // The file behind the system font names (default: the WenQuanYi Micro Hei of Debian).
    static void setSystemFontFile(const std::string& path);
    static const std::string& getSystemFontFile();
    // Changes whenever the system font file is set.
    static uint64_t getSystemFontSerial();
    // Drops the loaded faces (tests switching font files).
    static void purgeCache();
};

}  // namespace engine
