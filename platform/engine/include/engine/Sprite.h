#pragma once
// A textured node. Headless: it keeps the name of its texture and its size.
#include <string>

#include "engine/Node.h"

namespace engine {

class Sprite : public Node {
  public:
    static Sprite* create();
    // Null when the file is not found through FileUtils.
    static Sprite* create(const std::string& file);
    Sprite();
    bool init() override;
    bool initWithFile(const std::string& file);
    const std::string& getTextureFile() const { return m_texture; }
    void setTextureFile(const std::string& file) { m_texture = file; }
    void setFlippedX(bool f) { m_flippedX = f; }
    bool isFlippedX() const { return m_flippedX; }
    void setFlippedY(bool f) { m_flippedY = f; }
    bool isFlippedY() const { return m_flippedY; }

  protected:
    std::string m_texture;
    bool m_flippedX = false;
    bool m_flippedY = false;
};

}  // namespace engine
