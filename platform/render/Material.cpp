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
    for (auto& v : vectors)
        if (v.name == property) {
            v.value = value;
            return;
        }
    vectors.push_back({property, value});
}

Color Material::GetColor(const std::string& property) const {
    Vector4 v = GetVector(property);
    return {v.x, v.y, v.z, v.w};
}

void Material::SetColor(const std::string& property, Color value) { SetVector(property, {value.r, value.g, value.b, value.a}); }

bool Material::operator==(const Material& other) const {
    if (name != other.name || !(color == other.color) || vectors.size() != other.vectors.size()) return false;
    for (std::size_t i = 0; i < vectors.size(); ++i)
        if (vectors[i].name != other.vectors[i].name || !(vectors[i].value == other.vectors[i].value)) return false;
    return true;
}

}  // namespace engine
