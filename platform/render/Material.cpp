/*
 * Sends a property name either to `color`, when it is "_Color", or to a linear search of
 * `vectors`. The colour calls convert and go through the vector calls, so both follow the same
 * rule. Reads leave the material unchanged, while SetVector adds a missing name through
 * VectorSlot.
 */
#include "platform/render/Material.h"

#include "platform/engine/Engine.h"

namespace engine {

BW_RECORD(MaterialVector, "MaterialVector") {
    t.Setting("name", &MaterialVector::name);
    t.Setting("value", &MaterialVector::value);
}

BW_RECORD(Material, "Material") {
    t.Setting("name", &Material::name);
    t.Setting("color", &Material::color);
    t.Setting("vectors", &Material::vectors);
}

namespace {
const std::string k_MainColor = "_Color";
}

bool Material::HasProperty(const std::string& property) const {
    if (property == k_MainColor) return true;
    for (const auto& v : vectors)
        if (v.name == property) return true;
    return false;
}

Vector4 Material::GetVector(const std::string& property) const {
    if (property == k_MainColor) return {color.r, color.g, color.b, color.a};
    for (const auto& v : vectors)
        if (v.name == property) return v.value;
    return {};
}

void Material::SetVector(const std::string& property, Vector4 value) {
    if (property == k_MainColor) {
        color = {value.x, value.y, value.z, value.w};
        return;
    }
    // VectorSlot throws for "_Color", so the main colour has to be handled before this point.
    vectors[VectorSlot(property)].value = value;
}

std::size_t Material::VectorSlot(const std::string& property) {
    if (property == k_MainColor) throw EngineError("Material: \"_Color\" is the main colour, not a vector property");
    for (std::size_t i = 0; i < vectors.size(); ++i)
        if (vectors[i].name == property) return i;
    // Growing the list can move its elements, so a reference into `vectors` may dangle after this;
    // the returned index stays right while the list keeps its order.
    vectors.push_back({property, Vector4{}});
    return vectors.size() - 1;
}

Color Material::GetColor(const std::string& property) const {
    Vector4 v = GetVector(property);
    return {v.x, v.y, v.z, v.w};
}

void Material::SetColor(const std::string& property, Color value) { SetVector(property, {value.r, value.g, value.b, value.a}); }

// Order counts: the same properties added in a different order compare unequal, and so do an
// absent property and one stored as zero.
bool Material::operator==(const Material& other) const {
    if (name != other.name || !(color == other.color) || vectors.size() != other.vectors.size()) return false;
    for (std::size_t i = 0; i < vectors.size(); ++i)
        if (vectors[i].name != other.vectors[i].name || !(vectors[i].value == other.vectors[i].value)) return false;
    return true;
}

}  // namespace engine
