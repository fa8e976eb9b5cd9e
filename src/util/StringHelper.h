#pragma once
// Pixel widths of texts as the engine draws them, and cutting texts to a width.
#include <string>
#include <vector>

namespace engine {
class Array;
namespace ui {
class Text;
}
}  // namespace engine

class StringHelper {
  public:
    // Width of the text drawn in that font at fontSize times the content scale factor; 0 for
    // empty text or when it cannot be drawn.
    static int getStringWidth_UTF8(const std::string& text, float fontSize,
                                   const std::string& fontName);
    static int getStringWidth_UTF16(const std::u16string& units, float fontSize,
                                    const std::string& fontName);
    // GBK text, measured after conversion to UTF-8.
    static int getStringWidth_GB2312(const std::string& gbk, float fontSize,
                                     const std::string& fontName);

    // The text up to its first invalid UTF-8 byte, as UTF-16.
    static std::u16string UTF8ToUTF16(const std::string& text);
    // UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
    static std::string UTF16ToUTF8(std::u16string_view units);

    // The text cut before the first character that takes the width past maxWidth, with the
    // suffix appended; the text unchanged when it fits.
    static std::string strWidthFix_UTF8(const std::string& text, int maxWidth,
                                        const std::string& suffix, float fontSize,
                                        const std::string& fontName);
    // The text cut to n Chinese characters of the label's font, with "...".
    static std::string clipStringByHanziNumber(const std::string& text, engine::ui::Text* label,
                                               int n);
    // Engine array of engine strings: the parts before each delimiter that has text before it;
    // a delimiter at the start of the rest ends the cutting and the rest (delimiter included)
    // is the last part.
    static engine::Array* split(const std::string& text, const std::string& delimiter);
};
