/*
 * Ties a node to a component's life: init takes a reference that the destructor gives back, and in
 * between the node joins and leaves the owner's children with the component.
 */
#include "engine/Component.h"

namespace engine {

RenderComponent* RenderComponent::create(Node* node, const std::string& name) {
    return createWithInit<RenderComponent>(node, name);
}

bool RenderComponent::init(Node* node, const std::string& name) {
    if (!node) return false;
    node->retain();
    m_node = node;
    m_name = name;
    return true;
}

RenderComponent::~RenderComponent() {
    if (m_node) m_node->release();
}

void RenderComponent::onAdd() {
    // A node that already has a parent stays where it is; onRemove likewise detaches it from this
    // owner alone.
    if (m_owner && !m_node->getParent()) m_owner->addChild(m_node, m_node->getLocalZOrder());
}

void RenderComponent::onRemove() {
    if (m_owner && m_node->getParent() == m_owner) m_owner->removeChild(m_node, true);
}

}  // namespace engine
