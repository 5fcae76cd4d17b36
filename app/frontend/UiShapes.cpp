/*
 * Turns rectangles, pictures, pie sweeps and rendered text into coloured, textured vertices
 * appended to the painter's batch. Screen y grows upwards while picture rows run downwards, so
 * textured shapes flip the vertical coordinate. Flat shapes sample the solid texel and so travel
 * the same road as pictures. InkOf and FitAspect stand apart from the painter: one finds the part
 * of a picture worth keeping, the other fits a rectangle to a picture's proportions.
 */
#include "app/frontend/UiShapes.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace app::frontend {

using engine::Color;
using engine::Rect;
using engine::Vector2;

void UiPainter::Fill(Rect r, Color c) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    m_batch.Quad(m_solid.texture, Solid(r.x, r.y, c), Solid(r.xMax(), r.y, c), Solid(r.xMax(), r.yMax(), c),
                 Solid(r.x, r.yMax(), c));
}

void UiPainter::Outline(Rect r, Color c) {
    if (c.a <= 0) return;
    // Half a pixel inwards puts the line on pixel centres: x 10 and width 5 give 10.5 and 14.5,
    // the centres of the first and last columns inside.
    const UiVertex corners[4] = {Solid(r.x + 0.5f, r.y + 0.5f, c), Solid(r.xMax() - 0.5f, r.y + 0.5f, c),
                                 Solid(r.xMax() - 0.5f, r.yMax() - 0.5f, c), Solid(r.x + 0.5f, r.yMax() - 0.5f, c)};
    for (int i = 0; i < 4; ++i) m_batch.Line(m_solid.texture, corners[i], corners[(i + 1) % 4]);
}

UiVertex UiPainter::Covered(Rect r, const Sprite* sprite, float x, float y, Color c) const {
    if (!sprite) return Solid(x, y, c);
    // Measured against the whole of r, not the part being drawn: with r from 100 and 200 wide, x
    // 150 gives 0.25. A zero side gives 0 instead of a division by zero.
    const float s = r.width > 0 ? (x - r.x) / r.width : 0;
    const float t = r.height > 0 ? 1 - (y - r.y) / r.height : 0;
    return {x, y, sprite->region.U(s), sprite->region.V(t), c.r, c.g, c.b, c.a};
}

void UiPainter::PicturePart(Rect r, Rect part, const Sprite* sprite, Color c) {
    if (part.width <= 0 || part.height <= 0 || c.a <= 0) return;
    m_batch.Quad(TextureOf(sprite), Covered(r, sprite, part.x, part.y, c), Covered(r, sprite, part.xMax(), part.y, c),
                 Covered(r, sprite, part.xMax(), part.yMax(), c), Covered(r, sprite, part.x, part.yMax(), c));
}

void UiPainter::Sliced(const Sprite& s, Rect r, Color c, float unit) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    // Screen pixels per file pixel: a 12 pixel border with 2 file pixels per unit and unit 3
    // becomes 18 screen pixels.
    const float k = unit / s.pixelsPerUnit;
    float left = s.border[0] * k, bottom = s.border[1] * k, right = s.border[2] * k, top = s.border[3] * k;
    // Opposite borders shrink by one factor and keep their ratio: 30 and 10 in a width of 20
    // become 15 and 5, with nothing left for the middle.
    if (left + right > r.width) {
        const float f = r.width / (left + right);
        left *= f;
        right *= f;
    }
    if (bottom + top > r.height) {
        const float f = r.height / (bottom + top);
        bottom *= f;
        top *= f;
    }
    const float w = static_cast<float>(std::max(s.width, 1)), h = static_cast<float>(std::max(s.height, 1));
    const float xs[4] = {r.x, r.x + left, r.xMax() - right, r.xMax()};
    // Taken from the unshrunk border, so a squeezed corner still shows its whole corner of the
    // picture.
    const float us[4] = {0, s.border[0] / w, 1 - s.border[2] / w, 1};
    const float ys[4] = {r.y, r.y + bottom, r.yMax() - top, r.yMax()};
    // Runs from 1 to 0 because ys climbs from the bottom edge, which shows the picture's last row.
    const float vs[4] = {1, 1 - s.border[1] / h, s.border[3] / h, 0};
    auto at = [&](int i, int j) {
        return UiVertex{xs[i], ys[j], s.region.U(us[i]), s.region.V(vs[j]), c.r, c.g, c.b, c.a};
    };
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) m_batch.Quad(s.region.texture, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
}

