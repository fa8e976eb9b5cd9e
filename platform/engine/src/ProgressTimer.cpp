#include "engine/ProgressTimer.h"

#include <algorithm>

namespace engine {

ProgressTimer::ProgressTimer() {
    m_anchorPoint = Vec2::ANCHOR_MIDDLE;
}

ProgressTimer::~ProgressTimer() {
    if (m_sprite) m_sprite->release();
}

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return createWithInit<ProgressTimer>(sprite);
}

bool ProgressTimer::init(Sprite* sprite) {
    if (sprite) {
        sprite->retain();
        m_sprite = sprite;
        setContentSize(sprite->getContentSize());
    }
    return true;
}

void ProgressTimer::setPercentage(float percent) {
    m_percentage = std::clamp(percent, 0.0f, 100.0f);
}

}  // namespace engine
