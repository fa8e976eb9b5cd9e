#pragma once
// The shared steps of the animated overlays: a 100 x 100 node centred on a point of its parent,
// holding one armature at its centre.
#include <string>

#include "engine/Armature.h"
#include "engine/Node.h"
#include "engine/Types.h"

namespace overlay {

// Places the overlay (anchor at its centre, 100 x 100, at point).
void place(engine::Node* overlay, const engine::Vec2& point);
// Registers dir/<base>0.png, dir/<base>0.plist and dir/<base>.ExportJson under
// "chess_animation_new/" (withZero false: no "0" in the sheet's names).
void registerFiles(const std::string& dir, const std::string& base, bool withZero = true);
// The armature of that name at the overlay's centre.
engine::Armature* centredArmature(const std::string& name);

// Removes the overlay in slot from its parent (with clean-up) and clears the slot.
template <typename T>
void remove(T*& slot) {
    if (!slot) return;
    T* shown = slot;
    slot = nullptr;
    shown->removeFromParentAndCleanup(true);
}

}  // namespace overlay