void UiPainter::Pie(Rect r, Vector2 centre, float startDeg, float sweepDeg, Color c, const Sprite* sprite) {
    if (c.a <= 0) return;
    // About one step per 3 degrees: a sweep of 90 gives 30 triangles.
    const int steps = std::max(2, static_cast<int>(std::fabs(sweepDeg) / 3));
    const UiVertex middle = Covered(r, sprite, centre.x, centre.y, c);
    UiVertex previous;
    for (int i = 0; i <= steps; ++i) {
        const float a =
            (startDeg + sweepDeg * static_cast<float>(i) / static_cast<float>(steps)) * engine::Mathf::PI / 180.0f;
        const float dx = std::cos(a), dy = std::sin(a);
        // Walk from the centre along the angle to the rectangle's edge.
        const float sx = dx > 1e-6f ? (r.xMax() - centre.x) / dx : dx < -1e-6f ? (r.x - centre.x) / dx : 1e9f;
        // A direction almost parallel to an axis never meets that pair of edges; the huge distance
        // leaves the choice to the other axis.
        const float sy = dy > 1e-6f ? (r.yMax() - centre.y) / dy : dy < -1e-6f ? (r.y - centre.y) / dy : 1e9f;
        // The nearer edge is where the ray leaves: from the middle of a 100 by 60 rectangle at
        // angle 0, sx is 50 and wins over 1e9.
        const float d = std::max(0.0f, std::min(sx, sy));
        const UiVertex edge = Covered(r, sprite, centre.x + dx * d, centre.y + dy * d, c);
        if (i > 0) m_batch.Triangle(TextureOf(sprite), middle, previous, edge);
        previous = edge;
    }
}

void UiPainter::Label(const TextTexture& t, float x, float yTop, Color c) {
    if (c.a <= 0 || t.inkWidth <= 0 || t.inkHeight <= 0) return;
    x += static_cast<float>(t.inkX);
    // The ink offset counts downwards and the screen upwards, hence the minus.
    yTop -= static_cast<float>(t.inkY);
    const float w = static_cast<float>(t.inkWidth), h = static_cast<float>(t.inkHeight);
    const AtlasRegion& g = t.region;
    m_batch.Quad(g.texture, {x, yTop - h, g.u0, g.v1, c.r, c.g, c.b, c.a}, {x + w, yTop - h, g.u1, g.v1, c.r, c.g, c.b, c.a},
                 {x + w, yTop, g.u1, g.v0, c.r, c.g, c.b, c.a}, {x, yTop, g.u0, g.v0, c.r, c.g, c.b, c.a});
}

InkBox InkOf(const std::uint8_t* rgba, int width, int height, int rowBytes) {
    // Starts inside out, so the first inked pixel sets all four limits, and right stays -1 only
    // when there is none.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba + static_cast<std::size_t>(y) * static_cast<std::size_t>(rowBytes);
        for (int x = 0; x < width; ++x)
            if (row[static_cast<std::size_t>(x) * 4 + 3] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    if (right < 0) return {};
    // One transparent pixel more on each side (where the picture has it): a text drawn at a fraction of a pixel
    // then blends towards nothing at its border exactly as the whole picture would.
    left = std::max(left - 1, 0);
    top = std::max(top - 1, 0);
    right = std::min(right + 1, width - 1);
    bottom = std::min(bottom + 1, height - 1);
    // Both limits are inclusive: columns 3 to 7 make a width of 5.
    return {left, top, right - left + 1, bottom - top + 1};
}

Rect FitAspect(Rect r, const Sprite& s) {
    if (s.width <= 0 || s.height <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float aspect = static_cast<float>(s.width) / static_cast<float>(s.height);
    // A rectangle wider than the picture keeps its height: a square picture in 200 by 100 becomes
    // 100 by 100, moved 50 to the right.
    if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        return {r.center().x - w / 2, r.y, w, r.height};
    }
    const float h = r.width / aspect;
    return {r.x, r.center().y - h / 2, r.width, h};
}

}  // namespace app::frontend
