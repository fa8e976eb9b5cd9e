/*
 * Draws part of a sprite according to a percentage, either as a bar that grows from a midpoint or
 * as a radial sweep around it. The geometry is worked out in a unit square with y up, then scaled
 * to the content size and mapped to the texture by one shared vertex helper. The sprite is
 * retained and supplies texture, colour and opacity; it is not drawn itself.
 */
#include "engine/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Renderer.h"
#include "engine/Texture2D.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Texture position of a point of the sprite's quad given in the unit square (y up).
Vec2 texAt(const Rect& region, bool rotated, float nx, float ny) {
    // A rotated frame lies on its side in the sheet, so x on the quad runs along the region's
    // height. Unrotated, y is flipped because texture rows count downwards.
    if (rotated)
        return {region.getMinX() + ny * region.size.width,
                region.getMinY() + nx * region.size.height};
    return {region.getMinX() + nx * region.size.width, region.getMaxY() - ny * region.size.height};
}

// Angle of a direction, swept clockwise from up (counter-clockwise when reversed), in [0, 2pi).
float sweepAngle(float dx, float dy, bool reverse) {
    // Passing x before y makes up the zero direction: right gives a quarter turn, and left gives
    // minus a quarter, which is lifted to three quarters.
    float a = std::atan2(reverse ? -dx : dx, dy);
    if (a < 0) a += kTwoPi;
    return a;
}

}  // namespace

ProgressTimer::ProgressTimer() {
    m_anchorPoint = Vec2::ANCHOR_MIDDLE;
}

ProgressTimer::~ProgressTimer() {
    if (m_sprite) m_sprite->release();
}

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    if (!sprite) return nullptr;
    auto* p = new ProgressTimer();
    p->setSprite(sprite);
    p->autorelease();
    return p;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == m_sprite) return;
    // The new sprite is retained before the old one is released, in case the old one holds the
    // last reference to it.
    if (sprite) sprite->retain();
    if (m_sprite) m_sprite->release();
    m_sprite = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setPercentage(float p) {
    // NaN would pass through clamp unchanged, so it is turned into 0 first.
    m_percentage = std::clamp(p == p ? p : 0.0f, 0.0f, 100.0f);
}

void ProgressTimer::setMidpoint(const Vec2& p) {
    m_midpoint = Vec2(std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f));
}

void ProgressTimer::draw(Renderer* renderer, const AffineTransform& t, uint8_t opacity) {
    if (!renderer || !m_sprite || !m_sprite->getTexture() || m_percentage <= 0) return;
    const Rect& r = m_sprite->getTextureRect();
    const bool rotated = m_sprite->isTextureRectRotated();
    // The texture rectangle keeps the upright size, so width and height are swapped to cover the
    // area a rotated frame takes up in the sheet.
    const Rect region = rotated ? Rect(r.origin.x, r.origin.y, r.size.height, r.size.width) : r;
    const float w = m_contentSize.width, h = m_contentSize.height;
    if (w <= 0 || h <= 0) return;
    const Color4B color(m_sprite->getColor(),
                        static_cast<uint8_t>((m_sprite->getOpacity() * opacity + 127) / 255));
    auto vertex = [&](float nx, float ny) {
        return DrawVertex{t.apply(Vec2(nx * w, ny * h)), color, texAt(region, rotated, nx, ny)};
    };

    if (m_type == Type::BAR) {
        const float a = m_percentage / 100;
        // A change rate of 0 keeps an axis full and 1 lets it follow the percentage. At 40% with
        // rates (1, 0) the half size is (0.2, 0.5).
        Vec2 half((1 - m_barChangeRate.x + a * m_barChangeRate.x) / 2,
                  (1 - m_barChangeRate.y + a * m_barChangeRate.y) / 2);
        Vec2 lo = m_midpoint - half, hi = m_midpoint + half;
        // A bar that sticks out is shifted back in at full length: with midpoint x 0 and half
        // width 0.2, the span -0.2 to 0.2 becomes 0 to 0.4.
        if (lo.x < 0) {
            hi.x -= lo.x;
            lo.x = 0;
        }
        if (hi.x > 1) {
            lo.x -= hi.x - 1;
            hi.x = 1;
        }
        if (lo.y < 0) {
            hi.y -= lo.y;
            lo.y = 0;
        }
        if (hi.y > 1) {
            lo.y -= hi.y - 1;
            hi.y = 1;
        }
        DrawVertex v[4] = {vertex(lo.x, lo.y), vertex(hi.x, lo.y), vertex(lo.x, hi.y),
                           vertex(hi.x, hi.y)};
        renderer->drawCorners(m_sprite->getTexture(), v);
        return;
    }

    // Radial: a fan from the midpoint through the rectangle's edge, from twelve o'clock to the
    // swept angle, with every corner passed on the way.
    const float end = kTwoPi * m_percentage / 100;
    const Vec2 c = m_midpoint;
    // Follows a ray from the midpoint to the nearest side of the unit square. Sides parallel to
    // the ray are skipped to avoid dividing by almost zero, and the clamp absorbs rounding. From
    // the centre, 12.5% ends exactly at the upper right corner, whatever the sprite's proportions.
    auto edge = [&](float angle) {
        float dx = std::sin(angle) * (m_reverse ? -1.0f : 1.0f), dy = std::cos(angle);
        float s = 1e9f;
        if (dx > 1e-6f) s = std::min(s, (1 - c.x) / dx);
        if (dx < -1e-6f) s = std::min(s, -c.x / dx);
        if (dy > 1e-6f) s = std::min(s, (1 - c.y) / dy);
        if (dy < -1e-6f) s = std::min(s, -c.y / dy);
        return Vec2(std::clamp(c.x + dx * s, 0.0f, 1.0f), std::clamp(c.y + dy * s, 0.0f, 1.0f));
    };
    struct Corner {
        float angle;
        Vec2 p;
    };
    std::vector<Corner> corners;
    for (Vec2 p : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)}) {
        // A corner that coincides with the midpoint has no direction and adds no area.
        if (p.x == c.x && p.y == c.y) continue;
        float a = sweepAngle(p.x - c.x, p.y - c.y, m_reverse);
        if (a > 0 && a < end) corners.push_back({a, p});
    }
    // The fan joins neighbouring points, so the corners must follow the sweep or its triangles
    // would overlap.
    std::sort(corners.begin(), corners.end(),
              [](const Corner& a, const Corner& b) { return a.angle < b.angle; });
    std::vector<DrawVertex> v;
    v.push_back(vertex(c.x, c.y));
    Vec2 first = edge(0);
    v.push_back(vertex(first.x, first.y));
    for (const Corner& k : corners) v.push_back(vertex(k.p.x, k.p.y));
    Vec2 last = edge(end);
    v.push_back(vertex(last.x, last.y));
    std::vector<int> idx;
    // At 50% from the centre the points are the centre, top middle, two right corners and bottom
    // middle: five vertices and three triangles, all sharing vertex 0.
    for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) {
        idx.push_back(0);
        idx.push_back(i);
        idx.push_back(i + 1);
    }
    renderer->drawTriangles(m_sprite->getTexture(), v.data(), static_cast<int>(v.size()),
                            idx.data(), static_cast<int>(idx.size()));
}

}  // namespace engine
