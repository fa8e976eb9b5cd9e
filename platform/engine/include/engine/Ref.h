#pragma once
// Reference counting of engine objects. A new object starts with one reference owned by its
// creator; autorelease hands that reference to the pool, which gives it up at the end of the
// current frame.
#include <cstddef>
#include <vector>

namespace engine {

class Ref {
  public:
    void retain();
    void release();
    Ref* autorelease();
    unsigned int getReferenceCount() const { return m_referenceCount; }

    Ref() = default;
    virtual ~Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

  private:
    unsigned int m_referenceCount = 1;
};

// The per-frame autorelease pool. Director::mainLoop drains it after each frame.
class AutoreleasePool {
  public:
    static AutoreleasePool* getInstance();
    void addObject(Ref* object);
    // Releases every object added so far (objects added while draining wait for the next drain).
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return m_objects.size(); }

  private:
    std::vector<Ref*> m_objects;
};

// create() helper shared by every engine class: construct, init, autorelease; null on failure.
template <typename T, typename... Args>
T* createWithInit(Args&&... args) {
    T* obj = new T();
    if (obj->init(static_cast<Args&&>(args)...)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

}  // namespace engine
