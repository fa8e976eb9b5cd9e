#pragma once
// The engine's own demo: a board-like background, a few sprites, Chinese and Latin text, a
// progress ring and a masked picture, all made in memory (no packaged files needed); arrows
// move a focus ring, confirm plays a tick, back ends the program.
#include "engine/Node.h"

namespace desktop {

engine::Scene* createDemoScene();
// The demo's temporary sound file (also removed at exit).
void removeDemoFiles();

}  // namespace desktop
