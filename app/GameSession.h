#pragma once
// One run of the game as the command line starts it: data folder, preference store, the world, the persistent
// objects of data/game.json, the first scene, and stepping frames at a fixed delta.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace app {

struct SessionOptions {
    std::string scene;                            // name or path; empty: the first scene of data/game.json
    float dt = 1.0f / 60.0f;                      // seconds per frame
    std::uint64_t seed = 1;
    std::optional<std::filesystem::path> dataDir;  // --data-dir
    std::vector<std::filesystem::path> content;    // --content, searched before data/
    bool bare = false;                             // skip the persistent objects of data/game.json
    bool noAds = false;                            // skip the ad layer ("adLayer" of data/game.json)
    int screenWidth = 1080;
    int screenHeight = 1920;
    double playSeconds = 0;  // autoplay --seconds: how long a bot plays (0: the bot's own default)
};

class GameSession {
public:
    // Claims the data folder for this process (engine::DataFolderLock). Throws engine::LoadError when the data
    // folder cannot be made or is in use by another run, or game.json or the scene cannot be loaded.
    explicit GameSession(const SessionOptions& options);
    ~GameSession();

    engine::World& world() { return *m_world; }
    const SessionOptions& options() const { return m_options; }
    // The game's first scene (data/game.json), whichever scene this session started at.
    const std::string& firstScene() const { return m_firstScene; }

    // One frame of `dt` seconds (default: the session's --dt).
    void Step(std::optional<float> dt = std::nullopt);
    void StepSeconds(float seconds);
    bool QuitRequested() const;

    // The game's data/ folder (scenes, templates, assets).
    static std::filesystem::path GameDataFolder();

private:
    SessionOptions m_options;
    std::string m_firstScene;
    std::unique_ptr<engine::World> m_world;
};

}  // namespace app
