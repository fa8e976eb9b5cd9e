/*
 * Finds the picture for a player's head and lays a backdrop under a panel. Nothing is downloaded
 * here: roundHead shows what headPathFor finds on disk, so a head that has not been fetched yet
 * appears as the default one.
 */
#include "frame/PanelPictures.h"

#include "engine/Director.h"
#include "engine/MaskedSprite.h"
#include "engine/Sprite.h"
#include "util/MD5Run.h"
#include "util/Utils.h"

namespace PanelPictures {

std::string headPathFor(const std::string& headUrl) {
    if (headUrl.empty()) return "defaultHead.png";
    // Room for the 32 hex digits of an MD5 and the closing zero.
    char digest[33] = {};
    MD5Run(reinterpret_cast<const unsigned char*>(headUrl.c_str()), digest);
    std::string path = Utils::getWritableDir("file") + digest;
    return Utils::isFileExist(path, true) ? path : "defaultHead.png";
}

engine::Sprite* roundHead(const std::string& headUrl) {
    if (engine::Sprite* head = Utils::getHeadSprite(engine::Sprite::create(headPathFor(headUrl))))
        return head;
    return engine::MaskedSprite::create(engine::Sprite::create("defaultHead.png"), "head_mask.png");
}

void addShareBackground(engine::Node* node) {
    engine::Sprite* bg = engine::Sprite::create("chess_gameover_common/resultBg.jpg");
    if (!bg || !node) return;
    engine::Director* d = engine::Director::getInstance();
    engine::Size visible = d->getVisibleSize();
    engine::Vec2 origin = d->getVisibleOrigin();
    bg->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The visible area need not begin at (0, 0), so its origin is added to the half size.
    bg->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    const engine::Size& size = bg->getContentSize();
    // Guards the divisions; the two scales are independent, so the picture's proportions may
    // change.
    if (size.width > 0 && size.height > 0) {
        bg->setScaleX(visible.width / size.width);
        bg->setScaleY(visible.height / size.height);
    }
    node->addChild(bg, 0);
}

}  // namespace PanelPictures
