/*
 * Loads models by name on first request, keeps them, and draws them either straight through
 * fixed-function GL or by handing their primitives to a MeshBatch. A LoadedModel uploads its
 * textures and works out its vertex colours when constructed, so Find needs the GL context
 * current. Draw and Gather each begin by posing the nodes into m_pose, a scratch buffer shared
 * between calls, so one model cannot be drawn from two threads at once.
 */
#include "app/frontend/model/ModelCache.h"

#include <algorithm>

#include "app/frontend/GlTexture.h"
#include "app/frontend/model/ModelLoader.h"
#include "platform/engine/Log.h"

namespace app::frontend {

LoadedModel::LoadedModel(ModelData data) : m_data(std::move(data)) {
    // Uploaded in image order, so a material's image index also finds its texture.
    for (const ModelImage& image : m_data.images)
        m_textures.push_back(UploadRgbaTexture(image.rgba.data(), image.width, image.height, image.width * 4,
                                               {.repeat = true, .mipmaps = true}));
    // Indexed by mesh, then by primitive, with four floats per vertex in vertex order; Draw relies
    // on this match.
    m_colours.resize(m_data.meshes.size());
    for (std::size_t i = 0; i < m_data.meshes.size(); ++i)
        for (const ModelPrimitive& p : m_data.meshes[i].primitives) {
            // Without a material the base is white, which leaves the vertex colours as they are.
            // Otherwise they multiply: 0.5 with a base of 0.8 gives 0.4.
            const engine::Color base = p.material >= 0 ? m_data.materials[static_cast<std::size_t>(p.material)].baseColor
                                                       : engine::Color::white();
            std::vector<float>& colours = m_colours[i].emplace_back();
            colours.reserve(p.vertices.size() * 4);
            for (const ModelVertex& v : p.vertices)
                colours.insert(colours.end(), {v.r * base.r, v.g * base.g, v.b * base.b, v.a * base.a});
        }
}

LoadedModel::~LoadedModel() {
    // Needs the GL context the textures were made in.
    if (!m_textures.empty()) glDeleteTextures(static_cast<GLsizei>(m_textures.size()), m_textures.data());
}

int LoadedModel::Draw(const engine::Matrix4x4& modelView, const DrawSettings& settings) const {
    m_data.Pose(settings.playback.current, settings.playback.previous, settings.playback.weight, m_pose);
    const bool seeThrough = settings.alpha < 0.999f;
    if (seeThrough) {
        // The renderer's alpha scales every vertex's own: a constant blend factor does it without touching the arrays.
        glBlendColor(0, 0, 0, std::max(settings.alpha, 0.0f));
        // At alpha 0.3 the model gives 30 percent and the frame behind it 70. Blending itself is
        // not switched on here, so the caller must have it enabled.
        glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
    }
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    int calls = 0;
    for (std::size_t n = 0; n < m_data.nodes.size(); ++n) {
        const int meshIndex = m_data.nodes[n].mesh;
        if (meshIndex < 0) continue;
        const engine::Matrix4x4 placed = modelView * m_pose[n];
        glMatrixMode(GL_MODELVIEW);
        // Replaces the current matrix instead of multiplying it, and it is not put back: later
        // drawing has to load its own.
        glLoadMatrixf(placed.data());
        const ModelMesh& mesh = m_data.meshes[static_cast<std::size_t>(meshIndex)];
        for (std::size_t k = 0; k < mesh.primitives.size(); ++k) {
            const ModelPrimitive& p = mesh.primitives[k];
            const ModelMaterial* mat = p.material >= 0 ? &m_data.materials[static_cast<std::size_t>(p.material)] : nullptr;
            // The glow is added to the material's own emission, so it also lights primitives
            // without a material.
            const engine::Vector3 e = (mat ? mat->emissive : engine::Vector3::zero()) + settings.glow;
            const GLfloat emission[] = {e.x, e.y, e.z, 1};
            glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
            const bool textured = mat && mat->image >= 0;
            if (textured) {
                glEnable(GL_TEXTURE_2D);
                glBindTexture(GL_TEXTURE_2D, m_textures[static_cast<std::size_t>(mat->image)]);
            }
            // A see-through model skips this: the material's blend function would replace the
            // constant alpha, and the disable after the draw would leave the remaining primitives
            // opaque.
            const bool blended = !seeThrough && mat && mat->blend;
            if (blended) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                // Tested against depth but not written, so a transparent primitive does not hide
                // what is drawn behind it later.
                glDepthMask(GL_FALSE);
            }
            glVertexPointer(3, GL_FLOAT, sizeof(ModelVertex), &p.vertices[0].position);
            glNormalPointer(GL_FLOAT, sizeof(ModelVertex), &p.vertices[0].normal);
            glTexCoordPointer(2, GL_FLOAT, sizeof(ModelVertex), &p.vertices[0].u);
            // The colours sit packed in an array of their own, hence stride 0, while the other
            // pointers step through whole ModelVertex records.
            glColorPointer(4, GL_FLOAT, 0, m_colours[static_cast<std::size_t>(meshIndex)][k].data());
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(p.indices.size()), GL_UNSIGNED_INT, p.indices.data());
            ++calls;
            if (blended) {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            }
            // Switched off again so that a following primitive without an image is not drawn with
            // this texture.
            if (textured) glDisable(GL_TEXTURE_2D);
        }
    }
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    // Returns to ordinary alpha blending, since the constant factor would otherwise carry over to
    // later draws.
    if (seeThrough) glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    return calls;
}

