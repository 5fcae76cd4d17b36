#pragma once
// A material: the colour and named vector properties a renderer draws with. A plain record, so scene files and
// components hold materials as settings ({"name": "ghost", "color": [0, 1, 0, 0.5]}).
#include <cstddef>
#include <string>
#include <vector>

#include "platform/math/Geometry.h"

namespace engine {

struct MaterialVector {
    std::string name;
    Vector4 value;
};

struct Material {
    std::string name;
    Color color = Color::white();
    std::vector<MaterialVector> vectors;  // named properties ("_EmissionColor", "_Tint", ...)

    // "_Color" is the main colour; any other name is a vector property (absent: zero, HasProperty false).
    bool HasProperty(const std::string& property) const;
    Vector4 GetVector(const std::string& property) const;
    void SetVector(const std::string& property, Vector4 value);
    // The index in `vectors` of a vector property (not "_Color"), added as zero when absent: code that sets one
    // property every frame looks it up once and writes `vectors[slot].value` (SlotHolds tells whether a kept
    // index still names it, after the whole material was replaced, say).
    std::size_t VectorSlot(const std::string& property);
    bool SlotHolds(std::size_t slot, const std::string& property) const {
        return slot < vectors.size() && vectors[slot].name == property;
    }
    Color GetColor(const std::string& property) const;
    void SetColor(const std::string& property, Color value);

    bool operator==(const Material& other) const;
};

}  // namespace engine
