#pragma once
// The loading animation: every call makes a new overlay; the caller keeps it and removes it.
#include "engine/Node.h"
#include "engine/Types.h"

class Loading : public engine::Node {
  public:
    // Null parent: null.
    static Loading* showLoading(engine::Node* parent, const engine::Vec2& point);
    // Removes ref's overlay from its parent and clears ref; nothing when ref is null.
    static void delLoading(Loading*& ref);

  public:
    Loading() = default;
};
