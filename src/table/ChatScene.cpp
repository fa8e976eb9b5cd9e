#include "table/ChatScene.h"

int ChatScene::getFaceID(std::string_view text) {
    return ChatFaceTable::getFaceID(text);
}

const char* ChatScene::getFaceImage(std::string_view code) {
    return ChatFaceTable::getFaceImage(code);
}

const char* ChatScene::getFaceStringByTag(int tag) {
    return ChatFaceTable::getFaceStringByTag(tag);
}

bool ChatScene::showChatPanel(engine::Node*, const std::string&) {
    return false;
}

bool ChatScene::hideChatPanel(engine::Node*) {
    return false;
}
