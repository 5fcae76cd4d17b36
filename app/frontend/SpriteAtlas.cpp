/*
 * Loads a sprite's picture the first time it is asked for and places it in the shared texture
 * pages. Find goes from the name through the manifest to a file, decodes it, and joins the placed
 * region with the manifest's border and scale. Hits and misses are both remembered by name, so
 * later calls touch no file.
 */
#include "app/frontend/SpriteAtlas.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <string_view>

#include "app/frontend/UiTexturePages.h"
#include "platform/engine/Log.h"

namespace app::frontend {

SpriteAtlas::SpriteAtlas(std::vector<std::filesystem::path> dataFolders, UiTexturePages& pages)
    : m_manifest(std::move(dataFolders)), m_pages(pages) {
    IMG_Init(IMG_INIT_PNG);
}

SpriteAtlas::~SpriteAtlas() {
    IMG_Quit();
}

const Sprite* SpriteAtlas::Find(const std::string& spriteName) {
    // The same name as SpriteManifest::NameOf, looked up without a copy.
    std::string_view name = spriteName;
    // "ui/play" and "play" share one entry; a bare "ui/" leaves nothing and returns null without a
    // warning.
    if (name.substr(0, 3) == "ui/") name.remove_prefix(3);
    if (name.empty()) return nullptr;
    if (auto it = m_loaded.find(name); it != m_loaded.end()) return &it->second;
    if (m_missing.find(name) != m_missing.end()) return nullptr;

    const SpriteEntry entry = m_manifest.EntryOf(std::string(name));
    const std::filesystem::path path = m_manifest.FileOf(entry);
    SDL_Surface* loaded = path.empty() ? nullptr : IMG_Load(path.string().c_str());
    // RGBA32 names the bytes R, G, B, A in memory whatever the machine's byte order: what the pages take.
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    // The pitch goes along because a surface's rows may be longer than width * 4 bytes.
    const auto placed =
        rgba ? m_pages.Add(static_cast<const std::uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch) : std::nullopt;
    // Reached when the file is unknown, cannot be decoded or converted, or finds no place in the
    // pages.
    if (!placed) {
        engine::Log::Warning(engine::Str("[UI] no picture for sprite '", spriteName, "'",
                                         path.empty() ? std::string{} : engine::Str(": ", IMG_GetError())));
        if (rgba) SDL_FreeSurface(rgba);
        if (loaded) SDL_FreeSurface(loaded);
        // Noting the miss keeps a sprite drawn every frame from retrying the load and repeating
        // the warning.
        m_missing.emplace(std::string(name), true);
        return nullptr;
    }
    Sprite s;
    s.region = placed->region;
    // The size is read from the surface, so this comes before it is freed.
    s.width = rgba->w;
    s.height = rgba->h;
    s.border = entry.border;
    s.pixelsPerUnit = entry.pixelsPerUnit;
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    return &m_loaded.emplace(std::string(name), s).first->second;
}

}  // namespace app::frontend
