#include "app/frontend/MeshBatch.h"

#include <algorithm>
#include <cmath>

namespace app::frontend {

MeshBatch::Bucket& MeshBatch::BucketFor(const Look& look) {
    for (std::size_t i = 0; i < m_used; ++i)
        if (m_buckets[i].look == look) return m_buckets[i];
    if (m_used == m_buckets.size()) m_buckets.emplace_back();
    Bucket& b = m_buckets[m_used++];
    b.look = look;
    b.vertices.clear();
    b.indices.clear();
    return b;
}

void MeshBatch::Clear() { m_used = 0; }

void MeshBatch::Add(const Look& look, const engine::Matrix4x4& modelView, const Source& mesh, engine::Color tint,
                    bool farSideFirst) {
    if (!mesh.position || mesh.vertexCount == 0 || mesh.indexCount == 0) return;
    Bucket& b = BucketFor(m_shapesOnly ? Look{} : look);
    const auto& m = modelView.m;  // column-major: m[column][row]
    // Normals go through the inverse transpose of the placement's 3x3 part, as GL's normal matrix does: its
    // cofactors, with the determinant's sign (mirrored placements), give the same directions.
    const engine::Vector3 cx{m[0][0], m[0][1], m[0][2]}, cy{m[1][0], m[1][1], m[1][2]}, cz{m[2][0], m[2][1], m[2][2]};
    const engine::Vector3 nx = engine::Vector3::Cross(cy, cz), ny = engine::Vector3::Cross(cz, cx), nz = engine::Vector3::Cross(cx, cy);
    const float sign = engine::Vector3::Dot(cx, nx) < 0 ? -1.0f : 1.0f;
    const auto first = static_cast<std::uint32_t>(b.vertices.size());
    auto at = [&](const void* p, std::size_t i) {
        return reinterpret_cast<const float*>(reinterpret_cast<const unsigned char*>(p) + i * mesh.stride);
    };
    b.vertices.reserve(b.vertices.size() + mesh.vertexCount);
    for (std::size_t i = 0; i < mesh.vertexCount; ++i) {
        const float* p = at(mesh.position, i);
        Vertex v{};
        v.position = {m[0][0] * p[0] + m[1][0] * p[1] + m[2][0] * p[2] + m[3][0],
                      m[0][1] * p[0] + m[1][1] * p[1] + m[2][1] * p[2] + m[3][1],
                      m[0][2] * p[0] + m[1][2] * p[1] + m[2][2] * p[2] + m[3][2]};
        if (m_shapesOnly) {
            b.vertices.push_back(v);
            continue;
        }
        if (mesh.normal) {
            const float* n = at(mesh.normal, i);
            // Each row of the cofactor matrix dotted with the normal.
            const engine::Vector3 t{nx.x * n[0] + ny.x * n[1] + nz.x * n[2], nx.y * n[0] + ny.y * n[1] + nz.y * n[2],
                                    nx.z * n[0] + ny.z * n[1] + nz.z * n[2]};
            const float length = t.magnitude();
            v.normal = length > 0 ? t * (sign / length) : engine::Vector3::up();
        }
        if (mesh.uv) {
            const float* uv = at(mesh.uv, i);
            v.uv[0] = uv[0];
            v.uv[1] = uv[1];
        }
        if (mesh.rgba) {
            const float* c = at(mesh.rgba, i);
            v.color[0] = c[0] * tint.r, v.color[1] = c[1] * tint.g, v.color[2] = c[2] * tint.b, v.color[3] = c[3] * tint.a;
        } else {
            v.color[0] = tint.r, v.color[1] = tint.g, v.color[2] = tint.b, v.color[3] = tint.a;
        }
        b.vertices.push_back(v);
    }
    b.indices.reserve(b.indices.size() + mesh.indexCount);
    // Far side first takes two sweeps: the triangles facing away from the eye (at the view's origin), then the rest.
    for (int sweep = farSideFirst ? 0 : 1; sweep < 2; ++sweep) {
        for (std::size_t i = 0; i + 2 < mesh.indexCount; i += 3) {
            const std::uint32_t a = mesh.indices[i], c = mesh.indices[i + 1], d = mesh.indices[i + 2];
            // A triangle naming a vertex the mesh does not have is left out rather than read past the vertices.
            if (a >= mesh.vertexCount || c >= mesh.vertexCount || d >= mesh.vertexCount) continue;
            if (farSideFirst) {
                const Vertex &va = b.vertices[first + a], &vc = b.vertices[first + c], &vd = b.vertices[first + d];
                const bool away = engine::Vector3::Dot(va.normal + vc.normal + vd.normal, va.position) > 0;
                if (away != (sweep == 0)) continue;
            }
            b.indices.insert(b.indices.end(), {first + a, first + c, first + d});
        }
    }
}

}  // namespace app::frontend
