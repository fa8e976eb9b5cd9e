#include "engine/Texture2D.h"

#include <SDL.h>

#include "engine/Renderer.h"

namespace engine {

Texture2D* Texture2D::createWithPixels(PixelData pixels) {
    auto* t = new Texture2D();
    if (!t->initWithPixels(std::move(pixels))) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

Texture2D::~Texture2D() {
    dropUpload();
}

bool Texture2D::initWithPixels(PixelData pixels) {
    if (pixels.empty() ||
        pixels.rgba.size() != static_cast<size_t>(pixels.width) * pixels.height * 4)
        return false;
    updateWithPixels(std::move(pixels));
    return true;
}

bool Texture2D::isOpaque() const {
    if (m_opaque < 0) {
        m_opaque = 1;
        for (size_t i = 3; i < m_pixels.rgba.size(); i += 4)
            if (m_pixels.rgba[i] != 255) {
                m_opaque = 0;
                break;
            }
    }
    return m_opaque == 1;
}

void Texture2D::updateWithPixels(PixelData pixels) {
    m_opaque = -1;
    m_pixels = std::move(pixels);
    dropUpload();
}

Color4B Texture2D::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_pixels.width || y >= m_pixels.height) return {};
    const uint8_t* p = &m_pixels.rgba[(static_cast<size_t>(y) * m_pixels.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Texture2D::setLinear(bool linear) {
    m_linear = linear;
    if (m_sdl && Renderer::isAlive(m_serial))
        SDL_SetTextureScaleMode(m_sdl, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

void Texture2D::dropUpload() {
    // A texture of a renderer that is gone went with it.
    if (m_sdl && Renderer::isAlive(m_serial)) SDL_DestroyTexture(m_sdl);
    m_sdl = nullptr;
    m_serial = 0;
    m_dirty = true;
}

SDL_Texture* Texture2D::sdlTexture(SDL_Renderer* renderer, uint64_t serial, bool premultiplied) {
    if (m_pixels.empty()) return nullptr;
    if (m_sdl && m_serial == serial && !m_dirty) return m_sdl;
    if (m_serial != serial) dropUpload();
    if (!m_sdl) {
        m_sdl = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                  m_pixels.width, m_pixels.height);
        if (!m_sdl) return nullptr;
        m_serial = serial;
        SDL_SetTextureScaleMode(m_sdl, m_linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        if (!premultiplied) SDL_SetTextureBlendMode(m_sdl, SDL_BLENDMODE_BLEND);
    }
    if (premultiplied) {
        std::vector<uint8_t> pre(m_pixels.rgba.size());
        for (size_t i = 0; i < pre.size(); i += 4) {
            const unsigned a = m_pixels.rgba[i + 3];
            pre[i] = static_cast<uint8_t>((m_pixels.rgba[i] * a + 127) / 255);
            pre[i + 1] = static_cast<uint8_t>((m_pixels.rgba[i + 1] * a + 127) / 255);
            pre[i + 2] = static_cast<uint8_t>((m_pixels.rgba[i + 2] * a + 127) / 255);
            pre[i + 3] = static_cast<uint8_t>(a);
        }
        SDL_UpdateTexture(m_sdl, nullptr, pre.data(), m_pixels.width * 4);
    } else {
        SDL_UpdateTexture(m_sdl, nullptr, m_pixels.rgba.data(), m_pixels.width * 4);
    }
    m_dirty = false;
    return m_sdl;
}

}  // namespace engine
