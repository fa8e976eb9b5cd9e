#pragma once
// A picture in memory, drawn by the renderer. The pixels stay in memory (straight alpha) so
// that the texture can be uploaded again to any renderer and composed on the CPU (masks).
#include <cstdint>
#include <string>

#include "engine/ImageCodec.h"
#include "engine/Ref.h"
#include "engine/Types.h"

struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

class Texture2D : public Ref {
  public:
    // Null for an empty picture.
    static Texture2D* createWithPixels(PixelData pixels);
    Texture2D() = default;
    ~Texture2D() override;
    bool initWithPixels(PixelData pixels);

    int getPixelsWide() const { return m_pixels.width; }
    int getPixelsHigh() const { return m_pixels.height; }
    Size getContentSize() const {
        return Size(static_cast<float>(m_pixels.width), static_cast<float>(m_pixels.height));
    }
    const PixelData& getPixelData() const { return m_pixels; }
    // Every pixel fully opaque (drawn at full opacity it needs no blending).
    bool isOpaque() const;
    // Straight RGBA of a pixel, rows from the top; transparent outside the picture.
    Color4B getPixel(int x, int y) const;
    // Replaces the pixels (the next draw uploads them again).
    void updateWithPixels(PixelData pixels);
    // The pixels to change in place, same size (the next draw uploads them again).
    PixelData& editPixels() {
        m_dirty = true;
        m_opaque = -1;
        return m_pixels;
    }
    // Smooth (linear) or sharp (nearest) scaling.
    void setAntiAliasTexParameters() { setLinear(true); }
    void setAliasTexParameters() { setLinear(false); }
    bool isLinear() const { return m_linear; }
    // What the texture cache knows it by (a full path, or the key it was added under).
    const std::string& getKey() const { return m_key; }
    void setKey(const std::string& key) { m_key = key; }

    // The renderer's copy, made on first use and after every change.
    SDL_Texture* sdlTexture(SDL_Renderer* renderer, uint64_t rendererSerial, bool premultiplied);

  private:
    void setLinear(bool linear);
    void dropUpload();

    PixelData m_pixels;
    std::string m_key;
    bool m_linear = true;
    SDL_Texture* m_sdl = nullptr;
    uint64_t m_serial = 0;  // of the renderer m_sdl belongs to
    bool m_dirty = true;
    mutable int m_opaque = -1;  // unknown until asked
};

}  // namespace engine
