/*
 * Prepares armature animations: place centres a 100 by 100 node on a point, and centredArmature
 * puts its armature at that node's middle.
 */
#include "frame/AnimationOverlay.h"

namespace overlay {

void place(engine::Node* overlay, const engine::Vec2& point) {
    overlay->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    overlay->setContentSize(engine::Size(100, 100));
    overlay->setPosition(point);
}

// withZero affects only the sheet: base "a" loads "a0.png" and "a0.plist" but still
// "a.ExportJson".
void registerFiles(const std::string& dir, const std::string& base, bool withZero) {
    std::string prefix = "chess_animation_new/" + dir + "/";
    std::string sheet = prefix + base + (withZero ? "0" : "");
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(
        sheet + ".png", sheet + ".plist", prefix + base + ".ExportJson");
}

engine::Armature* centredArmature(const std::string& name) {
    engine::Armature* a = engine::Armature::create(name);
    a->setPosition(50, 50);
    return a;
}

}  // namespace overlay
