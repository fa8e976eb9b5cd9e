/*
 * Gathers triangles into one batch and hands it to SDL when the texture or its opaque state
 * changes, the clip changes, pixels are read back or the frame ends. Pictures run from drawQuad
 * through drawCorners and drawTriangles to append, while solid rectangles enter at drawTriangles.
 * beginFrame has to come before a frame's drawing, since it resets the clips and the frame size
 * that culling compares against, and endFrame or present has to close it, or the last batch stays
 * queued. Each renderer also registers a serial in a process-wide set, so that others can ask
 * whether it still exists.
 */
#include "engine/Renderer.h"

#include <SDL.h>
#include <android/log.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <mutex>
#include <set>

#include "engine/Texture2D.h"

namespace engine {

namespace {

const char* kTag = "engine";

// Guards both the set of live serials and g_nextSerial; isAlive, setUp and the destructor take it
// around each use.
std::mutex g_liveMutex;
// A static inside a function is built on first use, so the set exists even if a renderer is made
// while other globals are still being initialised.
std::set<uint64_t>& liveSerials() {
    static std::set<uint64_t> s;
    return s;
}
// Counts up from 1 and is not reused, unlike a heap address, so a new renderer cannot be mistaken
// for a destroyed one. 0 is not handed out.
uint64_t g_nextSerial = 1;

// SDL's video subsystem is started once for the process by whichever renderer comes first.
bool initVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // The software renderer draws into a surface and needs no display at all.
    if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY"))
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // SDL reads the driver variable while the subsystem starts, so it has to be set before this
    // call. SDL reports success as 0.
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

}  // namespace

// Takes a number instead of a pointer, so it can be asked about a renderer that has already been
// destroyed.
bool Renderer::isAlive(uint64_t serial) {
    std::lock_guard<std::mutex> lock(g_liveMutex);
    return liveSerials().count(serial) > 0;
}

// Returns null on failure; the unique_ptr then runs the destructor, which tests each handle and so
// copes with a half-built object.
std::unique_ptr<Renderer> Renderer::createOffscreen(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide)
        return nullptr;
    std::unique_ptr<Renderer> r(new Renderer());
    // The software renderer needs no video subsystem for a surface of its own.
    // An opaque target, as a window is: blending leaves no alpha of its own behind.
    r->m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (!r->m_surface) {
        __android_log_print(ANDROID_LOG_ERROR, kTag, "renderer: no surface: %s", SDL_GetError());
        return nullptr;
    }
    r->m_renderer = SDL_CreateSoftwareRenderer(r->m_surface);
    if (!r->m_renderer || !r->setUp()) {
        __android_log_print(ANDROID_LOG_ERROR, kTag, "renderer: no software renderer: %s",
                            SDL_GetError());
        return nullptr;
    }
    return r;
}

// The window is borrowed: the destructor leaves it alone, so it must outlive the renderer. A
// hardware renderer is tried first and a software one second, and m_accelerated records what SDL
// really delivered.
std::unique_ptr<Renderer> Renderer::createForWindow(SDL_Window* window) {
    if (!window || !initVideo()) return nullptr;
    std::unique_ptr<Renderer> r(new Renderer());
    r->m_window = window;
    r->m_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!r->m_renderer) r->m_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r->m_renderer || !r->setUp()) {
        __android_log_print(ANDROID_LOG_ERROR, kTag, "renderer: none for the window: %s",
                            SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r->m_renderer, &info) == 0)
        r->m_accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    return r;
}

