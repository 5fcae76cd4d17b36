#pragma once
// The window's models: each model a MeshRenderer names is read once (ModelLoader), its pictures uploaded once
// (GlTexture), and shared by every renderer that names it, across scene loads; a model that cannot be read is
// logged once and its renderers are drawn as their primitive meshes.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/frontend/Gl.h"
#include "app/frontend/MeshBatch.h"
#include "app/frontend/model/ModelData.h"
#include "app/frontend/model/ModelPlayback.h"

namespace app::frontend {

// A model ready to draw: its data, the picture textures, and vertex colours with the material colour folded in.
class LoadedModel {
public:
    explicit LoadedModel(ModelData data);
    ~LoadedModel();
    LoadedModel(const LoadedModel&) = delete;
    LoadedModel& operator=(const LoadedModel&) = delete;

    const ModelData& data() const { return m_data; }

    struct DrawSettings {
        ModelPlayback playback;   // the clips posing the model (PlaybackFor)
        float alpha = 1;          // the renderer's see-through factor (1 opaque)
        engine::Vector3 glow;     // the renderer's emission, added to the model's own
    };
    // Draws every node's meshes under `modelView` (the renderer's placement times the camera's view) with the
    // fixed-function state SceneDrawer sets up (lighting, colour material, vertex and normal arrays enabled).
    // Returns the draw calls made.
    int Draw(const engine::Matrix4x4& modelView, const DrawSettings& settings) const;
    // Adds every node's primitives to `batch` under `modelView`, posed as Draw poses them, one look per
    // material (its picture, its glow plus the renderer's, blended or not). For renderers drawn whole (alpha 1).
    void Gather(const engine::Matrix4x4& modelView, const DrawSettings& settings, MeshBatch& batch) const;

private:
    ModelData m_data;
    std::vector<GLuint> m_textures;  // one per image
    // Per mesh, per primitive: RGBA vertex colours times the material's base colour.
    std::vector<std::vector<std::vector<float>>> m_colours;
    mutable std::vector<engine::Matrix4x4> m_pose;
};

class ModelCache {
public:
    explicit ModelCache(std::vector<std::filesystem::path> dataFolders);
    ModelCache(const ModelCache&) = delete;
    ModelCache& operator=(const ModelCache&) = delete;

    // The model of a renderer's `model` name, loaded on first use; nullptr when it cannot be (warned once).
    const LoadedModel* Find(const std::string& name);

private:
    std::vector<std::filesystem::path> m_folders;
    std::map<std::string, std::unique_ptr<LoadedModel>> m_models;  // null for names that failed
};

}  // namespace app::frontend
