#pragma once
// A progress bar: its picture shown over the content size up to a percentage, filled from the
// left (or from the right). Without a size of its own it takes the picture's size.
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class LoadingBar : public Widget {
  public:
    enum class Direction { LEFT, RIGHT };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& texture, float percentage = 0);
    static LoadingBar* create(const std::string& texture, TextureResType type,
                              float percentage = 0);
    std::string getDescription() const override { return "LoadingBar"; }

    void loadTexture(const std::string& texture, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureFile() const { return m_texture; }
    // 0 to 100; values outside are clamped.
    void setPercent(float percent);
    float getPercent() const { return m_percent; }
    void setDirection(Direction d) { m_direction = d; }
    Direction getDirection() const { return m_direction; }
    void setScale9Enabled(bool e) { m_scale9 = e; }
    bool isScale9Enabled() const { return m_scale9; }
    void setCapInsets(const Rect& r) { m_capInsets = r; }
    const Rect& getCapInsets() const { return m_capInsets; }
    // The part of the content box the bar fills now (node space).
    Rect getFilledRect() const;

    void draw(Renderer* renderer, const AffineTransform& nodeToTarget, uint8_t opacity) override;

  public:
    LoadingBar() = default;

  protected:
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    std::string m_texture;
    TextureResType m_texType = TextureResType::LOCAL;
    float m_percent = 0;
    Direction m_direction = Direction::LEFT;
    bool m_scale9 = false;
    Rect m_capInsets;
};

}  // namespace engine::ui
