/*
 * A plain engine layer, the base on which TouchLayer builds.
 */
#pragma once
#include "engine/Node.h"

class BaseLayer : public engine::Layer {
  public:
    static BaseLayer* create();
    bool init() override;
};
