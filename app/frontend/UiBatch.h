#pragma once
// The interface's frame as one vertex array in draw order: every fill, outline, picture and text quad appends
// its vertices, and neighbours that share a texture, a clip rectangle and a primitive form one run, so a canvas
// costs a draw per texture or clip change rather than one per widget. No GL here; UiBatchDraw.cpp draws it.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace app::frontend {

// A vertex in screen pixels (y up), its texture coordinate in its texture, and its colour (multiplying the texel).
struct UiVertex {
    float x = 0, y = 0, u = 0, v = 0;
    float r = 1, g = 1, b = 1, a = 1;
};

// A scissor rectangle in whole pixels; `on` false draws unclipped.
struct UiClip {
    int x = 0, y = 0, width = 0, height = 0;
    bool on = false;
    bool operator==(const UiClip& o) const {
        return on == o.on && (!on || (x == o.x && y == o.y && width == o.width && height == o.height));
    }
};

// Consecutive vertices drawn in one call: triangles (three vertices each) or lines (two each).
struct UiRun {
    std::uint32_t texture = 0;
    UiClip clip;
    bool lines = false;
    std::size_t first = 0;
    std::size_t count = 0;
};

class UiBatch {
public:
    // Empties the batch for a new frame, keeping its memory (no allocation once it has grown to a frame).
    void Clear();

    // The clip rectangle of what is appended from now on.
    void SetClip(UiClip clip) { m_clip = clip; }
    const UiClip& clip() const { return m_clip; }

    // A quad as corners in order round it (two triangles: 0 1 2 and 0 2 3).
    void Quad(std::uint32_t texture, const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiVertex& d);
    void Triangle(std::uint32_t texture, const UiVertex& a, const UiVertex& b, const UiVertex& c);
    void Line(std::uint32_t texture, const UiVertex& a, const UiVertex& b);

    const std::vector<UiVertex>& vertices() const { return m_vertices; }
    const std::vector<UiRun>& runs() const { return m_runs; }
    bool empty() const { return m_vertices.empty(); }

private:
    // The run the next `count` vertices join: the last one when it matches, else a new one.
    void Open(std::uint32_t texture, bool lines);

    std::vector<UiVertex> m_vertices;
    std::vector<UiRun> m_runs;
    UiClip m_clip;
};

}  // namespace app::frontend
