#pragma once
// The chat panel of the online tables. For now: its emoticon lookups, which the chat-line
// layout shares (the table itself lives in util/ChatFaceTable), and the opening and closing
// that the tables call, which open nothing yet.
#include <string>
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

    // Opens the panel over parent (closing one of the same parent), with preset in its text
    // field; true when a panel was made. Makes none yet.
    static bool showChatPanel(engine::Node* parent, const std::string& preset);
    // Closes the panel of parent; true when there was one.
    static bool hideChatPanel(engine::Node* parent);
};
