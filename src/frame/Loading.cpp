/*
 * Builds a loading overlay per call and hands it to the caller, whose pointer is the one handle
 * for removing it; no static pointer is kept, so several can be on show.
 */
#include "frame/Loading.h"

#include "frame/AnimationOverlay.h"

Loading* Loading::showLoading(engine::Node* parent, const engine::Vec2& point) {
    if (!parent) return nullptr;
    auto* shown = engine::createWithInit<Loading>();
    overlay::place(shown, point);
    overlay::registerFiles("loading", "loading");
    engine::Armature* armature = overlay::centredArmature("loading");
    armature->getAnimation()->playWithIndex(0);
    shown->addChild(armature);
    parent->addChild(shown, 99999);
    return shown;
}

void Loading::delLoading(Loading*& ref) {
    overlay::remove(ref);
}
