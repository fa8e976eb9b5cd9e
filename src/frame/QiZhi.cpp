/*
 * Plays the first movement of the "qizhi" armature above a parent, replacing the overlay already
 * on show.
 */
#include "frame/QiZhi.h"

#include "frame/AnimationOverlay.h"

QiZhi* QiZhi::s_shown = nullptr;

QiZhi::~QiZhi() {
    // Only the overlay still registered clears the pointer, so an older one destroyed late leaves
    // its successor's alone.
    if (s_shown == this) s_shown = nullptr;
}

void QiZhi::showQiZhi(engine::Node* parent, const engine::Vec2& point) {
    if (!parent) return;
    delQiZhi();
    auto* shown = engine::createWithInit<QiZhi>();
    s_shown = shown;
    overlay::place(shown, point);
    overlay::registerFiles("qizhi", "qizhi", true);
    engine::Armature* armature = overlay::centredArmature("qizhi");
    armature->getAnimation()->playWithIndex(0);
    shown->addChild(armature);
    parent->addChild(shown, 999999);
}

void QiZhi::delQiZhi() {
    overlay::remove(s_shown);
}
