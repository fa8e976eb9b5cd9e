/*
 * Creates autoreleased String and Array objects, where an Array holds one reference to every
 * element, taken on adding and given up on removal. Null objects and indices out of range are
 * ignored.
 */
#include "engine/Array.h"

#include "engine/String.h"

namespace engine {

String* String::create(const std::string& s) {
    auto* str = new String(s);
    str->autorelease();
    return str;
}

Array* Array::create() {
    return createWithCapacity(0);
}

Array* Array::createWithCapacity(int capacity) {
    auto* a = new Array();
    if (capacity > 0) a->m_data.reserve(static_cast<size_t>(capacity));
    a->autorelease();
    return a;
}

Array::~Array() {
    removeAllObjects();
}

void Array::addObject(Ref* object) {
    if (!object) return;
    object->retain();
    m_data.push_back(object);
}

void Array::removeObjectAtIndex(int index) {
    if (index < 0 || index >= count()) return;
    Ref* o = m_data[static_cast<size_t>(index)];
    m_data.erase(m_data.begin() + index);
    o->release();
}

void Array::removeAllObjects() {
    // The list is emptied before anything is released, so a destructor that reaches back into this
    // array finds no dying elements.
    std::vector<Ref*> old;
    old.swap(m_data);
    for (Ref* o : old) o->release();
}

Ref* Array::getObjectAtIndex(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return m_data[static_cast<size_t>(index)];
}

}  // namespace engine
