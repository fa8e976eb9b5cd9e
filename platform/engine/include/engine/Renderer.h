#pragma once
// Draws the scene graph with SDL2 as textured triangles (SDL_RenderGeometry). One class for
// both targets: an accelerated renderer on a window, or SDL's software renderer on an
// off-screen surface (tests, headless runs, screenshots). Consecutive triangles that share a
// texture go out in one call.
//
// Target pixels have their origin at the top left; the director hands every node its
// node-to-target transform, so that nodes never see the difference.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ImageCodec.h"
#include "engine/Types.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;
struct SDL_Texture;

namespace engine {

class Texture2D;

// One corner of a triangle: position in target pixels, straight colour and opacity, texture
// coordinates in texture pixels (rows from the top).
struct DrawVertex {
    Vec2 pos;
    Color4B color;
    Vec2 tex;
};

class Renderer {
  public:
    // A vertex as SDL_RenderGeometry takes it (same layout as SDL_Vertex).
    struct GeometryVertex {
        float x, y;
        uint8_t r, g, b, a;
        float u, v;
    };
    // One SDL_RenderGeometry call, as sent (benchmarks replay a frame with bare SDL calls).
    struct RecordedCall {
        SDL_Texture* texture;
        int blendMode;  // SDL_BlendMode of the texture for the call
        std::vector<GeometryVertex> vertices;
        std::vector<int> indices;
    };

    // Software renderer on a width x height surface; null when SDL cannot make one.
    static std::unique_ptr<Renderer> createOffscreen(int width, int height);
    // The window's renderer: accelerated when the system has one, else software.
    static std::unique_ptr<Renderer> createForWindow(SDL_Window* window);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Size of the target in pixels (a window's drawable size may change between frames).
    int getWidth() const;
    int getHeight() const;
    bool isOffscreen() const { return m_surface != nullptr; }
    bool isAccelerated() const { return m_accelerated; }
    // Whether textures go up premultiplied (blended ONE, ONE_MINUS_SRC_ALPHA); renderers without
    // custom blending take straight alpha with the standard blend instead.
    bool usesPremultipliedAlpha() const { return m_premultiplied; }
    SDL_Renderer* getSDLRenderer() const { return m_renderer; }
    // The SDL pixel format textures go up in: the one the target blits fastest from.
    uint32_t getTextureFormat() const { return m_textureFormat; }
    // Counts the frames begun on any renderer of the process (glyph pages in use by a frame).
    uint64_t getFrameSerial() const { return m_frameSerial; }
    uint64_t getSerial() const { return m_serial; }
    static bool isAlive(uint64_t serial);

    void beginFrame(const Color4B& clear);
    // Sends what is batched; the frame can then be read back.
    void endFrame();
    // Shows a window's frame (its pixels cannot be read afterwards); nothing off screen.
    void present();
    void flush();

    // A picture region (texRect in texture pixels, rows from the top; rotated: stored turned
    // 90 degrees clockwise) on the node-space rectangle quad.
    void drawQuad(Texture2D* texture, const Rect& texRect, bool rotated, const Rect& quad,
                  const AffineTransform& nodeToTarget, const Color4B& color, bool flipX = false,
                  bool flipY = false);
    // A quad from its corners: bottom-left, bottom-right, top-left, top-right.
    void drawCorners(Texture2D* texture, const DrawVertex corners[4]);
    // A plain colour on the node-space rectangle.
    void drawSolidRect(const Rect& quad, const AffineTransform& nodeToTarget, const Color4B& color);
    // Triangles; a null texture draws plain colour.
    void drawTriangles(Texture2D* texture, const DrawVertex* vertices, int vertexCount,
                       const int* indices, int indexCount);

    // Clipping to a node-space rectangle (its bounding box on the target), nested clips meet.
    void pushClip(const Rect& rect, const AffineTransform& nodeToTarget);
    void popClip();
    // Whether a node-space rectangle falls wholly outside the current clip (or the target).
    bool isOutside(const Rect& rect, const AffineTransform& nodeToTarget) const;

    // Target pixels (rows from the top) as straight RGBA; false outside the target.
    bool readPixels(int x, int y, int width, int height, PixelData& out);

    struct Stats {
        unsigned drawCalls = 0;
        unsigned triangles = 0;
        unsigned culled = 0;  // quads left out, wholly off the target or the clip
    };
    const Stats& getFrameStats() const { return m_stats; }
    // While set, every call sent is also appended there.
    void setRecorder(std::vector<RecordedCall>* recorder) { m_recorder = recorder; }

  private:
    Renderer() = default;
    bool setUp();
    void applyClip();
    bool isOutside(const Vec2 corners[4]) const;
    void append(SDL_Texture* texture, bool opaque, const DrawVertex* v, int n, const int* idx,
                int ni, float texW, float texH);

    SDL_Renderer* m_renderer = nullptr;
    SDL_Surface* m_surface = nullptr;
    SDL_Window* m_window = nullptr;
    bool m_accelerated = false;
    bool m_premultiplied = false;
    int m_premultipliedBlend = 0;
    uint32_t m_textureFormat = 0;
    uint64_t m_frameSerial = 0;
    uint64_t m_serial = 0;
    SDL_Texture* m_batchTexture = nullptr;
    bool m_batchOpaque = false;  // drawn as a plain copy, no blending
    using SdlVertex = GeometryVertex;
    std::vector<SdlVertex> m_vertices;
    std::vector<RecordedCall>* m_recorder = nullptr;
    std::vector<int> m_indices;
    std::vector<Rect> m_clips;                  // target pixels
    float m_frameWidth = 0, m_frameHeight = 0;  // the target's size as the frame began
    Stats m_stats;
};

}  // namespace engine
