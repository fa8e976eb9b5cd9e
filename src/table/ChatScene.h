#pragma once
// The chat panel of the online tables. For now: its emoticon lookups, which the chat-line
// layout shares (the table itself lives in util/ChatFaceTable).
#include <string_view>

#include "frame/BaseScene.h"
#include "util/ChatFaceTable.h"

class ChatScene : public BaseScene {
  public:
    static constexpr const char* const (&FACE_TABLE)[ChatFaceTable::FACE_COUNT] =
        ChatFaceTable::FACE_TABLE;
    static constexpr const char* const (&FACE_Image)[ChatFaceTable::FACE_COUNT] =
        ChatFaceTable::FACE_Image;
    static constexpr const int (&FACE_tag)[ChatFaceTable::FACE_COUNT] = ChatFaceTable::FACE_tag;

    static int getFaceCount() { return ChatFaceTable::FACE_COUNT; }
    static int getFaceID(std::string_view text);
    static const char* getFaceImage(std::string_view code);
    static const char* getFaceStringByTag(int tag);
};
