#include <algorithm>

#include "util/Utils.h"
#include "engine/Director.h"

bool Utils::isiPadAdaptation() {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) return false;
    const engine::Size& f = view->getFrameSize();
    float longSide = std::max(f.width, f.height), shortSide = std::min(f.width, f.height);
    return shortSide > 0 && longSide / shortSide < 1.5f;
}
