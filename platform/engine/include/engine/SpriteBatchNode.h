#pragma once
// A node whose sprite children share one texture; the renderer draws runs of one texture in
// a single call, so a batch costs one call however many sprites it holds.
#include <string>

#include "engine/Node.h"

namespace engine {

class Texture2D;

class SpriteBatchNode : public Node {
  public:
    // Null when the picture does not load.
    static SpriteBatchNode* create(const std::string& file, ssize_t capacity = 29);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, ssize_t capacity = 29);
    ~SpriteBatchNode() override;
    Texture2D* getTexture() const { return m_texture; }
    ssize_t getCapacity() const { return m_capacity; }

  public:
    SpriteBatchNode() = default;

  private:
    Texture2D* m_texture = nullptr;
    ssize_t m_capacity = 0;
};

}  // namespace engine
