// Chat texts come from other players: laying them out must end, stay inside the text and
// lose nothing but line breaks (and whatever follows the first invalid UTF-8 byte).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/Ref.h"
#include "engine/ui/RichText.h"
#include "util/ChatStringAnalyze.h"
#include "util/StringHelper.h"

// Splits one chat message into lines and checks them against the text rebuilt separately. The
// first input byte gives the width and the skipEmo flag, the rest is the message. The joined lines
// must equal the message without its line breaks, compared in UTF-16; the display and measuring
// helpers then run on the same text with their results unchecked.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 600) return 0;
    // Runs from -20 to 615 in steps of 5, so zero and negative widths are tried too.
    const int lineWidth = static_cast<int>(data[0] & 0x7F) * 5 - 20;
    const bool skipEmo = (data[0] & 0x80) != 0;
    const std::string msg(reinterpret_cast<const char*>(data + 1), size - 1);

    auto& lines = ChatStringAnalyze::ChatStringAnalyzeMsg(msg, 24, lineWidth, skipEmo);

    std::u16string units = StringHelper::UTF8ToUTF16(msg);
    std::u16string expected;
    for (size_t i = 0; i < units.size(); ++i) {
        if (units[i] == u'\n') continue;
        // A carriage return is dropped only before a line feed: "a\r\nb" becomes "ab", but "a\rb"
        // keeps it.
        if (units[i] == u'\r' && i + 1 < units.size() && units[i + 1] == u'\n') continue;
        expected += units[i];
    }
    std::u16string joined;
    for (const auto& line : lines) joined += StringHelper::UTF8ToUTF16(line);
    if (joined != expected) std::abort();
    // Three units may give four lines at most, and an empty message none.
    if (lines.size() > units.size() + 1 || (units.empty() && !lines.empty())) std::abort();

    engine::ui::RichText* rt = engine::ui::RichText::create();
    for (const auto& line : lines) ChatStringAnalyze::showStringLine(rt, line, engine::Color3B());
    ChatStringAnalyze::showStringLine(rt, msg, engine::Color3B());
    ChatStringAnalyze::getUTF8StringWidth(msg, 24, "Microsoft YaHei");
    ChatStringAnalyze::isFaceInString(msg);
    StringHelper::strWidthFix_UTF8(msg, lineWidth, "...", 24, "Microsoft YaHei");
    engine::AutoreleasePool::getInstance()->clear();
    return 0;
}
