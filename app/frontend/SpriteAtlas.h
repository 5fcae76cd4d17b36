#pragma once
// The interface's pictures: PNG files under ui/ of the game's data folders (SpriteManifest), decoded once by
// SDL2_image into OpenGL textures, with the nine-slice borders and pixel densities that ui/sprites.json gives them.
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/frontend/Gl.h"
#include "app/frontend/SpriteManifest.h"

namespace app::frontend {

struct Sprite {
    GLuint texture = 0;
    int width = 0, height = 0;                    // file pixels
    std::array<float, 4> border{0, 0, 0, 0};      // nine-slice border in file pixels: left, bottom, right, top
    float pixelsPerUnit = 1;                      // file pixels per canvas unit
    bool sliced() const { return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0; }
};

class SpriteAtlas {
public:
    // Reads each folder's ui/sprites.json (earlier folders win); pictures are loaded on first use.
    explicit SpriteAtlas(std::vector<std::filesystem::path> dataFolders);
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // The sprite of an Image's `sprite` name (a leading "ui/" is the folder itself and may be written), or
    // nullptr when no picture of that name exists or it cannot be read (warned once per name).
    const Sprite* Find(const std::string& name);

private:
    SpriteManifest m_manifest;
    std::map<std::string, Sprite> m_loaded;
    std::map<std::string, bool> m_missing;
};

}  // namespace app::frontend
