#pragma once
// The level-progress manager ("Core.Game.GameManager"): the persistent single instance that holds the level
// catalogue and records which levels were completed with how many stars, on top of the coin balance and
// volumes of GameManagerBase. Every recorded result is saved before the call returns.
//
//   if (Core::Game::GameManager::instanceExists()) Core::Game::GameManager::instance()->CompleteLevel(id, 3);
//
// Ids that are not in levelList (or no levelList at all) log a "[GAME] ..." warning and change nothing.
#include <string>

#include "core/game/GameDataStore.h"
#include "core/game/GameManagerBase.h"
#include "core/game/LevelList.h"

namespace Core::Game {

class GameManager : public GameManagerBase<GameManager, Core::Data::GameDataStore> {
public:
    LevelList* levelList = nullptr;  // the level catalogue

    // Keeps the screen awake, then the base hook (single instance, LoadData).
    void OnCreate() override;

    // Keeps the best star count for the level and saves.
    void CompleteLevel(const std::string& levelId, int starsEarned);
    bool IsLevelCompleted(const std::string& levelId) const;
    // The best star count recorded, 0 if none.
    int GetStarsForLevel(const std::string& levelId) const;
    // The catalogue entry whose sceneName is the active scene's name; nullptr if none.
    const LevelItem* GetLevelForCurrentScene() const;

private:
    bool InCatalogue(const std::string& levelId) const;
};

}  // namespace Core::Game
