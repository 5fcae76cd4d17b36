#pragma once
// Opaque meshes gathered into one draw per look (picture, glow, blended or not): each added mesh's vertices are
// taken to view space on the CPU as they are added, so a crowd of renderers sharing a look (a board's cells, a
// wave of enemies, a forest) costs one draw rather than one per renderer and primitive. Drawn with the
// fixed-function state SceneDrawer sets up (lighting, fog, colour material); the model-view is left as identity.
// Gathering needs no GL; the two draws live in MeshBatchDraw.cpp.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/math/Geometry.h"
#include "platform/math/Vector.h"

namespace app::frontend {

class MeshBatch {
public:
    struct Look {
        std::uint32_t texture = 0;  // 0 without a picture
        engine::Vector3 glow;       // emission
        bool blended = false;       // see-through by its vertices' alpha: drawn after the opaque looks, depth kept
        bool operator==(const Look&) const = default;
    };
    // Where a mesh's vertex attributes lie: `stride` bytes apart; `uv` and `rgba` may be null (no picture, and
    // then every vertex takes `tint` alone; with `rgba` each vertex's colour is multiplied by `tint`).
    struct Source {
        const engine::Vector3* position = nullptr;
        const engine::Vector3* normal = nullptr;
        const float* uv = nullptr;
        const float* rgba = nullptr;
        std::size_t stride = 0;
        std::size_t vertexCount = 0;
        const std::uint32_t* indices = nullptr;
        std::size_t indexCount = 0;
    };

    // A batch for a depth pass keeps shapes only: every look in one bucket, no normals, pictures or colours.
    explicit MeshBatch(bool shapesOnly = false) : m_shapesOnly(shapesOnly) {}

    // Adds a mesh's triangles placed by `modelView` (its placement times the camera's view). With `farSideFirst`
    // the triangles facing away from the eye go first, so a see-through shape shows its far side behind its near
    // side within one draw.
    void Add(const Look& look, const engine::Matrix4x4& modelView, const Source& mesh, engine::Color tint,
             bool farSideFirst = false);
    // Draws every look's triangles (pictures bound, glow set, blended looks last without writing depth), then
    // empties the batch. Returns the draw calls made.
    int Draw();
    // Draws the gathered triangles as shapes only (a depth pass), then empties the batch.
    int DrawShapes();
    bool empty() const { return m_used == 0; }
    // Forgets the gathered triangles (keeping the memory for the next frame).
    void Clear();

    struct Vertex {
        engine::Vector3 position;  // view space
        engine::Vector3 normal;
        float uv[2];
        float color[4];
    };
    struct Bucket {
        Look look;
        std::vector<Vertex> vertices;
        std::vector<std::uint32_t> indices;
    };
    // The gathered triangles: one bucket per look, in the order the looks first came.
    std::size_t size() const { return m_used; }
    const Bucket& bucket(std::size_t i) const { return m_buckets[i]; }

private:
    Bucket& BucketFor(const Look& look);
    std::vector<Bucket> m_buckets;  // kept between frames with their capacity; the first m_used are this frame's
    std::size_t m_used = 0;
    bool m_shapesOnly = false;
};

}  // namespace app::frontend
