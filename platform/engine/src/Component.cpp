#include "engine/Component.h"

namespace engine {

ComRender* ComRender::create(Node* node, const std::string& name) {
    return createWithInit<ComRender>(node, name);
}

bool ComRender::init(Node* node, const std::string& name) {
    if (!node) return false;
    node->retain();
    m_node = node;
    m_name = name;
    return true;
}

ComRender::~ComRender() {
    if (m_node) m_node->release();
}

void ComRender::onAdd() {
    if (m_owner && !m_node->getParent()) m_owner->addChild(m_node, m_node->getLocalZOrder());
}

void ComRender::onRemove() {
    if (m_owner && m_node->getParent() == m_owner) m_owner->removeChild(m_node, true);
}

}  // namespace engine
