#pragma once
// Pictures that the result and share panels have alike: the round head of a player (the
// picture downloaded earlier for the head address, the writable "file" folder + the MD5 text
// of the address, when it is there and loads, else the default head) and the share
// background stretched over the visible area.
#include <string>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace PanelPictures {
// The cached picture of a head address, or "defaultHead.png".
std::string headPathFor(const std::string& headUrl);
// The round head (Utils::getHeadSprite) of that picture; when that cannot be made, the default
// head under "head_mask.png". Null only when no picture loads at all.
engine::Sprite* roundHead(const std::string& headUrl);
// "chess_gameover_common/resultBg.jpg" centred on the visible area, stretched to fill it, at
// z-order 0 of the node.
void addShareBackground(engine::Node* node);
}  // namespace PanelPictures
