#pragma once
// Components: named parts attached to a node. A render component shows its node as a child
// of the node it is attached to (scene files attach armatures to tagged nodes this way).
#include <string>

#include "engine/Node.h"

namespace engine {

class Component : public Ref {
  public:
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    Node* getOwner() const { return m_owner; }
    virtual void onAdd() {}
    virtual void onRemove() {}

  protected:
    friend class Node;
    std::string m_name;
    Node* m_owner = nullptr;  // the owner holds the component
};

class RenderComponent : public Component {
  public:
    // name: the component's name ("armature" for an armature).
    static RenderComponent* create(Node* node, const std::string& name);
    bool init(Node* node, const std::string& name);
    ~RenderComponent() override;
    Node* getNode() const { return m_node; }
    void onAdd() override;
    void onRemove() override;

  private:
    Node* m_node = nullptr;
};

}  // namespace engine
