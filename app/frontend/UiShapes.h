#pragma once
// The interface's shapes as quads of a UiBatch: flat fills and outlines, pictures (stretched, in part, nine-sliced,
// pie-filled) and text labels, each sampling its place in a texture page. No GL.
#include <array>
#include <cstdint>

#include "app/frontend/UiBatch.h"
#include "platform/math/Geometry.h"

namespace app::frontend {

// Where a picture lies in its texture: u across, v down the picture's rows (v0 its top row, v1 below its bottom).
struct AtlasRegion {
    std::uint32_t texture = 0;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    // The texture coordinate of the picture's point (s across, t down; both 0..1).
    float U(float s) const { return u0 + s * (u1 - u0); }
    float V(float t) const { return v0 + t * (v1 - v0); }
};

// An interface picture and how to stretch it.
struct Sprite {
    AtlasRegion region;
    int width = 0, height = 0;                // file pixels
    std::array<float, 4> border{0, 0, 0, 0};  // nine-slice border in file pixels: left, bottom, right, top
    float pixelsPerUnit = 1;                  // file pixels per canvas unit
    bool sliced() const { return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0; }
};

// A rendered text: white glyphs on transparent pixels, drawn with the text's colour as the vertex colour. Only
// its inked part (the glyphs' box and a transparent pixel round it) is kept and drawn: the rest would blend
// nothing over the frame.
struct TextTexture {
    AtlasRegion region;  // the inked part's place
    int width = 0;       // the whole text's box, as laid out
    int height = 0;
    int inkX = 0, inkY = 0;  // the inked part's top-left corner within the box (y down)
    int inkWidth = 0, inkHeight = 0;
};

// The texel flat fills and outlines sample: white, so they show their colour as it is.
struct SolidTexel {
    std::uint32_t texture = 0;
    float u = 0, v = 0;
};

// Appends shapes to a batch; every shape with zero area or a fully transparent colour adds nothing.
class UiPainter {
public:
    UiPainter(UiBatch& batch, SolidTexel solid) : m_batch(batch), m_solid(solid) {}

    UiBatch& batch() { return m_batch; }

    void Fill(engine::Rect r, engine::Color c);
    // A one-pixel line along the inside of the rectangle's edge.
    void Outline(engine::Rect r, engine::Color c);
    // The part `part` of a rectangle `r` covered by a picture (flat without one), showing the matching part of it.
    void PicturePart(engine::Rect r, engine::Rect part, const Sprite* sprite, engine::Color c);
    // Nine-slice: the corners keep their size, the edges stretch along one axis, the middle along both. `unit` is
    // screen pixels per canvas unit; borders wider than the rectangle shrink to fit.
    void Sliced(const Sprite& sprite, engine::Rect r, engine::Color c, float unit);
    // The part of a rectangle swept from `startDeg` by `sweepDeg` (negative: clockwise) around `centre`.
    void Pie(engine::Rect r, engine::Vector2 centre, float startDeg, float sweepDeg, engine::Color c, const Sprite* sprite);
    // A text with its box's top-left corner at (x, yTop).
    void Label(const TextTexture& text, float x, float yTop, engine::Color c);

private:
    UiVertex Solid(float x, float y, engine::Color c) const { return {x, y, m_solid.u, m_solid.v, c.r, c.g, c.b, c.a}; }
    // A point of `r`, the picture's texture coordinate following the position within `r` (rows run top-down, the
    // screen bottom-up); flat without a picture.
    UiVertex Covered(engine::Rect r, const Sprite* sprite, float x, float y, engine::Color c) const;
    std::uint32_t TextureOf(const Sprite* sprite) const { return sprite ? sprite->region.texture : m_solid.texture; }

    UiBatch& m_batch;
    SolidTexel m_solid;
};

// The box of a picture's pixels with some alpha (8-bit RGBA rows `rowBytes` apart), grown by a pixel on each
// side within the picture (x, y from its top-left corner); all zero when every pixel is transparent.
struct InkBox {
    int x = 0, y = 0, width = 0, height = 0;
};
InkBox InkOf(const std::uint8_t* rgba, int width, int height, int rowBytes);

// The largest rectangle of the picture's proportions centred in `r`.
engine::Rect FitAspect(engine::Rect r, const Sprite& sprite);

}  // namespace app::frontend
