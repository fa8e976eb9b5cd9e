#pragma once
#include <vector>

#include "engine/EventDispatcher.h"
#include "frame/BaseLayer.h"

class BaseScene;

// Routes one-by-one touches to the scene for the last registered node under the touch.
class TouchLayer : public BaseLayer {
  public:
    static TouchLayer* create();
    ~TouchLayer() override;
    bool init() override;

    void setTouchScene(BaseScene* scene) { m_scene = scene; }
    BaseScene* getTouchScene() const { return m_scene; }
    // Registers node last (a node registered before moves to the end); answers the node.
    engine::Node* addTouchEvent(engine::Node* node);
    void remTouchEvent(engine::Node* node);
    void clearAllTouchEvents();
    const std::vector<engine::Node*>& getTouchNodes() const { return m_nodes; }

    bool touchBegan(engine::Touch* touch, engine::Event* event);
    void touchMoved(engine::Touch* touch, engine::Event* event);
    void touchEnded(engine::Touch* touch, engine::Event* event);
    void touchCancelled(engine::Touch* touch, engine::Event* event);

  private:
    engine::Node* hitNode(engine::Touch* touch) const;

    engine::EventListenerTouchOneByOne* m_listener = nullptr;
    std::vector<engine::Node*> m_nodes;
    BaseScene* m_scene = nullptr;
};
