#pragma once
// The 9-slice sprite: a picture cut by its cap insets into corners that keep their size,
// edges stretched along one axis and a centre stretched along both, over the content size.
#include <string>

#include "engine/Node.h"
#include "engine/Picture.h"

namespace engine::ui {

class Scale9Sprite : public Node {
  public:
    // Null when the picture (a sheet frame or a file) does not load. Zero insets cut the
    // picture in thirds.
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name,
                                                   const Rect& capInsets = Rect());
    bool initWithFile(const std::string& file, const Rect& capInsets);
    // Insets in the picture's pixels: origin and size of the centre slice (y from the top).
    void setCapInsets(const Rect& insets) { m_insets = insets; }
    const Rect& getCapInsets() const { return m_insets; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }
    const Size& getOriginalSize() const { return m_picture.size; }

    void draw(Renderer* renderer, const AffineTransform& nodeToTarget, uint8_t opacity) override;

  public:
    Scale9Sprite();

  private:
    Picture m_picture;
    std::string m_file;
    Rect m_insets;
};

}  // namespace engine::ui
