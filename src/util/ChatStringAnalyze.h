#pragma once
// Chat-line layout: a chat text with emoticon codes cut into display lines of a pixel width,
// and one line put into a rich-text widget as text runs and emoticon pictures.
#include <string>
#include <vector>

#include "engine/Types.h"

namespace engine::ui {
class RichText;
}

class ChatStringAnalyze {
  public:
    // Width of one emoticon picture.
    static constexpr int FACE_WIDTH = 46;

    // Lays msg out in lines of lineWidth pixels; the lines stay valid until the next call.
    static std::vector<std::string>& ChatStringAnalyzeMsg(const std::string& msg, int fontSize,
                                                          int lineWidth, bool skipEmo);
    // Appends the display lines of msg to the current layout.
    static void splitTalkUTF8Msg(const std::string& msg, int fontSize, int lineWidth);
    // Fills the widget with one display line.
    static void showStringLine(engine::ui::RichText* richText, const std::string& line,
                               const engine::Color3B& colour);
    // Emoticon codes count faceSpriteWidth, other characters their own width.
    static int getUTF8StringWidth(const std::string& text, int fontSize,
                                  const std::string& fontName);
    static bool isFaceInString(const std::string& text);
    static void addRichTextText(engine::ui::RichText* richText, const std::string& text,
                                const engine::Color3B& colour);
    static void addRichTextImage(engine::ui::RichText* richText, const char* image,
                                 const engine::Color3B& colour);

    static std::vector<std::string> stringDisplay;
    static bool skipEmo;
    static int faceSpriteWidth;
};
