#pragma once
// A textured node: the whole texture or a region of it (a sprite frame of a sheet), drawn on
// its content size with the node's colour and opacity. Anchor in the middle.
#include <string>

#include "engine/Node.h"

namespace engine {

class Texture2D;
class SpriteFrame;

class Sprite : public Node {
  public:
    static Sprite* create();
    // Null when the file is not found or does not decode.
    static Sprite* create(const std::string& file);
    // A region of the file, in its pixels (rows from the top).
    static Sprite* create(const std::string& file, const Rect& rect);
    // Null for a null texture.
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    // Null for a null frame, or a name that no loaded sheet holds.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);
    Sprite();
    ~Sprite() override;
    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // The file the texture came from ("" for textures made in memory).
    const std::string& getTextureFile() const { return m_texture; }
    // Loads that file's texture (the name is kept even when it does not load).
    void setTextureFile(const std::string& file);
    void setTexture(Texture2D* texture);
    void setTexture(const std::string& file) { setTextureFile(file); }
    Texture2D* getTexture() const { return m_tex; }
    // The region drawn, in texture pixels; the content size becomes the region's size. A
    // content size set later moves the anchor, not the picture.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rectRotated; }
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& name);
    void setDisplayFrame(SpriteFrame* frame) { setSpriteFrame(frame); }
    SpriteFrame* getSpriteFrame() const { return m_frame; }
    bool isFrameDisplayed(SpriteFrame* frame) const { return frame && frame == m_frame; }

    void setFlippedX(bool f) { m_flippedX = f; }
    bool isFlippedX() const { return m_flippedX; }
    void setFlippedY(bool f) { m_flippedY = f; }
    bool isFlippedY() const { return m_flippedY; }

    void draw(Renderer* renderer, const AffineTransform& nodeToTarget, uint8_t opacity) override;

  protected:
    std::string m_texture;
    Texture2D* m_tex = nullptr;
    SpriteFrame* m_frame = nullptr;
    Rect m_rect;
    bool m_rectRotated = false;
    // Where the region's bottom-left corner sits in node space (trimmed sheet frames are
    // placed inside their untrimmed size).
    Vec2 m_offset;
    bool m_flippedX = false;
    bool m_flippedY = false;
};

}  // namespace engine
