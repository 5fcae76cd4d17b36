#include "app/frontend/SpriteAtlas.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "app/frontend/GlTexture.h"
#include "platform/engine/Log.h"

namespace app::frontend {

SpriteAtlas::SpriteAtlas(std::vector<std::filesystem::path> dataFolders) : m_manifest(std::move(dataFolders)) {
    IMG_Init(IMG_INIT_PNG);
}

SpriteAtlas::~SpriteAtlas() {
    for (auto& [name, sprite] : m_loaded) glDeleteTextures(1, &sprite.texture);
    IMG_Quit();
}

const Sprite* SpriteAtlas::Find(const std::string& spriteName) {
    const std::string name = SpriteManifest::NameOf(spriteName);
    if (name.empty()) return nullptr;
    if (auto it = m_loaded.find(name); it != m_loaded.end()) return &it->second;
    if (m_missing.count(name)) return nullptr;

    const SpriteEntry entry = m_manifest.EntryOf(name);
    const std::filesystem::path path = m_manifest.FileOf(entry);
    SDL_Surface* loaded = path.empty() ? nullptr : IMG_Load(path.string().c_str());
    const GLuint texture = loaded ? UploadSurfaceTexture(loaded) : 0;
    if (!texture) {
        engine::Log::Warning(engine::Str("[UI] no picture for sprite '", spriteName, "'",
                                         path.empty() ? std::string{} : engine::Str(": ", IMG_GetError())));
        if (loaded) SDL_FreeSurface(loaded);
        m_missing[name] = true;
        return nullptr;
    }
    Sprite s;
    s.texture = texture;
    s.width = loaded->w;
    s.height = loaded->h;
    s.border = entry.border;
    s.pixelsPerUnit = entry.pixelsPerUnit;
    SDL_FreeSurface(loaded);
    return &m_loaded.emplace(name, s).first->second;
}

}  // namespace app::frontend