// Runs once m_renderer exists, because the format and blend choices below depend on what that
// renderer supports.
bool Renderer::setUp() {
    // flush passes m_vertices to SDL through a cast instead of copying, so the two vertex layouts
    // must agree byte for byte. A mismatch stops the build here.
    static_assert(sizeof(SdlVertex) == sizeof(SDL_Vertex));
    static_assert(offsetof(SdlVertex, r) == offsetof(SDL_Vertex, color));
    static_assert(offsetof(SdlVertex, u) == offsetof(SDL_Vertex, tex_coord));
    {
        std::lock_guard<std::mutex> lock(g_liveMutex);
        m_serial = g_nextSerial++;
        liveSerials().insert(m_serial);
    }
    // Premultiplied pictures blend as ONE, ONE_MINUS_SRC_ALPHA; a renderer that refuses that
    // mode (the software one) gets straight alpha and the standard blend.
    SDL_BlendMode pre = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    m_premultipliedBlend = static_cast<int>(pre);
    // Textures in the target's own format take SDL's plain copy and blend paths; any other
    // format is converted pixel by pixel on every draw in software.
    m_textureFormat = SDL_PIXELFORMAT_ARGB8888;
    SDL_RendererInfo info;
    if (m_surface) {
        m_textureFormat = m_surface->format->format;
    } else if (SDL_GetRendererInfo(m_renderer, &info) == 0 && info.num_texture_formats > 0) {
        // The first listed format is the fallback; the window's own format replaces it if the
        // renderer lists that one too.
        m_textureFormat = info.texture_formats[0];
        const Uint32 window = m_window ? SDL_GetWindowPixelFormat(m_window) : 0;
        for (Uint32 i = 0; i < info.num_texture_formats; ++i)
            if (info.texture_formats[i] == window) m_textureFormat = window;
    }
    // Keeps a packed four-byte format with alpha and replaces anything else. The RGB888 surface
    // made by createOffscreen has no alpha channel, so offscreen textures end up as ARGB8888.
    if (SDL_ISPIXELFORMAT_FOURCC(m_textureFormat) || SDL_BYTESPERPIXEL(m_textureFormat) != 4 ||
        !SDL_ISPIXELFORMAT_ALPHA(m_textureFormat))
        m_textureFormat = SDL_PIXELFORMAT_ARGB8888;
    // Whether a custom blend mode is supported shows when it is set on a texture, so a 1x1 texture
    // is made for the test. If even that cannot be created, m_premultiplied is false and straight
    // alpha is used.
    SDL_Texture* probe =
        SDL_CreateTexture(m_renderer, m_textureFormat, SDL_TEXTUREACCESS_STATIC, 1, 1);
    m_premultiplied = probe && SDL_SetTextureBlendMode(probe, pre) == 0;
    if (probe) SDL_DestroyTexture(probe);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    m_frameWidth = static_cast<float>(getWidth());
    m_frameHeight = static_cast<float>(getHeight());
    return true;
}

// The serial is withdrawn first, so isAlive already says no when SDL_DestroyRenderer takes the
// renderer's textures with it. The surface goes last because the software renderer draws into it.
Renderer::~Renderer() {
    {
        std::lock_guard<std::mutex> lock(g_liveMutex);
        liveSerials().erase(m_serial);
    }
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
}

int Renderer::getWidth() const {
    int w = 0, h = 0;
    if (m_surface) return m_surface->w;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return w;
}

int Renderer::getHeight() const {
    int w = 0, h = 0;
    if (m_surface) return m_surface->h;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return h;
}

