#include "util/ChatStringAnalyze.h"

#include <cstring>

#include "engine/ui/RichText.h"
#include "util/ChatFaceTable.h"
#include "util/StringHelper.h"

std::vector<std::string> ChatStringAnalyze::stringDisplay;
bool ChatStringAnalyze::skipEmo = false;
int ChatStringAnalyze::faceSpriteWidth = 0;

namespace {

constexpr const char* kMeasureFont = "Microsoft YaHei";
constexpr const char* kRichTextFont = "微软雅黑";
constexpr int kRichTextSize = 28;

size_t charUnits(const std::u16string& units, size_t i) {
    return units[i] >= 0xD800 && units[i] <= 0xDBFF && i + 1 < units.size() ? 2 : 1;
}

int codeLength(int faceId) {
    return static_cast<int>(std::strlen(ChatFaceTable::FACE_TABLE[faceId]));
}

int charWidth(const std::u16string& units, size_t i, size_t n, int fontSize,
              const std::string& fontName) {
    return StringHelper::getStringWidth_UTF16(units.substr(i, n), static_cast<float>(fontSize),
                                              fontName);
}

}  // namespace

std::vector<std::string>& ChatStringAnalyze::ChatStringAnalyzeMsg(const std::string& msg,
                                                                  int fontSize, int lineWidth,
                                                                  bool skip) {
    skipEmo = skip;
    faceSpriteWidth = skip ? 0 : FACE_WIDTH;
    stringDisplay.clear();
    splitTalkUTF8Msg(msg, fontSize, lineWidth);
    return stringDisplay;
}

void ChatStringAnalyze::splitTalkUTF8Msg(const std::string& msg, int fontSize, int lineWidth) {
    // Text after the first invalid UTF-8 byte is dropped, so the walk never leaves the text.
    // A message with nothing to show (empty, or invalid from its first byte) makes no line.
    std::u16string units = StringHelper::UTF8ToUTF16(msg);
    if (units.empty()) return;
    const std::u16string_view all(units);
    auto emit = [&](size_t from, size_t to) {
        stringDisplay.push_back(StringHelper::UTF16ToUTF8(all.substr(from, to - from)));
    };
    const int margin =
        StringHelper::getStringWidth_UTF8("啊", static_cast<float>(fontSize), kMeasureFont);
    size_t a = 0, b = 0;
    int sum = 0;
    bool codesAllowed = true;
    while (a < units.size()) {
        char16_t u = units[a];
        if (u == u'\n' || (u == u'\r' && a + 1 < units.size() && units[a + 1] == u'\n')) {
            if (a != b) emit(b, a);
            a += u == u'\r' ? 2 : 1;
            sum = 0;
            b = a;
            continue;
        }
        if (u == u'/' && codesAllowed) {
            int face = ChatFaceTable::getFaceID(all.substr(a));
            if (face < 0) {
                codesAllowed = false;
                continue;
            }
            sum += faceSpriteWidth;
            // An emoticon wider than the whole line still takes a line of its own.
            if (sum > lineWidth && a != b) {
                emit(b, a);
                sum = 0;
                b = a;
            } else {
                a += static_cast<size_t>(codeLength(face));
            }
            continue;
        }
        size_t n = charUnits(units, a);
        sum += charWidth(units, a, n, fontSize, kMeasureFont);
        a += n;
        codesAllowed = true;
        if (sum > lineWidth - margin) {
            emit(b, a);
            sum = 0;
            b = a;
        }
    }
    emit(b, units.size());
}

void ChatStringAnalyze::showStringLine(engine::ui::RichText* richText, const std::string& line,
                                       const engine::Color3B& colour) {
    if (!richText) return;
    richText->removeAllElements();
    size_t b = 0, scan = 0;
    while (true) {
        size_t slash = line.find('/', scan);
        if (slash == std::string::npos) {
            addRichTextText(richText, line.substr(b), colour);
            return;
        }
        int face = ChatFaceTable::getFaceID(std::string_view(line).substr(slash));
        const char* image =
            face < 0 ? nullptr : ChatFaceTable::getFaceImage(ChatFaceTable::FACE_TABLE[face]);
        if (!image) {
            scan = slash + 1;
            continue;
        }
        addRichTextText(richText, line.substr(b, slash - b), colour);
        if (!skipEmo) addRichTextImage(richText, image, engine::Color3B(255, 255, 255));
        b = scan = slash + static_cast<size_t>(codeLength(face));
    }
}

int ChatStringAnalyze::getUTF8StringWidth(const std::string& text, int fontSize,
                                          const std::string& fontName) {
    std::u16string units = StringHelper::UTF8ToUTF16(text);
    const std::u16string_view all(units);
    int sum = 0;
    size_t a = 0;
    while (a < units.size()) {
        if (units[a] == u'/') {
            int face = ChatFaceTable::getFaceID(all.substr(a));
            if (face >= 0) {
                sum += faceSpriteWidth;
                a += static_cast<size_t>(codeLength(face));
                continue;
            }
        }
        size_t n = charUnits(units, a);
        sum += charWidth(units, a, n, fontSize, fontName);
        a += n;
    }
    return sum;
}

bool ChatStringAnalyze::isFaceInString(const std::string& text) {
    std::u16string units = StringHelper::UTF8ToUTF16(text);
    const std::u16string_view all(units);
    for (size_t a = 0; a < units.size(); a += charUnits(units, a)) {
        if (units[a] == u'/' && ChatFaceTable::getFaceID(all.substr(a)) >= 0) return true;
    }
    return false;
}

void ChatStringAnalyze::addRichTextText(engine::ui::RichText* richText, const std::string& text,
                                        const engine::Color3B& colour) {
    if (!richText || text.empty()) return;
    richText->pushBackElement(engine::ui::RichElementText::create(
        0, colour, 255, text, kRichTextFont, static_cast<float>(kRichTextSize)));
}

void ChatStringAnalyze::addRichTextImage(engine::ui::RichText* richText, const char* image,
                                         const engine::Color3B& colour) {
    if (!richText || !image) return;
    richText->pushBackElement(engine::ui::RichElementImage::create(
        0, colour, 255, image, engine::ui::TextureResType::PLIST));
}
