/*
 * Holds a picture as straight RGBA bytes and turns it into an SDL texture when sdlTexture is asked
 * for one. m_sdl belongs to the renderer whose serial is in m_serial, and m_dirty says that the
 * upload is behind the pixels. A texture with a source file gives up its memory copy after the
 * upload, and restorePixels reads it back when pixel access or a new renderer needs it. Blank
 * textures keep no pixels in memory and are filled piece by piece through updateRegion.
 */
#include "engine/Texture2D.h"

#include <SDL.h>

#include <vector>

#include "engine/Renderer.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

// Straight alpha scaled linearly mixes the colour of transparent neighbours into an edge: a
// transparent texel takes the mean colour of its visible neighbours, so that edges keep theirs.
void bleedIntoTransparent(std::vector<uint8_t>& rgba, int w, int h) {
    // Neighbours are read from this untouched copy, so a texel filled earlier in the loop never
    // passes its borrowed colour on.
    const std::vector<uint8_t> src = rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t at = (static_cast<size_t>(y) * w + x) * 4;
            if (src[at + 3] != 0) continue;
            unsigned r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const size_t o = (static_cast<size_t>(ny) * w + nx) * 4;
                    if (src[o + 3] == 0) continue;
                    r += src[o];
                    g += src[o + 1];
                    b += src[o + 2];
                    ++n;
                }
            // Only a ring one texel wide around visible parts is filled; farther texels keep the
            // colour they had.
            if (n == 0) continue;
            // Integer mean: reds of 200 and 101 give 301 / 2 = 150. Alpha stays 0, so the texel
            // remains invisible.
            rgba[at] = static_cast<uint8_t>(r / n);
            rgba[at + 1] = static_cast<uint8_t>(g / n);
            rgba[at + 2] = static_cast<uint8_t>(b / n);
        }
}

// Straight RGBA into the renderer's texture format: premultiplied where it blends so, else
// with colour bled into transparent texels (white glyph ink needs none).
bool upload(SDL_Texture* texture, const SDL_Rect* rect, const uint8_t* rgba, int w, int h,
            Renderer* renderer, bool opaque, bool bleed = true) {
    const uint32_t format = renderer->getTextureFormat();
    // Buffer and row pitch count four bytes per pixel, so the renderer's format must be a 32-bit
    // one.
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    int rc;
    // Opaque pictures skip this: with alpha 255 the formula below gives each value back unchanged.
    if (renderer->usesPremultipliedAlpha() && !opaque) {
        std::vector<uint8_t> pre(rgba, rgba + out.size());
        for (size_t i = 0; i < pre.size(); i += 4) {
            const unsigned a = pre[i + 3];
            // Adding 127 rounds to nearest: 201 at alpha 100 is (20100 + 127) / 255 = 79, where
            // plain division gives 78.
            pre[i] = static_cast<uint8_t>((pre[i] * a + 127) / 255);
            pre[i + 1] = static_cast<uint8_t>((pre[i + 1] * a + 127) / 255);
            pre[i + 2] = static_cast<uint8_t>((pre[i + 2] * a + 127) / 255);
        }
        rc = SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, pre.data(), w * 4, format, out.data(),
                               w * 4);
    } else if (!opaque && bleed) {
        std::vector<uint8_t> bled(rgba, rgba + out.size());
        bleedIntoTransparent(bled, w, h);
        rc = SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, bled.data(), w * 4, format, out.data(),
                               w * 4);
    } else {
        rc =
            SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba, w * 4, format, out.data(), w * 4);
    }
    // A null rect means the whole texture; otherwise w and h must equal the size of the rect.
    return rc == 0 && SDL_UpdateTexture(texture, rect, out.data(), w * 4) == 0;
}

}  // namespace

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

// The byte count must match the size exactly, 24 bytes for 2 x 3, because later indexing relies on
// width and height alone.
bool Texture2D::initWithPixels(PixelData pixels) {
    if (pixels.empty() ||
        pixels.rgba.size() != static_cast<size_t>(pixels.width) * pixels.height * 4)
        return false;
    updateWithPixels(std::move(pixels));
    return true;
}

bool Texture2D::initBlank(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide)
        return false;
    dropUpload();
    m_pixels = PixelData();
    m_source.clear();
    m_width = width;
    m_height = height;
    m_blank = true;
    // Set to not opaque at once, since isOpaque would find no pixels to scan.
    m_opaque = 0;
    return true;
}

// Makes m_pixels available, from memory or from the source file. A file that now has another size
// is refused, as m_width and m_height index the bytes. Blank textures have nothing to restore.
bool Texture2D::restorePixels() const {
    if (!m_pixels.rgba.empty()) return true;
    if (m_blank || m_source.empty()) return false;
    PixelData p;
    if (!TextureCache::loadPixels(m_source, p) || p.width != m_width || p.height != m_height)
        return false;
    m_pixels = std::move(p);
    return true;
}

