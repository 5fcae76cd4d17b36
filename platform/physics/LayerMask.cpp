/*
 * Keeps one program-wide table of 32 layer names and turns names into layer numbers or bit masks
 * and back. Lookups, renames and resets share that table, so a rename affects later lookups but
 * not masks already built.
 */
#include "platform/physics/LayerMask.h"

#include <array>

#include "platform/engine/Engine.h"

namespace engine {
namespace {

using NameTable = std::array<std::string, LayerMask::k_layerCount>;

void SetBuiltinNames(NameTable& n) {
    n.fill("");
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
}

// Filled on the first call, so it is ready even for callers running during static initialisation.
NameTable& Names() {
    static NameTable names = [] {
        NameTable n;
        SetBuiltinNames(n);
        return n;
    }();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    const auto& names = Names();
    // When two layers share a name, the lower number wins.
    for (int i = 0; i < k_layerCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= k_layerCount) return "";
    return Names()[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    // With the built-in names, "Default" and "Water" set bits 0 and 4, giving 17. The unsigned
    // shift keeps layer 31 clear of signed overflow.
    for (std::string_view n : names)
        if (int layer = NameToLayer(n); layer >= 0) mask |= 1u << layer;
    return static_cast<int>(mask);
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= k_layerCount) throw EngineError("layer numbers must be between 0 and 31");
    Names()[layer] = std::move(name);
}

void LayerMask::ResetLayerNames() {
    SetBuiltinNames(Names());
}

BW_RECORD(LayerMask, "LayerMask") { t.Setting("value", &LayerMask::value); }

}  // namespace engine
