#pragma once
// Object layers 0-31 by name, and layer masks (bit n set = layer n included).
//
// The name table is one per program, like a project's layer settings; code may rename layers at start-up.
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    static constexpr int k_layerCount = 32;

    int value = 0;

    LayerMask() = default;
    LayerMask(int mask) : value(mask) {}
    operator int() const { return value; }
    bool Contains(int layer) const { return layer >= 0 && layer < k_layerCount && ((value >> layer) & 1) != 0; }

    // The layer with this name, or -1.
    static int NameToLayer(std::string_view name);
    // The name of a layer, or "" when it has none (or is out of range).
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    // Names (or with "" unnames) a layer; throws EngineError for a layer outside 0-31.
    static void SetLayerName(int layer, std::string name);
    // Restores the built-in names: "Default"=0, "TransparentFX"=1, "Ignore Raycast"=2, "Water"=4, "UI"=5.
    static void ResetLayerNames();
};

}  // namespace engine
