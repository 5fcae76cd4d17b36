#pragma once
// The interface's pictures: PNG files under ui/ of the game's data folders (SpriteManifest), decoded once by
// SDL2_image into the interface's texture pages, with the nine-slice borders and pixel densities that
// ui/sprites.json gives them.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/frontend/SpriteManifest.h"
#include "app/frontend/UiShapes.h"

namespace app::frontend {

class UiTexturePages;

class SpriteAtlas {
public:
    // Reads each folder's ui/sprites.json (earlier folders win); pictures are loaded on first use.
    SpriteAtlas(std::vector<std::filesystem::path> dataFolders, UiTexturePages& pages);
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // The sprite of an Image's `sprite` name (a leading "ui/" is the folder itself and may be written), or
    // nullptr when no picture of that name exists or it cannot be read (warned once per name).
    const Sprite* Find(const std::string& name);

private:
    SpriteManifest m_manifest;
    UiTexturePages& m_pages;
    std::map<std::string, Sprite, std::less<>> m_loaded;
    std::map<std::string, bool, std::less<>> m_missing;
};

}  // namespace app::frontend
