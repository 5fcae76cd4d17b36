#pragma once
// Shared set-up of the story and shop tests: a private data folder for the save, and a level catalogue.
#include <filesystem>
#include <string>
#include <vector>

#include "core/game/GameManager.h"
#include "core/game/LevelList.h"
#include "platform/services/Application.h"
#include "platform/services/Preferences.h"
#include "support/TestWorld.h"

namespace story_testing {

// A fresh data folder (save file) and an empty in-memory preference store for one test.
class FreshProfile {
public:
    FreshProfile() {
        static int s_count = 0;
        m_folder = std::filesystem::temp_directory_path() /
                   ("brimwald-story-" + std::to_string(::getpid()) + "-" + std::to_string(++s_count));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        engine::Application::SetDataFolder(m_folder);
        engine::Preferences::UseMemory();
        engine::Log::SetPrinting(false);
    }
    ~FreshProfile() {
        engine::Log::SetPrinting(true);
        engine::Preferences::UseMemory();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    FreshProfile(const FreshProfile&) = delete;
    FreshProfile& operator=(const FreshProfile&) = delete;

private:
    std::filesystem::path m_folder;
};

struct Level {
    std::string id, sceneName;
    int minReward = 10, maxReward = 100;
};

// A catalogue asset "@test/catalogue" with these levels, named after their ids.
inline Core::Game::LevelList* MakeCatalogue(engine::World& world, const std::vector<Level>& levels) {
    auto* list = world.assets().Create<Core::Game::LevelList>("test/catalogue");
    for (const Level& l : levels) {
        Core::Game::LevelItem item;
        item.id = l.id;
        item.name = "level " + l.id;
        item.sceneName = l.sceneName;
        item.MinReward = l.minReward;
        item.MaxReward = l.maxReward;
        list->levels.push_back(item);
    }
    list->OnAssetLoaded();
    return list;
}

// The level-progress manager object of a scene, referring to "@test/catalogue".
inline const char* k_GameManagerObject =
    R"({"id": "progress", "components": [{"type": "Core.Game.GameManager", "levelList": "@test/catalogue"}]})";

}  // namespace story_testing
