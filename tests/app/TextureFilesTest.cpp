// Every picture a shipped scene or template names, other than the models' own (ModelFilesTest loads those with
// their models): each interface sprite resolves to a file the window's SDL2_image decodes, with a nine-slice
// border that fits inside it, and each terrain's heightmap loads and shapes the ground.
#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/frontend/SpriteManifest.h"
#include "platform/engine/Engine.h"
#include "platform/render/Heightmap.h"

namespace {

namespace fs = std::filesystem;

// Values of `setting` in components of type `type`, anywhere in a scene or template file, with their file.
void CollectSettingOf(const engine::Json& value, const std::string& type, const std::string& setting,
                      const fs::path& file, std::map<std::string, fs::path>& found) {
    if (value.is_object() && value.value("type", "") == type && value.contains(setting) && value[setting].is_string())
        found.emplace(value[setting].get<std::string>(), file);
    if (value.is_structured())
        for (const auto& item : value) CollectSettingOf(item, type, setting, file, found);
}

std::map<std::string, fs::path> ShippedSettingOf(const std::string& type, const std::string& setting) {
    std::map<std::string, fs::path> found;
    const fs::path data(BRIMWALD_DATA_DIR);
    for (const char* folder : {"scenes", "prefabs"})
        for (const auto& entry : fs::recursive_directory_iterator(data / folder)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            CollectSettingOf(engine::Json::parse(in), type, setting, entry.path(), found);
        }
    return found;
}

}  // namespace

TEST(ShippedTextures, EverySpriteNamedHasAPictureThatDecodesAndHoldsItsBorder) {
    const app::frontend::SpriteManifest manifest({fs::path(BRIMWALD_DATA_DIR)});
    std::map<std::string, fs::path> sprites = ShippedSettingOf("Image", "sprite");
    ASSERT_FALSE(sprites.empty()) << "no scene names a sprite";
    // The window draws every Button without a picture of its own with this one.
    sprites.emplace("button", "the window's buttons");
    IMG_Init(IMG_INIT_PNG);
    for (const auto& [name, file] : sprites) {
        SCOPED_TRACE("sprite '" + name + "' in " + file.string());
        const app::frontend::SpriteEntry entry = manifest.EntryOf(name);
        const fs::path picture = manifest.FileOf(entry);
        ASSERT_FALSE(picture.empty()) << "no file " << entry.file << " under " << (fs::path(BRIMWALD_DATA_DIR) / "ui");
        SDL_Surface* surface = IMG_Load(picture.string().c_str());
        ASSERT_NE(surface, nullptr) << picture << " does not decode: " << IMG_GetError();
        EXPECT_GT(surface->w, 0);
        EXPECT_GT(surface->h, 0);
        // A border as wide as the picture leaves the nine-slice no middle to stretch.
        EXPECT_LT(entry.border[0] + entry.border[2], float(surface->w)) << "left and right borders";
        EXPECT_LT(entry.border[1] + entry.border[3], float(surface->h)) << "bottom and top borders";
        SDL_FreeSurface(surface);
    }
    IMG_Quit();
}

TEST(ShippedTextures, EveryTerrainHeightmapLoadsAndIsNotFlat) {
    const std::map<std::string, fs::path> heightmaps = ShippedSettingOf("Terrain", "heightmap");
    ASSERT_FALSE(heightmaps.empty()) << "no scene has a terrain";
    for (const auto& [name, file] : heightmaps) {
        SCOPED_TRACE("heightmap '" + name + "' in " + file.string());
        try {
            const engine::Heightmap map = engine::Heightmap::Load(fs::path(BRIMWALD_DATA_DIR) / "terrain" / (name + ".png"));
            float low = 1, high = 0;
            for (int row = 0; row < map.height(); ++row)
                for (int column = 0; column < map.width(); ++column) {
                    low = std::min(low, map.At(column, row));
                    high = std::max(high, map.At(column, row));
                }
            EXPECT_GT(high - low, 0.1f) << "the ground is (nearly) flat";
        } catch (const engine::LoadError& e) {
            ADD_FAILURE() << e.what();
        }
    }
}