// The result is empty when the pixels cannot be restored.
const PixelData& Texture2D::getPixelData() const {
    restorePixels();
    return m_pixels;
}

PixelData& Texture2D::editPixels() {
    // Must come before m_source is cleared, which restorePixels needs. The upload is marked stale
    // at the time of the call, so ask again for each round of edits rather than keep the reference
    // across a draw.
    restorePixels();
    // Changed in memory: the file no longer holds these pixels.
    m_source.clear();
    m_dirty = true;
    m_opaque = -1;
    return m_pixels;
}

// m_opaque caches the scan: -1 is unknown, 0 no, 1 yes. A failed restore leaves it at -1, so the
// next call tries again.
bool Texture2D::isOpaque() const {
    if (m_opaque < 0) {
        if (!restorePixels()) return false;
        m_opaque = 1;
        for (size_t i = 3; i < m_pixels.rgba.size(); i += 4)
            if (m_pixels.rgba[i] != 255) {
                m_opaque = 0;
                break;
            }
    }
    return m_opaque == 1;
}

// Forgets the source file, so whoever loaded the pixels from a file has to call setSourceFile
// after this, not before.
void Texture2D::updateWithPixels(PixelData pixels) {
    m_opaque = -1;
    m_width = pixels.width;
    m_height = pixels.height;
    m_pixels = std::move(pixels);
    m_blank = false;
    m_source.clear();
    dropUpload();
}

Color4B Texture2D::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || !restorePixels()) return {};
    const uint8_t* p = &m_pixels.rgba[(static_cast<size_t>(y) * m_width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// The setting is remembered even without an upload; makeTexture applies it to the next one.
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

SDL_Texture* Texture2D::makeTexture(Renderer* renderer) {
    m_sdl = SDL_CreateTexture(renderer->getSDLRenderer(), renderer->getTextureFormat(),
                              SDL_TEXTUREACCESS_STATIC, m_width, m_height);
    if (!m_sdl) return nullptr;
    m_serial = renderer->getSerial();
    SDL_SetTextureScaleMode(m_sdl, m_linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    if (!renderer->usesPremultipliedAlpha()) SDL_SetTextureBlendMode(m_sdl, SDL_BLENDMODE_BLEND);
    return m_sdl;
}

// Returns the current upload or brings it up to date first. Null means that there is no renderer,
// no size, no pixels, or that SDL failed.
SDL_Texture* Texture2D::sdlTexture(Renderer* renderer) {
    if (!renderer || m_width <= 0 || m_height <= 0) return nullptr;
    const uint64_t serial = renderer->getSerial();
    if (m_sdl && m_serial == serial && !m_dirty) return m_sdl;
    // An upload made for another renderer cannot be used with this one.
    if (m_serial != serial) dropUpload();
    if (m_blank) {
        // White and transparent, so that scaled glyph edges keep their colour.
        if (!makeTexture(renderer)) return nullptr;
        std::vector<uint8_t> clear(static_cast<size_t>(m_width) * m_height * 4, 255);
        for (size_t i = 3; i < clear.size(); i += 4) clear[i] = 0;
        if (!upload(m_sdl, nullptr, clear.data(), m_width, m_height, renderer, false, false)) {
            // Dropped so that the next call starts over instead of showing a texture that was
            // never cleared.
            dropUpload();
            return nullptr;
        }
        m_dirty = false;
        return m_sdl;
    }
    if (!restorePixels()) return nullptr;
    // A stale texture is refilled in place: updateWithPixels and initBlank drop the upload, so one
    // still held has the present size.
    if (!m_sdl && !makeTexture(renderer)) return nullptr;
    // On failure m_dirty stays set and the next call uploads again.
    if (!upload(m_sdl, nullptr, m_pixels.rgba.data(), m_width, m_height, renderer, isOpaque()))
        return nullptr;
    m_dirty = false;
    // The file keeps the pixels; the memory copy goes.
    if (!m_source.empty()) m_pixels = PixelData();
    return m_sdl;
}

// Writes tightly packed rows of width * 4 bytes into a blank texture. The content lives only in
// the SDL texture, so after a change of renderer it starts clear and the regions must be written
// again.
bool Texture2D::updateRegion(Renderer* renderer, int x, int y, int width, int height,
                             const uint8_t* rgba) {
    if (!m_blank || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > m_width ||
        y + height > m_height)
        return false;
    // Creates and clears the texture if needed, so that the clearing cannot come after the region
    // and wipe it.
    SDL_Texture* t = sdlTexture(renderer);
    if (!t) return false;
    const SDL_Rect r{x, y, width, height};
    return upload(t, &r, rgba, width, height, renderer, false, false);
}

}  // namespace engine
