/*
 * Drives a fading glow from one countdown, m_left: Flash fills it, OnUpdate runs it down, and
 * Apply writes the matching glow to each renderer found. Apply writes the whole value and does not
 * add to the last one, so repeated flashes cannot build up and a strength of 0 restores the
 * original glow.
 */
#include "platform/render/HitFlash.h"

#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace engine {
namespace {
const std::string k_FlashGlowProperty = "_EmissionColor";
}

void HitFlash::OnCreate() {
    FindRenderers();
    // Nothing to fade until the first hit.
    SetHookActive(k_HookUpdate, false);
}

void HitFlash::FindRenderers() {
    if (m_found) return;
    // Set before searching, so the search runs once even if it finds nothing.
    m_found = true;
    std::vector<MeshRenderer*> renderers;
    if (includeChildren)
        renderers = gameObject().GetComponentsInChildren<MeshRenderer>(true);
    else if (auto* own = GetComponent<MeshRenderer>())
        renderers.push_back(own);
    for (MeshRenderer* r : renderers) {
        const Material& drawn = r->drawnMaterial();
        // Copied before material() and VectorSlot are called below, so that it records the glow as
        // drawn before the flash.
        const Vector4 ownGlow = drawn.HasProperty(k_FlashGlowProperty) ? drawn.GetVector(k_FlashGlowProperty) : Vector4{};
        m_lit.push_back({Ref<MeshRenderer>(r), ownGlow, r->material().VectorSlot(k_FlashGlowProperty)});
    }
}

// A hit during a flash starts it over at full strength. With a duration of 0 Apply writes the
// plain glow and updates stay off.
void HitFlash::Flash() {
    FindRenderers();
    m_left = duration;
    Apply();
    SetHookActive(k_HookUpdate, m_left > 0);
}

void HitFlash::OnUpdate() {
    if (m_left > 0) {
        m_left -= Time::deltaTime();
        // Also runs on the frame where m_left passes zero; that last write removes the glow.
        Apply();
    }
    // Faded out: off the update walk until the next flash.
    if (m_left <= 0) SetHookActive(k_HookUpdate, false);
}

void HitFlash::OnDisable() {
    SetHookActive(k_HookUpdate, false);
    if (m_left <= 0) return;
    // Zeroed before Apply, which then writes strength 0.
    m_left = 0;
    Apply();
}

void HitFlash::Apply() {
    const float k = strength();
    for (Lit& lit : m_lit)
        if (MeshRenderer* r = lit.renderer.get()) {
            Material& m = r->material();
            // A material set on the renderer since then: its glow is looked up again.
            if (!m.SlotHolds(lit.slot, k_FlashGlowProperty)) lit.slot = m.VectorSlot(k_FlashGlowProperty);
            // With 0.1 of 0.25 seconds left, k is 0.4. The fourth number stays the renderer's own.
            m.vectors[lit.slot].value = lit.ownGlow + Vector4{color.r * k, color.g * k, color.b * k, 0};
        }
}

BW_COMPONENT(HitFlash, "HitFlash") {
    t.Setting("color", &HitFlash::color);
    t.Setting("duration", &HitFlash::duration);
    t.Setting("includeChildren", &HitFlash::includeChildren);
    t.Property("strength", &HitFlash::strength);
    t.Method("Flash", &HitFlash::Flash);
}

}  // namespace engine
