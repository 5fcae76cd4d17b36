#pragma once
// Makes a creature glow for a moment when it is hit: Flash() (bound to a damage event in the scene) adds `color`
// to the emission of the MeshRenderer on this object, and with `includeChildren` of those below it, fading back to
// their own glow over `duration` seconds. The renderers lit are the ones there when the flash is created (a slow
// effect parented to a pooled enemy later is not lit); each gets its own material copy then, with its glow
// property looked up once, so a flash, even the first, allocates nothing. Between flashes the component is off
// the update walk (a crowd that is not being hit costs nothing here).
#include <cstddef>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/math/Vector.h"
#include "platform/render/MeshRenderer.h"

namespace engine {

class HitFlash : public Component {
public:
    // Settings.
    Color color{1.0f, 0.85f, 0.7f, 1};
    float duration = 0.25f;
    bool includeChildren = false;

    void Flash();
    void OnCreate() override;
    void OnUpdate() override;
    // A creature put away mid-flash (a pooled enemy) comes back without the glow.
    void OnDisable() override;

    // 1 just after a flash, falling to 0 when it is over.
    float strength() const { return duration > 0 && m_left > 0 ? m_left / duration : 0.0f; }

private:
    struct Lit {
        Ref<MeshRenderer> renderer;
        Vector4 ownGlow;
        std::size_t slot = 0;  // of the glow in the renderer's own material
    };
    void FindRenderers();
    void Apply();

    std::vector<Lit> m_lit;
    bool m_found = false;
    float m_left = 0;
};

}  // namespace engine
