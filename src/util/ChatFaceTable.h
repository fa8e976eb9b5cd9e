#pragma once
// The emoticon codes of chat texts ("/" and a few lower-case letters) and their pictures.
// Table chat and the chat-line layout share this table.
#include <string_view>

struct ChatFaceTable {
    static constexpr int FACE_COUNT = 54;
    static const char* const FACE_TABLE[FACE_COUNT];
    // Frame names of the pictures, "xitong_01.png" to "xitong_54.png".
    static const char* const FACE_Image[FACE_COUNT];
    // Tags of the emoticon widgets of the chat panel.
    static const int FACE_tag[FACE_COUNT];

    // Index of the first code, in table order, that text begins with; -1 when none.
    static int getFaceID(std::string_view text);
    static int getFaceID(std::u16string_view text);
    // Picture of the code that equals code exactly; null when none.
    static const char* getFaceImage(std::string_view code);
    // Code of the widget tag; null when none.
    static const char* getFaceStringByTag(int tag);
};
