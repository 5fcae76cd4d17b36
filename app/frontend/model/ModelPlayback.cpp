/*
 * Turns an animator's state, or the world clock when no animator is running, into clip indices,
 * times and a blend weight, keeping nothing between calls.
 */
#include "app/frontend/model/ModelPlayback.h"

#include <cstdint>

#include "platform/engine/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelAnimator.h"

namespace app::frontend {
namespace {

int ClipIndex(const ModelData& model, const std::string& name) {
    // -1 comes back only for a model without animations, so test for it before indexing.
    if (model.animations.empty()) return -1;
    const int found = name.empty() ? -1 : model.FindAnimation(name);
    return found >= 0 ? found : 0;
}

// A stable offset in [0, 10) seconds per renderer.
float RendererPhase(const engine::MeshRenderer& renderer) {
    std::uint32_t h = static_cast<std::uint32_t>(renderer.GetInstanceID()) * 0x9E3779B1u ^ (17u + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    // The low 24 bits fit a float exactly, so the quotient stays below 1: 0x800000 gives 5
    // seconds.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000) * 10.0f;
}

}  // namespace

ModelPlayback PlaybackFor(const ModelData& model, const engine::MeshRenderer& renderer, double worldTime) {
    const auto* animator = renderer.gameObject().GetComponent<engine::ModelAnimator>();
    // A disabled animator counts as none.
    if (!animator || !animator->isActiveAndEnabled())
        return {{ClipIndex(model, {}), static_cast<float>(worldTime) + RendererPhase(renderer), true}, {}, 1};
    ModelPlayback p;
    p.current = {ClipIndex(model, animator->clip), animator->time(), animator->loop};
    p.weight = animator->blend();
    // At full weight `previous` keeps its defaults; during a blend it shares the current loop
    // flag.
    if (p.weight < 1) p.previous = {ClipIndex(model, animator->previousClip()), animator->previousTime(), animator->loop};
    return p;
}

}  // namespace app::frontend
