#pragma once
// A reference-counted list of engine objects; it holds one reference to each element.
#include <vector>

#include "engine/Ref.h"

namespace engine {

class Array : public Ref {
  public:
    static Array* create();
    static Array* createWithCapacity(int capacity);
    ~Array() override;

    void addObject(Ref* object);
    void removeObjectAtIndex(int index);
    void removeAllObjects();
    int count() const { return static_cast<int>(m_data.size()); }
    int capacity() const { return static_cast<int>(m_data.capacity()); }
    // Null when the index is out of range.
    Ref* getObjectAtIndex(int index) const;

    auto begin() const { return m_data.begin(); }
    auto end() const { return m_data.end(); }

  public:
    Array() = default;

  private:
    std::vector<Ref*> m_data;
};

}  // namespace engine
