#pragma once
// Draws one primitive mesh with a material at its object's world placement (the state a front-end draws).
//
// `model` names a glTF model under models/ of the data folders ("dragon/emberwing" is models/dragon/emberwing.glb
// or .gltf); the window draws it with its own materials and node animation in place of the primitive, and falls
// back to the primitive when it cannot load it. The engine itself keeps only the name: bounds stay the primitive's.
//
// Materials: `sharedMaterial()` is the material as set in the file or by SetSharedMaterial; `material()` gives
// this renderer its own copy on first use (later changes to it touch this renderer only). The front-end draws
// `drawnMaterial()`: the own copy when there is one, else the shared material. SetSharedMaterial drops the copy.
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/render/Material.h"

namespace engine {

enum class PrimitiveMesh { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

class MeshRenderer : public Component {
public:
    // Settings.
    PrimitiveMesh mesh = PrimitiveMesh::Cube;
    std::string model;
    bool castShadows = true;

    const Material& sharedMaterial() const { return m_shared; }
    void SetSharedMaterial(const Material& material);
    Material& material();
    void SetMaterial(const Material& material);
    const Material& drawnMaterial() const { return m_instance ? *m_instance : m_shared; }
    bool hasOwnMaterial() const { return m_instance.has_value(); }

    Matrix4x4 localToWorldMatrix() const;
    // The world-space box around the mesh (unit primitives: a plane is 10 x 10, the rest fit a unit cube, the
    // capsule is 1 x 2 x 1).
    Bounds bounds() const;
    // Extents of the untransformed mesh.
    static Bounds MeshBounds(PrimitiveMesh mesh);
    // Drawn: enabled on an active object.
    bool isVisible() const { return isActiveAndEnabled(); }

private:
    Material m_shared;
    std::optional<Material> m_instance;
};

}  // namespace engine