// The same walk over the nodes as Draw, but it sets no GL state itself. The alpha in the settings
// is not read here, so a fading model has to go through Draw.
void LoadedModel::Gather(const engine::Matrix4x4& modelView, const DrawSettings& settings, MeshBatch& batch) const {
    m_data.Pose(settings.playback.current, settings.playback.previous, settings.playback.weight, m_pose);
    for (std::size_t n = 0; n < m_data.nodes.size(); ++n) {
        const int meshIndex = m_data.nodes[n].mesh;
        if (meshIndex < 0) continue;
        const engine::Matrix4x4 placed = modelView * m_pose[n];
        for (const ModelPrimitive& p : m_data.meshes[static_cast<std::size_t>(meshIndex)].primitives) {
            // The first vertex is taken by reference below, which needs at least one.
            if (p.vertices.empty()) continue;
            const ModelMaterial* mat = p.material >= 0 ? &m_data.materials[static_cast<std::size_t>(p.material)] : nullptr;
            // Texture 0 stands for no image.
            const MeshBatch::Look look{mat && mat->image >= 0 ? m_textures[static_cast<std::size_t>(mat->image)] : 0u,
                                       (mat ? mat->emissive : engine::Vector3::zero()) + settings.glow, mat && mat->blend};
            const ModelVertex& v = p.vertices[0];
            // Passes the vertices' own colours with the base colour beside them, not the
            // multiplied arrays Draw uses; giving both would apply the base twice.
            batch.Add(look, placed, {&v.position, &v.normal, &v.u, &v.r, sizeof(ModelVertex), p.vertices.size(), p.indices.data(), p.indices.size()},
                      mat ? mat->baseColor : engine::Color::white());
        }
    }
}

ModelCache::ModelCache(std::vector<std::filesystem::path> dataFolders) : m_folders(std::move(dataFolders)) {}

// The cache keeps ownership of the returned model. Null means it could not be loaded.
const LoadedModel* ModelCache::Find(const std::string& name) {
    if (auto it = m_models.find(name); it != m_models.end()) return it->second.get();
    // This puts a null entry in the map before loading starts, so a failed name is remembered:
    // later calls return null at once, without searching the folders or warning again.
    std::unique_ptr<LoadedModel>& slot = m_models[name];
    const std::filesystem::path file = LocateModel(m_folders, name);
    try {
        // A missing file takes the same path as a broken one: a warning and a null result.
        // Exceptions of other types pass through to the caller.
        if (file.empty()) throw ModelError("no file models/" + name + ".glb or .gltf in the data folders");
        slot = std::make_unique<LoadedModel>(LoadModelFile(file));
    } catch (const ModelError& e) {
        engine::Log::Warning(engine::Str("[Render] model '", name, "' is drawn as its primitive: ", e.what()));
    }
    return slot.get();
}

}  // namespace app::frontend
