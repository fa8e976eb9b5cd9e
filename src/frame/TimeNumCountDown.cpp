/*
 * Plays the "daojishi" digits from a chosen one; the armature child is itself the running state
 * that isCountDowning reads.
 */
#include "frame/TimeNumCountDown.h"

#include "frame/AnimationOverlay.h"

TimeNumCountDown* TimeNumCountDown::create() {
    return engine::createWithInit<TimeNumCountDown>();
}

void TimeNumCountDown::startCountDown(int n) {
    removeAllChildrenWithCleanup(true);
    overlay::registerFiles("daojishi", "daojishi");
    engine::Armature* armature = engine::Armature::create("daojishi");
    armature->setPosition(0, 0);
    armature->setAnchorPoint(engine::Vec2(0, 0));
    // 30 frames a digit: 9 starts at frame 0, 1 at frame 240.
    armature->getAnimation()->playWithIndex(0);
    // Moves within the movement chosen by playWithIndex, so that call comes first. For n = 5 the
    // frame is 270 - 150 = 120.
    armature->getAnimation()->gotoAndPlay(270 - 30 * n);
    addChild(armature);
}

void TimeNumCountDown::stopCountDown() {
    removeAllChildrenWithCleanup(true);
}
