/*
 * Plays a looping-or-not armature over a parent node, with a static pointer that limits it to one
 * overlay at once.
 */
#include "frame/JieSuanStar.h"

#include "frame/AnimationOverlay.h"

JieSuanStar* JieSuanStar::s_shown = nullptr;

JieSuanStar::~JieSuanStar() {
    // The check keeps a late destruction of the previous overlay from wiping the pointer to the
    // new one.
    if (s_shown == this) s_shown = nullptr;
}

void JieSuanStar::showJieSuanStar(engine::Node* parent, const engine::Vec2& point) {
    if (!parent) return;
    delJieSuanStar();
    auto* shown = engine::createWithInit<JieSuanStar>();
    s_shown = shown;
    overlay::place(shown, point);
    overlay::registerFiles("JieSuan_star", "JieSuan_star", true);
    engine::Armature* armature = overlay::centredArmature("JieSuan_star");
    armature->getAnimation()->playWithIndex(0);
    shown->addChild(armature);
    parent->addChild(shown, 999999);
}

void JieSuanStar::delJieSuanStar() {
    overlay::remove(s_shown);
}
