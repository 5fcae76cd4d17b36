/*
 * Loads assets and templates from content files on first request and answers later requests from
 * two maps. Assets are owned by the store itself, while template objects live in a private scene
 * and are only referenced from their map. Both loads follow the same path: look in the map, refuse
 * a path that is already being loaded, find the file, mark the path, read, then record the result.
 * The markers share one set, with "@" and "%" keeping an asset and a template of the same path
 * apart.
 */
#include "platform/engine/AssetStore.h"

#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/World.h"

namespace engine {
namespace {

// Clears a marker when loading ends, whether it succeeded or not.
struct LoadingGuard {
    // Refers to the store's own set, so the guard must not outlive it.
    std::set<std::string>& set;
    std::string key;
    ~LoadingGuard() { set.erase(key); }
};

}  // namespace

AssetStore::AssetStore(World& world) : m_world(world), m_templates(std::make_unique<Scene>("Templates")) {}

// Template objects go first, because their settings may hold plain pointers to assets, which stay
// valid until the second line.
AssetStore::~AssetStore() {
    m_templates.reset();
    m_assets.clear();
}

// A name already in use gets the new asset, and the earlier one is destroyed. Load looks in the
// same map first, so an asset adopted here takes precedence over a file of that path.
void AssetStore::Adopt(const std::string& name, std::unique_ptr<DataAsset> asset) {
    asset->m_path = name;
    if (asset->name().empty()) asset->SetName(name);
    m_assets[name] = std::move(asset);
}

DataAsset* AssetStore::Find(const std::string& path) const {
    auto it = m_assets.find(path);
    return it == m_assets.end() ? nullptr : it->second.get();
}

DataAsset* AssetStore::Load(const std::string& path) {
    if (DataAsset* a = Find(path)) return a;
    // The asset enters the map only when complete, so a nested Load of the same path misses in
    // Find and is caught here instead of recursing without end.
    if (m_loading.count("@" + path)) throw LoadError("asset '" + path + "' refers to itself");
    auto file = m_world.FindContent("assets", path + ".json");
    if (!file) throw LoadError("no asset '" + path + "'");
    m_loading.insert("@" + path);
    LoadingGuard guard{m_loading, "@" + path};
    Json doc = ParseContentJson(file->string(), ReadContentFile(*file));
    if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string())
        throw LoadError(file->string() + ": an asset file must be a JSON object with a \"type\"");
    const TypeInfo* info = Registry::Find(doc["type"].get<std::string>());
    if (!info || info->kind != TypeKind::Asset || !info->createAsset)
        throw LoadError(file->string() + ": unknown asset type '" + doc["type"].get<std::string>() + "'");
    std::unique_ptr<DataAsset> asset = info->createAsset();
    // The name is only the last part of the path, "blue" for "ui/blue"; m_path keeps the whole
    // path.
    asset->SetName(std::filesystem::path(path).filename().string());
    asset->m_path = path;
    SceneLoader::ReadAssetSettings(m_world, *asset, *info, file->string(), doc);
    // Only a fully loaded asset is kept: one that fails here is not handed out later as if it were fine.
    try {
        // Runs after the settings are read, so the hook can rely on them. Whatever standard
        // exception it throws becomes a LoadError naming the file and type.
        asset->OnAssetLoaded();
    } catch (const std::exception& e) {
        throw LoadError(file->string() + ": asset '" + info->name + "': " + e.what());
    }
    DataAsset* raw = asset.get();
    m_assets[path] = std::move(asset);
    return raw;
}

GameObject* AssetStore::LoadTemplate(const std::string& path) {
    auto it = m_templateRoots.find(path);
    // An entry whose Ref has become empty does not count; the template is read again and the entry
    // overwritten below.
    if (it != m_templateRoots.end() && it->second) return it->second.get();
    if (m_loading.count("%" + path)) throw LoadError("template '" + path + "' contains itself");
    auto file = m_world.FindContent("prefabs", path + ".json");
    if (!file) throw LoadError("no template '" + path + "'");
    m_loading.insert("%" + path);
    LoadingGuard guard{m_loading, "%" + path};
    GameObject* root = SceneLoader::LoadTemplate(m_world, *m_templates, file->string(), ReadContentFile(*file));
    m_templateRoots[path] = Ref<GameObject>(root);
    return root;
}

}  // namespace engine