void Renderer::beginFrame(const Color4B& clear) {
    static std::atomic<uint64_t> frames{0};
    // The counter is shared by all renderers, so two of them never carry the same frame serial.
    m_frameSerial = ++frames;
    m_stats = Stats();
    m_clips.clear();
    m_frameWidth = static_cast<float>(getWidth());
    m_frameHeight = static_cast<float>(getHeight());
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawColor(m_renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(m_renderer);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

void Renderer::endFrame() {
    flush();
}

// For an offscreen target this is the same as endFrame: the picture is simply left in the surface.
void Renderer::present() {
    flush();
    if (m_window) SDL_RenderPresent(m_renderer);
}

// Draws the queued batch under the SDL clip in force now, which is why clip changes call it before
// applyClip. The texture and opaque flag survive the flush, so the next append with the same pair
// goes on without another one.
void Renderer::flush() {
    if (m_indices.empty()) return;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    if (m_batchTexture) {
        if (m_batchOpaque)
            blend = SDL_BLENDMODE_NONE;
        else if (m_premultiplied)
            blend = static_cast<SDL_BlendMode>(m_premultipliedBlend);
        // Blend mode belongs to the texture in SDL, so it is set for each batch. Without a
        // texture, the renderer's own draw blend mode applies, set in setUp and beginFrame.
        SDL_SetTextureBlendMode(m_batchTexture, blend);
    }
    // The recorder gets copies, taken before the vectors are cleared below.
    if (m_recorder)
        m_recorder->push_back({m_batchTexture, static_cast<int>(blend), m_vertices, m_indices});
    SDL_RenderGeometry(m_renderer, m_batchTexture, reinterpret_cast<SDL_Vertex*>(m_vertices.data()),
                       static_cast<int>(m_vertices.size()), m_indices.data(),
                       static_cast<int>(m_indices.size()));
    ++m_stats.drawCalls;
    m_stats.triangles += static_cast<unsigned>(m_indices.size() / 3);
    m_vertices.clear();
    m_indices.clear();
}

void Renderer::append(SDL_Texture* texture, bool opaque, const DrawVertex* v, int n, const int* idx,
                      int ni, float texW, float texH) {
    if (texture != m_batchTexture || opaque != m_batchOpaque) {
        flush();
        m_batchTexture = texture;
        m_batchOpaque = opaque;
    }
    // Incoming indices count from 0 within their own call, so they are shifted by what is already
    // queued. After one quad the base is 4, and index 2 of the next quad becomes 6. It must be
    // read after the possible flush above, which empties the vector.
    const int base = static_cast<int>(m_vertices.size());
    const bool pre = texture && m_premultiplied;
    for (int i = 0; i < n; ++i) {
        const DrawVertex& d = v[i];
        SdlVertex s;
        s.x = d.pos.x;
        s.y = d.pos.y;
        if (pre) {
            // Colour and opacity multiply a premultiplied texel as a whole.
            s.r = static_cast<uint8_t>((d.color.r * d.color.a + 127) / 255);
            s.g = static_cast<uint8_t>((d.color.g * d.color.a + 127) / 255);
            s.b = static_cast<uint8_t>((d.color.b * d.color.a + 127) / 255);
        } else {
            s.r = d.color.r;
            s.g = d.color.g;
            s.b = d.color.b;
        }
        s.a = d.color.a;
        // Callers give texture positions in pixels and SDL wants fractions: x = 32 in a texture
        // 128 wide becomes 0.25. Untextured calls pass a width of 0 and get 0 instead of a
        // division by zero.
        s.u = texW > 0 ? d.tex.x / texW : 0;
        s.v = texH > 0 ? d.tex.y / texH : 0;
        m_vertices.push_back(s);
    }
    for (int i = 0; i < ni; ++i) m_indices.push_back(base + idx[i]);
}

void Renderer::drawTriangles(Texture2D* texture, const DrawVertex* vertices, int vertexCount,
                             const int* indices, int indexCount) {
    if (!vertices || vertexCount <= 0 || !indices || indexCount < 3 || indexCount % 3 != 0) return;
    // All indices are checked before anything is queued, so a bad one drops the whole call and
    // leaves the batch as it was.
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] < 0 || indices[i] >= vertexCount) return;
    SDL_Texture* sdl = nullptr;
    float w = 0, h = 0;
    if (texture) {
        sdl = texture->sdlTexture(this);
        if (!sdl) return;
        w = static_cast<float>(texture->getPixelsWide());
        h = static_cast<float>(texture->getPixelsHigh());
    }
    // An opaque texture at full opacity is copied, not blended (a large saving in software).
    bool opaque = texture && texture->isOpaque();
    for (int i = 0; opaque && i < vertexCount; ++i) opaque = vertices[i].color.a == 255;
    append(sdl, opaque, vertices, vertexCount, indices, indexCount, w, h);
}

