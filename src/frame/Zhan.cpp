/*
 * Puts the "pingdao" armature above a parent without starting it. playAnimation starts it later
 * and can be called again to replay it.
 */
#include "frame/Zhan.h"

#include "frame/AnimationOverlay.h"

Zhan* Zhan::s_shown = nullptr;

Zhan::~Zhan() {
    if (s_shown == this) s_shown = nullptr;
}

Zhan* Zhan::showZhan(engine::Node* parent, const engine::Vec2& point) {
    if (!parent) return nullptr;
    delZhan();
    auto* shown = engine::createWithInit<Zhan>();
    s_shown = shown;
    overlay::place(shown, point);
    overlay::registerFiles("pingdao", "pingdao", false);
    engine::Armature* armature = overlay::centredArmature("pingdao");
    // The overlay keeps no pointer to the armature; playAnimation finds it by this tag.
    armature->setTag(kArmatureTag);
    shown->addChild(armature);
    parent->addChild(shown, 999999);
    return shown;
}

void Zhan::delZhan() {
    // The overlay's destructor clears s_shown if it still points there.
    overlay::remove(s_shown);
}

void Zhan::playAnimation() {
    if (auto* armature = dynamic_cast<engine::Armature*>(getChildByTag(kArmatureTag)))
        armature->getAnimation()->playWithIndex(0);
}
