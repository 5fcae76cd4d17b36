/*
 * Sets up one run of the game, steps its frames and takes it down again. The constructor works in
 * a fixed order: data folder and its lock, preferences, screen size and world, then the persistent
 * objects of game.json and last the scene. Problems with the folder or game.json surface as
 * engine::LoadError, which the commands report with exit code 2. The data folder, preferences,
 * screen size and quit flag are reached through static calls, not held by the session, so sessions
 * should follow one another rather than overlap.
 */
#include "app/GameSession.h"

#include "platform/engine/SceneLoader.h"
#include "platform/render/Screen.h"
#include "platform/services/Application.h"
#include "platform/services/DataFolderLock.h"
#include "platform/services/GameContent.h"
#include "platform/services/Preferences.h"

namespace app {
namespace {

engine::Json ReadGameFile(const std::filesystem::path& file) {
    engine::Json doc = engine::ParseContentJson(file.string(), engine::ReadContentFile(file));
    if (!doc.is_object()) throw engine::LoadError(file.string() + ": must hold a JSON object");
    return doc;
}

}  // namespace

std::filesystem::path GameSession::GameDataFolder() { return engine::GameContent::Folder(); }

GameSession::GameSession(const SessionOptions& options) : m_options(options) {
    std::filesystem::path dataFolder = engine::Application::ResolveDataFolder(options.dataDir);
    try {
        engine::Application::SetDataFolder(dataFolder);
    } catch (const std::filesystem::filesystem_error& e) {
        // A folder that cannot be made (a file in the way, no permission) is a bad argument, not a crash.
        throw engine::LoadError("the data folder " + dataFolder.string() + " cannot be used: " + e.code().message());
    }
    try {
        engine::DataFolderLock::Acquire(dataFolder);
    } catch (const std::runtime_error& e) {
        throw engine::LoadError(e.what());
    }
    // Clears a quit request left by an earlier session in this process, which would otherwise end
    // the stepping loops before their first frame.
    engine::Application::ResetQuit();
    engine::Preferences::Open(dataFolder / "prefs.sqlite3");

    engine::WorldOptions wo;
    wo.contentFolders = options.content;
    wo.dataFolder = GameDataFolder();
    wo.seed = options.seed;
    engine::Screen::SetSize(options.screenWidth, options.screenHeight);
    m_world = std::make_unique<engine::World>(wo);

    engine::Json game = ReadGameFile(GameDataFolder() / "game.json");
    auto createPersistent = [&](const char* key) {
        if (!game.contains(key)) return;
        if (!game[key].is_array()) throw engine::LoadError(std::string("data/game.json: \"") + key + "\" must be a list");
        for (const auto& entry : game[key]) {
            // rfind with position 0 tests only the start of the string. The '%' is a marker and is
            // cut off below, so "%Hud" creates the template "Hud".
            if (!entry.is_string() || entry.get<std::string>().rfind('%', 0) != 0)
                throw engine::LoadError("data/game.json: each persistent object is a \"%template\"");
            m_world->CreatePersistentFromTemplate(entry.get<std::string>().substr(1));
        }
    };
    if (!options.bare) {
        createPersistent("persistent");
        if (!options.noAds) createPersistent("adLayer");
    }
    if (!game.contains("firstScene") || !game["firstScene"].is_string())
        throw engine::LoadError("data/game.json: \"firstScene\" is missing");
    m_firstScene = game["firstScene"].get<std::string>();
    // Comes last, so the persistent objects already exist when the scene loads.
    m_world->LoadSceneNow(options.scene.empty() ? m_firstScene : options.scene);
}

GameSession::~GameSession() {
    // The world goes first, while the preference store is still open, so objects can still reach
    // it as they are destroyed.
    m_world.reset();
    engine::Preferences::UseMemory();
}

void GameSession::Step(std::optional<float> dt) { m_world->Step(dt.value_or(m_options.dt)); }

void GameSession::StepSeconds(float seconds) {
    // The small allowance keeps rounding in the summed frame times from costing an extra frame.
    // The time reached can pass the target by part of a frame, and a quit request ends the loop
    // early.
    double end = m_world->time().unscaledTime + seconds - 1e-6;
    while (m_world->time().unscaledTime < end && !QuitRequested()) Step();
}

bool GameSession::QuitRequested() const { return engine::Application::QuitRequested(); }

}  // namespace app