// Pairs each corner of the node-space quad with a texture corner in the same order, then
// transforms the positions. Flips swap texture corners, so the quad's place on screen does not
// change.
void Renderer::drawQuad(Texture2D* texture, const Rect& tr, bool rotated, const Rect& q,
                        const AffineTransform& t, const Color4B& color, bool flipX, bool flipY) {
    if (color.a == 0 || q.size.width == 0 || q.size.height == 0) return;
    // Corners of the quad: bottom-left, bottom-right, top-left, top-right (node space, y up).
    const Vec2 local[4] = {{q.getMinX(), q.getMinY()},
                           {q.getMaxX(), q.getMinY()},
                           {q.getMinX(), q.getMaxY()},
                           {q.getMaxX(), q.getMaxY()}};
    // Texture corners in the same order; texture rows run downwards.
    float l = tr.getMinX(), r = tr.getMaxX(), top = tr.getMinY(), bottom = tr.getMaxY();
    Vec2 tex[4];
    if (!rotated) {
        if (flipX) std::swap(l, r);
        if (flipY) std::swap(top, bottom);
        tex[0] = {l, bottom};
        tex[1] = {r, bottom};
        tex[2] = {l, top};
        tex[3] = {r, top};
    } else {
        // Stored turned clockwise: the picture's left edge is the region's top edge.
        Vec2 bl{l, top}, br{l, bottom}, tl{r, top}, trr{r, bottom};
        if (flipX) {
            std::swap(bl, br);
            std::swap(tl, trr);
        }
        if (flipY) {
            std::swap(bl, tl);
            std::swap(br, trr);
        }
        tex[0] = bl;
        tex[1] = br;
        tex[2] = tl;
        tex[3] = trr;
    }
    DrawVertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {t.apply(local[i]), color, tex[i]};
    drawCorners(texture, v);
}

void Renderer::drawCorners(Texture2D* texture, const DrawVertex c[4]) {
    // What the target or the clip cannot show is not sent at all.
    const Vec2 pos[4] = {c[0].pos, c[1].pos, c[2].pos, c[3].pos};
    if (isOutside(pos)) {
        ++m_stats.culled;
        return;
    }
    // A picture turned a quarter: the texture's x changes up the quad's left edge. SDL's
    // software renderer takes two triangles forming a rectangle for a plain copy and loses
    // that turn; a fan round the centre is drawn as triangles.
    if (c[0].tex.x != c[2].tex.x) {
        DrawVertex v[5] = {c[0], c[1], c[2], c[3], c[0]};
        // Corners 0 and 3 lie on one diagonal, so their midpoint is the centre of the quad, in
        // position and in texture alike. The fifth vertex takes its colour from corner 0.
        v[4].pos = Vec2((c[0].pos.x + c[3].pos.x) / 2, (c[0].pos.y + c[3].pos.y) / 2);
        v[4].tex = Vec2((c[0].tex.x + c[3].tex.x) / 2, (c[0].tex.y + c[3].tex.y) / 2);
        static const int fan[12] = {4, 0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0};
        drawTriangles(texture, v, 5, fan, 12);
        return;
    }
    static const int idx[6] = {0, 1, 2, 2, 1, 3};
    drawTriangles(texture, c, 4, idx, 6);
}

void Renderer::drawSolidRect(const Rect& q, const AffineTransform& t, const Color4B& color) {
    if (color.a == 0) return;
    const Vec2 local[4] = {{q.getMinX(), q.getMinY()},
                           {q.getMaxX(), q.getMinY()},
                           {q.getMinX(), q.getMaxY()},
                           {q.getMaxX(), q.getMaxY()}};
    DrawVertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {t.apply(local[i]), color, {}};
    static const int idx[6] = {0, 1, 2, 2, 1, 3};
    drawTriangles(nullptr, v, 4, idx, 6);
}

