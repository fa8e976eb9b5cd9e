/*
 * Measures texts in pixels and shortens them to fit a width. The UTF-16 and GBK variants convert
 * to UTF-8 and end in getStringWidth_UTF8, the one place that asks the engine. Cutting goes
 * through UTF-16 units, so that a cut does not split a surrogate pair, and back to UTF-8 for the
 * result.
 */
#include "util/StringHelper.h"

#include <utf8.h>

#include <cstdint>
#include <iterator>

#include "engine/Array.h"
#include "engine/Director.h"
#include "engine/String.h"
#include "engine/TextRenderer.h"
#include "engine/ui/Widget.h"
#include "util/GB2312ToUTF_8.h"

namespace {

bool isHighSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLowSurrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Units of the character at i (2 for a surrogate pair).
size_t charUnits(const std::u16string& units, size_t i) {
    return isHighSurrogate(units[i]) && i + 1 < units.size() ? 2 : 1;
}

}  // namespace

int StringHelper::getStringWidth_UTF8(const std::string& text, float fontSize,
                                      const std::string& fontName) {
    if (text.empty()) return 0;
    float scale = engine::Director::getInstance()->getContentScaleFactor();
    engine::Size size;
    if (!engine::TextRenderer::measure(text, fontName, fontSize * scale, &size)) return 0;
    // A fraction is cut off: 41.9 pixels count as 41.
    return static_cast<int>(size.width);
}

int StringHelper::getStringWidth_UTF16(const std::u16string& units, float fontSize,
                                       const std::string& fontName) {
    return getStringWidth_UTF8(UTF16ToUTF8(units), fontSize, fontName);
}

int StringHelper::getStringWidth_GB2312(const std::string& gbk, float fontSize,
                                        const std::string& fontName) {
    return getStringWidth_UTF8(GBK_HELPER::GB2312ToUTF_8(gbk.data(), gbk.size()), fontSize,
                               fontName);
}

std::u16string StringHelper::UTF8ToUTF16(const std::string& text) {
    std::u16string out;
    // utf8to16 throws on malformed input, so it is given just the valid prefix.
    auto end = utf8::find_invalid(text.begin(), text.end());
    utf8::utf8to16(text.begin(), end, std::back_inserter(out));
    return out;
}

std::string StringHelper::UTF16ToUTF8(std::u16string_view units) {
    std::string out;
    auto sink = std::back_inserter(out);
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t c = units[i];
        if (isHighSurrogate(units[i]) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
            // Each half carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // extra step of i skips the low half.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (isHighSurrogate(units[i]) || isLowSurrogate(units[i])) {
            // utf8::append throws on surrogate values, so an unpaired one is replaced first.
            c = 0xFFFD;
        }
        utf8::append(c, sink);
    }
    return out;
}

std::string StringHelper::strWidthFix_UTF8(const std::string& text, int maxWidth,
                                           const std::string& suffix, float fontSize,
                                           const std::string& fontName) {
    std::u16string units = UTF8ToUTF16(text);
    // Even a text that fits makes the round trip, so bytes from the first invalid one on are
    // dropped.
    if (units.empty() || getStringWidth_UTF8(text, fontSize, fontName) <= maxWidth)
        return UTF16ToUTF8(units);
    // Adds up characters measured one by one. With maxWidth 50 and characters 20 wide the sums are
    // 20, 40 and 60, so two are kept. The suffix is not counted in maxWidth, and if the first
    // character is already too wide the suffix stands alone.
    int sum = 0;
    size_t kept = 0;
    while (kept < units.size()) {
        size_t n = charUnits(units, kept);
        sum += getStringWidth_UTF16(units.substr(kept, n), fontSize, fontName);
        if (sum > maxWidth) break;
        kept += n;
    }
    return UTF16ToUTF8(std::u16string_view(units).substr(0, kept)) + suffix;
}

std::string StringHelper::clipStringByHanziNumber(const std::string& text, engine::ui::Text* label,
                                                  int n) {
    if (!label) return text;
    float size = label->getFontSize();
    const std::string& font = label->getFontName();
    // A Chinese character is taken to be as wide as the font size: size 24 and n 5 give 120.
    int limit = static_cast<int>(size * static_cast<float>(n));
    if (getStringWidth_UTF8(text, size, font) <= limit) return text;
    return strWidthFix_UTF8(text, limit, "...", size, font);
}

engine::Array* StringHelper::split(const std::string& text, const std::string& delimiter) {
    engine::Array* parts = engine::Array::createWithCapacity(10);
    std::string rest = text;
    size_t pos;
    // With "," as delimiter, "a,b,,c" gives "a", "b" and then ",c", because the rest now starts
    // with the delimiter. A trailing delimiter adds no empty part, and an empty delimiter leaves
    // the text as one part.
    while (!delimiter.empty() && (pos = rest.find(delimiter)) != std::string::npos && pos > 0) {
        parts->addObject(engine::String::create(rest.substr(0, pos)));
        rest.erase(0, pos + delimiter.size());
    }
    if (!rest.empty()) parts->addObject(engine::String::create(rest));
    return parts;
}
