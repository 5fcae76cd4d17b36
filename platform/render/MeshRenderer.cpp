/*
 * Keeps a shared material and an optional own copy, and works out the world box of the primitive.
 * The own copy is made only when material() or SetMaterial asks for it, and it hides the shared
 * one until SetSharedMaterial drops it. The box is recomputed from the transform on each call, so
 * nothing has to be invalidated when the object moves.
 */
#include "platform/render/MeshRenderer.h"

#include <cmath>

#include "platform/engine/Engine.h"

namespace engine {

BW_ENUM(PrimitiveMesh, "PrimitiveMesh",
        {{"Cube", PrimitiveMesh::Cube},
         {"Sphere", PrimitiveMesh::Sphere},
         {"Capsule", PrimitiveMesh::Capsule},
         {"Cylinder", PrimitiveMesh::Cylinder},
         {"Plane", PrimitiveMesh::Plane},
         {"Quad", PrimitiveMesh::Quad}});

BW_COMPONENT(MeshRenderer, "MeshRenderer") {
    t.Setting("mesh", &MeshRenderer::mesh);
    t.Setting("model", &MeshRenderer::model);
    t.Setting("castShadows", &MeshRenderer::castShadows);
    t.Accessor("sharedMaterial", &MeshRenderer::sharedMaterial, &MeshRenderer::SetSharedMaterial);
    // Files usually just say "material"; reading it gives the renderer its own copy, as material() would.
    t.Accessor("material", &MeshRenderer::drawnMaterial, &MeshRenderer::SetMaterial);
}

void MeshRenderer::SetSharedMaterial(const Material& material) {
    m_shared = material;
    // Reset comes after the assignment because `material` may refer to the own copy itself.
    // References obtained from material() are invalid from here on.
    m_instance.reset();
}

Material& MeshRenderer::material() {
    if (!m_instance) m_instance = m_shared;
    return *m_instance;
}

void MeshRenderer::SetMaterial(const Material& material) { m_instance = material; }

Matrix4x4 MeshRenderer::localToWorldMatrix() const { return transform().localToWorldMatrix(); }

Bounds MeshRenderer::MeshBounds(PrimitiveMesh mesh) {
    switch (mesh) {
        case PrimitiveMesh::Capsule:
        case PrimitiveMesh::Cylinder: return Bounds({0, 0, 0}, {1, 2, 1});
        case PrimitiveMesh::Plane: return Bounds({0, 0, 0}, {10, 0, 10});
        case PrimitiveMesh::Quad: return Bounds({0, 0, 0}, {1, 1, 0});
        case PrimitiveMesh::Cube:
        case PrimitiveMesh::Sphere: break;
    }
    return Bounds({0, 0, 0}, {1, 1, 1});
}

Bounds MeshRenderer::bounds() const {
    // The eight transformed corners of the mesh box, boxed again in world axes.
    Bounds local = MeshBounds(mesh);
    Matrix4x4 m = localToWorldMatrix();
    Vector3 lo = local.min(), hi = local.max();
    // Starts as a zero-size box on the first corner, so the result holds only mesh corners and not
    // the world origin.
    Bounds out(m.MultiplyPoint(lo), {0, 0, 0});
    // Each bit of `i` picks low or high on one axis: 5 (binary 101) gives hi.x, lo.y, hi.z.
    for (int i = 1; i < 8; ++i)
        out.Encapsulate(m.MultiplyPoint({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}));
    return out;
}

}  // namespace engine
