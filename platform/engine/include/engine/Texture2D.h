#pragma once
// A picture drawn by the renderer. Its pixels go up to the renderer in the renderer's own
// format; a picture read from a file then lets its memory copy go (it reads the file again if
// its pixels are asked for, or for another renderer). Pictures made in memory keep theirs.
// A blank texture has no memory copy at all: it is filled region by region on the renderer
// (glyph pages).
#include <cstdint>
#include <string>

#include "engine/ImageCodec.h"
#include "engine/Ref.h"
#include "engine/Types.h"

struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

class Renderer;

class Texture2D : public Ref {
  public:
    // Null for an empty picture.
    static Texture2D* createWithPixels(PixelData pixels);
    Texture2D() = default;
    ~Texture2D() override;
    bool initWithPixels(PixelData pixels);
    // Transparent, width x height, filled through updateRegion only.
    bool initBlank(int width, int height);

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    Size getContentSize() const {
        return Size(static_cast<float>(m_width), static_cast<float>(m_height));
    }
    // The pixels (straight RGBA), read again from the file when the memory copy went; empty
    // for a blank texture.
    const PixelData& getPixelData() const;
    // Whether the memory copy is held now.
    bool hasPixelsInMemory() const { return !m_pixels.rgba.empty(); }
    // Every pixel fully opaque (drawn at full opacity it needs no blending).
    bool isOpaque() const;
    // Straight RGBA of a pixel, rows from the top; transparent outside the picture.
    Color4B getPixel(int x, int y) const;
    // Replaces the pixels (the next draw uploads them again).
    void updateWithPixels(PixelData pixels);
    // The pixels to change in place, same size (the next draw uploads them again).
    PixelData& editPixels();
    // Straight RGBA of a width x height rectangle at (x, y) of a blank texture, sent to the
    // renderer at once (transparent texels keep their colour: give them the ink's); false when
    // it cannot be.
    bool updateRegion(Renderer* renderer, int x, int y, int width, int height, const uint8_t* rgba);
    // Smooth (linear) or sharp (nearest) scaling.
    void setAntiAliasTexParameters() { setLinear(true); }
    void setAliasTexParameters() { setLinear(false); }
    bool isLinear() const { return m_linear; }
    // What the texture cache knows it by (a full path, or the key it was added under).
    const std::string& getKey() const { return m_key; }
    void setKey(const std::string& key) { m_key = key; }
    // The file the pixels came from (they can be read again); "" for pictures made in memory.
    void setSourceFile(const std::string& fullPath) { m_source = fullPath; }
    const std::string& getSourceFile() const { return m_source; }
    // The texture cache's record of when the texture was last asked for.
    uint64_t getLastUse() const { return m_lastUse; }
    void setLastUse(uint64_t mark) { m_lastUse = mark; }

    // The renderer's copy, made on first use and after every change.
    SDL_Texture* sdlTexture(Renderer* renderer);

  private:
    void setLinear(bool linear);
    void dropUpload();
    bool restorePixels() const;
    SDL_Texture* makeTexture(Renderer* renderer);

    mutable PixelData m_pixels;
    int m_width = 0, m_height = 0;
    bool m_blank = false;
    std::string m_key;
    std::string m_source;
    uint64_t m_lastUse = 0;
    bool m_linear = true;
    SDL_Texture* m_sdl = nullptr;
    uint64_t m_serial = 0;  // of the renderer m_sdl belongs to
    bool m_dirty = true;
    mutable int m_opaque = -1;  // unknown until asked
};

}  // namespace engine
