#include "app/frontend/SpriteAtlas.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/frontend/GlTexture.h"
#include "platform/engine/Log.h"

namespace app::frontend {

SpriteAtlas::SpriteAtlas(std::vector<std::filesystem::path> dataFolders) : m_folders(std::move(dataFolders)) {
    IMG_Init(IMG_INIT_PNG);
    // Later folders first, so that an earlier folder's entry replaces a later one's.
    for (auto it = m_folders.rbegin(); it != m_folders.rend(); ++it) {
        const std::filesystem::path file = *it / "ui" / "sprites.json";
        std::ifstream in(file);
        if (!in) continue;
        try {
            const nlohmann::json doc = nlohmann::json::parse(in);
            for (const auto& [name, value] : doc.at("sprites").items()) {
                Entry e;
                e.file = value.at("file").get<std::string>();
                e.pixelsPerUnit = value.value("pixelsPerUnit", 1.0f);
                if (e.pixelsPerUnit <= 0) e.pixelsPerUnit = 1;
                if (value.contains("border"))
                    for (std::size_t k = 0; k < 4; ++k) e.border[k] = std::max(0.0f, value.at("border").at(k).get<float>());
                m_manifest[name] = e;
            }
        } catch (const std::exception& ex) {
            engine::Log::Warning(engine::Str("[UI] ignoring ", file.string(), ": ", ex.what()));
        }
    }
}

SpriteAtlas::~SpriteAtlas() {
    for (auto& [name, sprite] : m_loaded) glDeleteTextures(1, &sprite.texture);
    IMG_Quit();
}

std::filesystem::path SpriteAtlas::Locate(const std::string& file) const {
    std::error_code ec;
    for (const auto& folder : m_folders) {
        std::filesystem::path p = folder / "ui" / file;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return {};
}

const Sprite* SpriteAtlas::Find(const std::string& spriteName) {
    std::string name = spriteName.rfind("ui/", 0) == 0 ? spriteName.substr(3) : spriteName;
    if (name.empty()) return nullptr;
    if (auto it = m_loaded.find(name); it != m_loaded.end()) return &it->second;
    if (m_missing.count(name)) return nullptr;

    Entry entry;
    if (auto it = m_manifest.find(name); it != m_manifest.end()) entry = it->second;
    else entry.file = name + ".png";
    // Names come from scene files: never let one climb out of the ui folders.
    const bool safe = entry.file.find("..") == std::string::npos && !entry.file.empty() && entry.file[0] != '/';
    const std::filesystem::path path = safe ? Locate(entry.file) : std::filesystem::path{};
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
