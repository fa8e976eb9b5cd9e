#pragma once
// A picture a widget shows: a file or a sheet frame, resolved once when the widget loads it.
#include <string>

#include "engine/Renderer.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class WidgetImage {
  public:
    WidgetImage() = default;
    ~WidgetImage();
    WidgetImage(const WidgetImage&) = delete;
    WidgetImage& operator=(const WidgetImage&) = delete;

    // False (nothing to draw) when the name is empty or does not resolve.
    bool load(const std::string& name, TextureResType type);
    void clear();
    bool empty() const { return !m_texture; }
    // The picture's own size (the untrimmed size of a frame).
    const Size& size() const { return m_size; }
    // Stretched over the node-space rectangle.
    void draw(Renderer* r, const Rect& quad, const AffineTransform& t, const Color4B& c,
              bool flipX = false, bool flipY = false) const;

  private:
    Texture2D* m_texture = nullptr;  // retained
    Rect m_region;
    bool m_rotated = false;
    Size m_size;
};

// Drawing colour of a widget: its colour and opacity, halved when it is not bright.
Color4B widgetColour(const Widget* w, uint8_t opacity, bool greyWhenDim);

}  // namespace engine::ui