// SDL clips to upright rectangles, so a turned rectangle is widened to its bounding box. The stack
// stores the intersection with the parent: 50 to 150 inside 0 to 100 becomes 50 to 100. Disjoint
// clips get a size of 0 and still take a stack entry, so each push needs its popClip.
void Renderer::pushClip(const Rect& rect, const AffineTransform& t) {
    const Vec2 c[4] = {
        t.apply({rect.getMinX(), rect.getMinY()}), t.apply({rect.getMaxX(), rect.getMinY()}),
        t.apply({rect.getMinX(), rect.getMaxY()}), t.apply({rect.getMaxX(), rect.getMaxY()})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    if (!m_clips.empty()) {
        const Rect& o = m_clips.back();
        x0 = std::max(x0, o.getMinX());
        y0 = std::max(y0, o.getMinY());
        x1 = std::min(x1, o.getMaxX());
        y1 = std::min(y1, o.getMaxY());
    }
    m_clips.emplace_back(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    flush();
    applyClip();
}

bool Renderer::isOutside(const Rect& rect, const AffineTransform& t) const {
    const Vec2 c[4] = {
        t.apply({rect.getMinX(), rect.getMinY()}), t.apply({rect.getMaxX(), rect.getMinY()}),
        t.apply({rect.getMinX(), rect.getMaxY()}), t.apply({rect.getMaxX(), rect.getMaxY()})};
    return isOutside(c);
}

// Compares the corners' bounding box with the current clip, or with the whole target if there is
// none. Touching an edge counts as outside. A turned quad whose box overlaps the view is kept even
// if its shape misses it, which costs a draw but loses nothing.
bool Renderer::isOutside(const Vec2 c[4]) const {
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    Rect view(0, 0, m_frameWidth, m_frameHeight);
    if (!m_clips.empty()) view = m_clips.back();
    return x1 <= view.getMinX() || x0 >= view.getMaxX() || y1 <= view.getMinY() ||
           y0 >= view.getMaxY();
}

void Renderer::popClip() {
    if (m_clips.empty()) return;
    flush();
    m_clips.pop_back();
    applyClip();
}

void Renderer::applyClip() {
    if (m_clips.empty()) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    // Pixels whose centres lie inside the rectangle.
    const Rect& c = m_clips.back();
    SDL_Rect r;
    r.x = static_cast<int>(std::lround(c.getMinX()));
    r.y = static_cast<int>(std::lround(c.getMinY()));
    // Rounds both edges and subtracts, instead of rounding the width, so neighbouring clips meet
    // without a gap or an overlap. From 10.4 to 20.6 gives x = 10 and w = 21 - 10 = 11.
    r.w = std::max(0, static_cast<int>(std::lround(c.getMaxX())) - r.x);
    r.h = std::max(0, static_cast<int>(std::lround(c.getMaxY())) - r.y);
    if (r.w == 0 || r.h == 0) {
        // An empty SDL clip rectangle means no clipping; keep one pixel off the target instead.
        r = {-2, -2, 1, 1};
    }
    SDL_RenderSetClipRect(m_renderer, &r);
}

// Clears the output first, so a failed call leaves it empty. A rectangle that reaches past the
// target is refused, not cropped.
bool Renderer::readPixels(int x, int y, int width, int height, PixelData& out) {
    out = PixelData();
    if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > getWidth() ||
        y + height > getHeight())
        return false;
    // Queued triangles are not in the target yet and would be missing from the result.
    flush();
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    SDL_Rect r{x, y, width, height};
    if (SDL_RenderReadPixels(m_renderer, &r, SDL_PIXELFORMAT_ABGR8888, rgba.data(), width * 4) != 0)
        return false;
    out.width = width;
    out.height = height;
    out.rgba = std::move(rgba);
    return true;
}

}  // namespace engine
