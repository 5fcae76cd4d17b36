/*
 * Guards the level-progress store with the level catalogue: an id reaches m_DataStore only after
 * InCatalogue has found it in levelList. Completing a level changes the store and then saves it,
 * while the two queries only read and fall back to false or 0 for an unknown id. The registrations
 * at the end bind setting names to members of both manager classes.
 */
#include "core/game/GameManager.h"

#include "platform/services/Application.h"

namespace Core::Game {

void GameManager::OnCreate() {
    engine::Application::SetScreenNeverSleeps(true);
    GameManagerBase::OnCreate();
}

// Testing levelList first lets the callers treat a missing catalogue like an unknown id.
bool GameManager::InCatalogue(const std::string& levelId) const { return levelList && levelList->ContainsKey(levelId); }

void GameManager::CompleteLevel(const std::string& levelId, int starsEarned) {
    if (!InCatalogue(levelId)) {
        engine::Log::Warning(engine::Str("[GAME] Cannot complete level with id = ", levelId, ". Not in level list"));
        return;
    }
    // SaveData throws SaveError when writing fails, so a caller can see an exception although the
    // store in memory has already been given the result.
    m_DataStore.CompleteLevel(levelId, starsEarned);
    SaveData();
}

bool GameManager::IsLevelCompleted(const std::string& levelId) const {
    if (!InCatalogue(levelId)) {
        engine::Log::Warning(
            engine::Str("[GAME] Cannot check if level with id = ", levelId, " is completed. Not in level list"));
        return false;
    }
    return m_DataStore.IsLevelCompleted(levelId);
}

int GameManager::GetStarsForLevel(const std::string& levelId) const {
    if (!InCatalogue(levelId)) {
        engine::Log::Warning(
            engine::Str("[GAME] Cannot check if level with id = ", levelId, " is completed. Not in level list"));
        return 0;
    }
    return m_DataStore.GetNumberOfStarForLevel(levelId);
}

const LevelItem* GameManager::GetLevelForCurrentScene() const {
    if (!levelList) return nullptr;
    return levelList->GetLevelByScene(engine::World::Current().ActiveSceneName());
}

using GameManagerBaseOfGame = GameManagerBase<GameManager, Core::Data::GameDataStore>;

// The alias above is needed because the comma between the template arguments would otherwise split
// this macro's argument.
BW_COMPONENT(GameManagerBaseOfGame, "Core.Game.GameManagerBase") {
    t.Setting("gameMixer", &GameManagerBaseOfGame::gameMixer);
    t.Setting("masterVolumeParameter", &GameManagerBaseOfGame::masterVolumeParameter);
    t.Setting("sfxVolumeParameter", &GameManagerBaseOfGame::sfxVolumeParameter);
    t.Setting("musicVolumeParameter", &GameManagerBaseOfGame::musicVolumeParameter);
    t.Setting("CurrencyChanged", &GameManagerBaseOfGame::CurrencyChanged);
    t.Property("currency", &GameManagerBaseOfGame::GetCurrency);
    t.Method("AddCurrency", &GameManagerBaseOfGame::AddCurrency);
    t.Method("SubtractCurrency", &GameManagerBaseOfGame::SubtractCurrency);
}

BW_COMPONENT(GameManager, "Core.Game.GameManager") {
    t.Base<GameManagerBaseOfGame>();
    t.Setting("levelList", &GameManager::levelList);
}

}  // namespace Core::Game
