#pragma once
// The engine's own demo: a board-like background, a few sprites, Chinese and Latin text, a
// progress ring and a masked picture, all made in memory (no packaged files needed).
#include "engine/Node.h"

namespace desktop {

engine::Scene* createDemoScene();

}  // namespace desktop
