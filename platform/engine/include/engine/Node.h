#pragma once
// The scene-graph node: children ordered by local z-order, then by order of arrival.
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Scheduler;
class EventDispatcher;
class Action;
class ActionManager;
class Renderer;
class Component;

class Node : public Ref {
  public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    ~Node() override;
    virtual bool init();

    // --- children
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Children in drawing order (local z-order, then arrival).
    const std::vector<Node*>& getChildren() const;
    ssize_t getChildrenCount() const { return static_cast<ssize_t>(m_children.size()); }
    Node* getParent() const { return m_parent; }

    // --- identity and geometry
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    void* getUserData() const { return m_userData; }
    void setUserData(void* data) { m_userData = data; }

    virtual void setVisible(bool visible) { m_visible = visible; }
    virtual bool isVisible() const { return m_visible; }
    virtual void setPosition(const Vec2& pos) { m_position = pos; }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_position; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    virtual void setAnchorPoint(const Vec2& anchor) { m_anchorPoint = anchor; }
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    // Scenes and layers place their origin at their position, whatever the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore) { m_ignoreAnchor = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchor; }
    virtual void setContentSize(const Size& size) { m_contentSize = size; }
    const Size& getContentSize() const { return m_contentSize; }
    virtual void setScale(float s) { m_scaleX = m_scaleY = s; }
    void setScaleX(float s) { m_scaleX = s; }
    void setScaleY(float s) { m_scaleY = s; }
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    void setRotation(float degrees) { m_rotation = degrees; }
    float getRotation() const { return m_rotation; }
    void setOpacity(uint8_t o) { m_opacity = o; }
    uint8_t getOpacity() const { return m_opacity; }
    void setColor(const Color3B& c) { m_color = c; }
    const Color3B& getColor() const { return m_color; }
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return m_localZOrder; }
    unsigned getOrderOfArrival() const { return m_orderOfArrival; }

    // Parent space <- node space.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    // The node's rectangle in its parent's space.
    Rect getBoundingBox() const;
    // True when this node and all its ancestors are visible.
    bool isVisibleInTree() const;

    // --- life on stage
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops everything scheduled for this node and its children.
    virtual void cleanup();
    bool isRunning() const { return m_running; }
    // Called by Director once per frame for the drawn graph, parents before children.
    virtual void visit();
    // Drawing (when the director has a renderer): children with a negative z-order are drawn
    // before the node, the others after it. Opacity cascades: each node draws with its own
    // opacity times its parent's as drawn.
    virtual void visit(Renderer* renderer, const AffineTransform& parentToTarget,
                       uint8_t parentOpacity);
    // Draws the node itself, nodeToTarget mapping its space to the target's pixels. A plain
    // node draws nothing; sprites, labels and widgets override it.
    virtual void draw(Renderer* renderer, const AffineTransform& nodeToTarget, uint8_t opacity);
    // Children with a size whose bounding box lies outside what the renderer can show (target
    // or clip) are not visited at all (long lists); off by default, since a child may draw
    // beyond its box.
    void setCullingChildren(bool cull) { m_cullChildren = cull; }
    bool isCullingChildren() const { return m_cullChildren; }
    // How many children the last drawn visit visited.
    unsigned getLastDrawnChildCount() const { return m_drawnChildren; }

    // --- scheduling
    virtual void update(float dt);
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat,
                  float delay, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval,
                  const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay,
                      const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Pauses or resumes this node's scheduled callbacks and listeners.
    virtual void pause();
    virtual void resume();

    Scheduler* getScheduler() const;
    EventDispatcher* getEventDispatcher() const;

    // --- actions (stepped each frame before the scheduled callbacks; paused with the node)
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    ssize_t getNumberOfRunningActions() const;
    ActionManager* getActionManager() const;

    // --- components (held by the node; names are unique)
    bool addComponent(Component* component);
    Component* getComponent(const std::string& name) const;
    bool removeComponent(const std::string& name);
    void removeAllComponents();

  public:
    Node();

  protected:
    void insertChild(Node* child, int z);
    void detachChild(Node* child, ssize_t index, bool cleanup);
    void sortChildren() const;

    std::string m_name;
    int m_tag = INVALID_TAG;
    Node* m_parent = nullptr;
    mutable std::vector<Node*> m_children;
    mutable bool m_reorderDirty = false;
    bool m_visible = true;
    bool m_running = false;
    bool m_ignoreAnchor = false;
    bool m_cullChildren = false;
    unsigned m_drawnChildren = 0;
    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_rotation = 0.0f;
    uint8_t m_opacity = 255;
    Color3B m_color;
    int m_localZOrder = 0;
    unsigned m_orderOfArrival = 0;
    void* m_userData = nullptr;
    std::vector<Component*> m_components;
};

class Scene : public Node {
  public:
    static Scene* create();
    bool init() override;

  public:
    Scene();
};

class Layer : public Node {
  public:
    static Layer* create();
    bool init() override;

  public:
    Layer();
};

}  // namespace engine
