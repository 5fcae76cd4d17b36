/*
 * Generates the vertices and triangle indices of the primitive shapes from three building blocks:
 * flat quads, surfaces turned about the y axis, and discs. BuildPrimitiveMesh picks the blocks for
 * a shape, and a local Builder appends them to one mesh, so a shape can combine several. Every
 * triangle passes through one function that settles its winding from the vertex normals, which
 * means the blocks must supply outward normals but need not care about corner order.
 */
#include "app/frontend/PrimitiveMesh.h"

#include <array>
#include <cmath>
#include <utility>

namespace app::frontend {
namespace {

using engine::Vector3;

// Steps of 15 degrees. Lathe and Disc share the count, so a cylinder's caps meet its wall at the
// same rim points.
constexpr int k_Slices = 24;

struct Builder {
    PrimitiveMesh mesh;

    std::uint32_t Vertex(Vector3 p, Vector3 n) {
        mesh.vertices.push_back({p, n.normalized()});
        return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
    }
    // Orders the corners so the winding agrees with the vertex normals; drops slivers (at a pole, say).
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& va = mesh.vertices[a];
        const auto& vb = mesh.vertices[b];
        const auto& vc = mesh.vertices[c];
        Vector3 cross = Vector3::Cross(vb.position - va.position, vc.position - va.position);
        // The cross product's length is twice the triangle's area, so this drops areas below about
        // 5e-7. Its direction would be too unreliable for the winding test below.
        if (cross.sqrMagnitude() < 1e-12f) return;
        // Swapping two corners reverses the cross product. Summing the three normals gives a
        // usable outward direction even where they differ, as on a curved surface.
        if (Vector3::Dot(cross, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
    // u and v are half edges, so the sides measure twice their lengths. The corners run round the
    // outline and the two triangles share the diagonal a-c.
    void Quad(Vector3 centre, Vector3 u, Vector3 v, Vector3 normal) {
        std::uint32_t a = Vertex(centre - u - v, normal), b = Vertex(centre + u - v, normal);
        std::uint32_t c = Vertex(centre + u + v, normal), d = Vertex(centre - u + v, normal);
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A surface of revolution about y; each profile point is (radius, height, normal radius, normal height).
    void Lathe(const std::vector<std::array<float, 4>>& profile) {
        // Indices are offset by what the mesh already holds, so earlier parts stay valid.
        std::uint32_t first = static_cast<std::uint32_t>(mesh.vertices.size());
        for (const auto& p : profile)
            for (int j = 0; j <= k_Slices; ++j) {
                // The last step repeats the first position, giving 25 vertices a ring, so the
                // strip closes without wrapping indices.
                float t = 2 * engine::Mathf::PI * static_cast<float>(j) / k_Slices;
                float c = std::cos(t), s = std::sin(t);
                Vertex({p[0] * c, p[1], p[0] * s}, {p[2] * c, p[3], p[2] * s});
            }
        const std::uint32_t ring = k_Slices + 1;
        for (std::uint32_t i = 0; i + 1 < profile.size(); ++i)
            for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(k_Slices); ++j) {
                // a and b are neighbours on ring i, c and d the points matching them on the next
                // ring. With first = 0, i = 1 and j = 2 they are 27, 28, 52 and 53.
                std::uint32_t a = first + i * ring + j, b = a + 1, c = a + ring, d = c + 1;
                Triangle(a, b, d);
                Triangle(a, d, c);
            }
    }
    // The rim gets its own vertices with the flat normal instead of reusing the wall's, which
    // keeps a cylinder's edge sharply shaded.
    void Disc(float y, float radius, Vector3 normal) {
        std::uint32_t centre = Vertex({0, y, 0}, normal);
        std::uint32_t first = static_cast<std::uint32_t>(mesh.vertices.size());
        for (int j = 0; j <= k_Slices; ++j) {
            float t = 2 * engine::Mathf::PI * static_cast<float>(j) / k_Slices;
            Vertex({radius * std::cos(t), y, radius * std::sin(t)}, normal);
        }
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(k_Slices); ++j)
            Triangle(centre, first + j, first + j + 1);
    }
};

// A hemisphere's profile from its rim (latitude 0) to its pole, `sign` +1 upwards, -1 downwards.
void Hemisphere(std::vector<std::array<float, 4>>& profile, float centreY, float sign, bool includeRim) {
    const int stacks = 8;
    for (int i = includeRim ? 0 : 1; i <= stacks; ++i) {
        // Eight steps of 11.25 degrees. At i = 4 the latitude is 45 degrees, so the radius is
        // about 0.354 and the height lies 0.354 from centreY.
        float lat = 0.5f * engine::Mathf::PI * static_cast<float>(i) / stacks;
        float c = std::cos(lat), s = std::sin(lat) * sign;
        profile.push_back({0.5f * c, centreY + 0.5f * s, c, s});
    }
}

}  // namespace

PrimitiveMesh BuildPrimitiveMesh(PrimitiveShape shape) {
    Builder b;
    switch (shape) {
        case PrimitiveShape::Cube: {
            const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
            for (int i = 0; i < 3; ++i)
                for (float sign : {1.0f, -1.0f}) {
                    Vector3 n = axes[i] * sign;
                    // Each face has four vertices of its own, 24 in all, so normals are not shared
                    // across edges. For i = 0 the normal is right or left, and the face spans up
                    // and forward.
                    b.Quad(n * 0.5f, axes[(i + 1) % 3] * 0.5f, axes[(i + 2) % 3] * 0.5f, n);
                }
            break;
        }
        case PrimitiveShape::Sphere:
        case PrimitiveShape::Capsule: {
            // A capsule's hemispheres are centred at y = -0.5 and 0.5, reaching -1 and 1. Keeping
            // both rims makes Lathe join them with the straight wall; a sphere's rims coincide at
            // y = 0, so the second is left out.
            const float half = shape == PrimitiveShape::Capsule ? 0.5f : 0.0f;
            std::vector<std::array<float, 4>> down, profile;
            Hemisphere(down, -half, -1, true);
            profile.assign(down.rbegin(), down.rend());  // south pole up to the lower rim
            Hemisphere(profile, half, 1, shape == PrimitiveShape::Capsule);
            b.Lathe(profile);
            break;
        }
        case PrimitiveShape::Cylinder:
            // Two rings suffice for a straight wall, and the horizontal normals shade it as round.
            b.Lathe({{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}});
            b.Disc(1, 0.5f, Vector3::up());
            b.Disc(-1, 0.5f, Vector3::down());
            break;
        case PrimitiveShape::Plane:
            b.Quad(Vector3::zero(), Vector3::right() * 5, Vector3::forward() * 5, Vector3::up());
            break;
        case PrimitiveShape::Quad:
            b.Quad(Vector3::zero(), Vector3::right() * 0.5f, Vector3::up() * 0.5f, Vector3::back());
            break;
    }
    // A member of a local is not moved implicitly on return, so without std::move both vectors
    // would be copied.
    return std::move(b.mesh);
}

}  // namespace app::frontend
