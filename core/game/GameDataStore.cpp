/*
 * Keeps level results in a list searched from the front by id, where finishing a level either
 * updates its entry or appends one.
 */
#include "core/game/GameDataStore.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace Core::Data {

bool GameDataStoreBase::BaseEquals(const GameDataStoreBase& other) const {
    // Volumes are compared exactly, so a store holding a NaN volume is not equal even to itself.
    return masterVolume == other.masterVolume && sfxVolume == other.sfxVolume && musicVolume == other.musicVolume &&
           currency == other.currency;
}

void GameDataStore::CompleteLevel(const std::string& levelId, int starsEarned) {
    for (LevelSaveData& level : completedLevels) {
        if (level.id == levelId) {
            // A worse replay does not lower the result: 3 stored and 1 earned stays 3.
            level.numberOfStars = std::max(level.numberOfStars, starsEarned);
            return;
        }
    }
    completedLevels.emplace_back(levelId, starsEarned);
}

bool GameDataStore::IsLevelCompleted(const std::string& levelId) const {
    for (const LevelSaveData& level : completedLevels)
        if (level.id == levelId) return true;
    return false;
}

int GameDataStore::GetNumberOfStarForLevel(const std::string& levelId) const {
    for (const LevelSaveData& level : completedLevels)
        if (level.id == levelId) return level.numberOfStars;
    // A level completed with 0 stars gives 0 as well; IsLevelCompleted tells the two apart.
    return 0;
}

void GameDataStore::PreSave() { engine::Log::Info("[GAME] Saving Game"); }

void GameDataStore::PostLoad() { engine::Log::Info("[GAME] Loaded Game"); }

}  // namespace Core::Data
