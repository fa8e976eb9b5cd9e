/*
 * Shows one animated overlay at a time, replacing the one on show before a new one is attached to
 * the parent.
 */
#include "frame/JieSuanSF.h"

#include "frame/AnimationOverlay.h"

JieSuanSF* JieSuanSF::s_shown = nullptr;

JieSuanSF::~JieSuanSF() {
    // An old overlay may be destroyed after its successor was stored, so only its own pointer is
    // cleared.
    if (s_shown == this) s_shown = nullptr;
}

void JieSuanSF::showJieSuanSF(engine::Node* parent, const engine::Vec2& point) {
    if (!parent) return;
    delJieSuanSF();
    auto* shown = engine::createWithInit<JieSuanSF>();
    s_shown = shown;
    overlay::place(shown, point);
    overlay::registerFiles("JieSuan_SF", "JieSuan_SF", true);
    engine::Armature* armature = overlay::centredArmature("JieSuan_SF");
    armature->getAnimation()->playWithIndex(0);
    shown->addChild(armature);
    parent->addChild(shown, 999999);
}

void JieSuanSF::delJieSuanSF() {
    overlay::remove(s_shown);
}
