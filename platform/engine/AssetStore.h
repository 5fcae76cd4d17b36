#pragma once
// Data assets ("@path") and object templates ("%path") of a run: each loaded once, shared by every reference.
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/engine/DataAsset.h"
#include "platform/engine/GameObject.h"

namespace engine {

class World;
class Scene;

class AssetStore {
public:
    explicit AssetStore(World& world);
    ~AssetStore();

    // The asset at data/assets/PATH.json (PATH without the '@'); throws LoadError.
    DataAsset* Load(const std::string& path);
    template <typename T>
    T* Load(const std::string& path) {
        auto* asset = dynamic_cast<T*>(Load(path));
        if (!asset) throw LoadError("asset '" + path + "' is not of the expected type");
        return asset;
    }
    // An asset made in code (tests, run-time sets), referable as "@name".
    template <typename T>
    T* Create(const std::string& name) {
        auto asset = std::make_unique<T>();
        T* raw = asset.get();
        Adopt(name, std::move(asset));
        return raw;
    }
    DataAsset* Find(const std::string& path) const;

    // The root of the template at data/prefabs/PATH.json (PATH without the '%'); throws LoadError. Templates
    // are never live: they are only copied.
    GameObject* LoadTemplate(const std::string& path);
    // A template built in code from an existing hierarchy (moved into the store).
    Scene& templates() { return *m_templates; }

private:
    void Adopt(const std::string& name, std::unique_ptr<DataAsset> asset);

    World& m_world;
    std::unordered_map<std::string, std::unique_ptr<DataAsset>> m_assets;
    std::unique_ptr<Scene> m_templates;
    std::unordered_map<std::string, Ref<GameObject>> m_templateRoots;
    std::set<std::string> m_loading;  // guards against assets or templates that include themselves
};

}  // namespace engine
