#pragma once
// Base of data assets: shared records loaded once per run from data/assets/PATH.json and referenced as "@PATH".
#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Reflection.h"

namespace engine {

class DataAsset : public Object {
public:
    // The path it was loaded from ("story/stars"), or the name it was created under in code.
    const std::string& assetPath() const { return m_path; }
    // Runs once after every setting of the asset is read.
    virtual void OnAssetLoaded() {}

private:
    friend class AssetStore;
    std::string m_path;
};

template <typename C>
bool RegisterAssetType(const char* name, void (*describe)(TypeBuilder<C>&)) {
    static_assert(std::is_base_of_v<DataAsset, C>);
    TypeInfo info = detail::MakeTypeInfo<C>(name, TypeKind::Asset);
    if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>) {
        info.createAsset = []() -> std::unique_ptr<DataAsset> { return std::make_unique<C>(); };
    }
    TypeInfo& stored = Registry::Add(std::move(info));
    TypeBuilder<C> builder(stored);
    describe(builder);
    return true;
}

}  // namespace engine
