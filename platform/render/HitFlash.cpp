#include "platform/render/HitFlash.h"

#include "platform/engine/Engine.h"

namespace engine {
namespace {
const std::string k_FlashGlowProperty = "_EmissionColor";
}

void HitFlash::Flash() {
    if (!m_found) {
        m_found = true;
        std::vector<MeshRenderer*> renderers;
        if (includeChildren)
            renderers = gameObject().GetComponentsInChildren<MeshRenderer>(true);
        else if (auto* own = GetComponent<MeshRenderer>())
            renderers.push_back(own);
        for (MeshRenderer* r : renderers) {
            const Material& m = r->drawnMaterial();
            m_lit.push_back({Ref<MeshRenderer>(r), m.HasProperty(k_FlashGlowProperty) ? m.GetVector(k_FlashGlowProperty) : Vector4{}});
        }
    }
    m_left = duration;
    Apply();
}

void HitFlash::OnUpdate() {
    if (m_left <= 0) return;
    m_left -= Time::deltaTime();
    Apply();
}

void HitFlash::OnDisable() {
    if (m_left <= 0) return;
    m_left = 0;
    Apply();
}

void HitFlash::Apply() {
    const float k = strength();
    for (const Lit& lit : m_lit)
        if (MeshRenderer* r = lit.renderer.get())
            r->material().SetVector(k_FlashGlowProperty, lit.ownGlow + Vector4{color.r * k, color.g * k, color.b * k, 0});
}

BW_COMPONENT(HitFlash, "HitFlash") {
    t.Setting("color", &HitFlash::color);
    t.Setting("duration", &HitFlash::duration);
    t.Setting("includeChildren", &HitFlash::includeChildren);
    t.Property("strength", &HitFlash::strength);
    t.Method("Flash", &HitFlash::Flash);
}

}  // namespace engine
