#pragma once
// The one manager of a tower-defence level: its state machine, the level currency and passive income, the
// count of living enemies and of home bases still standing.
//
// Intro -> Building (intro done, or at once without an intro) -> SpawningEnemies (BuildingCompleted, the
// start-wave button) -> AllEnemiesSpawned (the waves are done) -> Win (no enemy left); Lose when the last home
// base dies. Lose and Win are final: nothing moves a finished level on (spawning that completes after a loss
// changes nothing, and a won level cannot be lost). Events are raised after the state changed.
#include <memory>
#include <vector>

#include "core/economy/Currency.h"
#include "core/utilities/Singleton.h"
#include "platform/engine/Engine.h"
#include "towerdefense/level/CurrencyGainer.h"
#include "towerdefense/level/LevelIntro.h"
#include "towerdefense/level/LevelState.h"
#include "towerdefense/level/PlayerHomeBase.h"
#include "towerdefense/level/WaveManager.h"

namespace engine {
class Collider;
}
namespace TowerDefense::Towers {
class TowerLibrary;
}

namespace TowerDefense::Level {

class LevelManager : public Core::Utilities::Singleton<LevelManager> {
public:
    engine::Ref<LevelIntro> intro;
    Towers::TowerLibrary* towerLibrary = nullptr;
    int startingCurrency = 0;
    Core::Economy::CurrencyGainer currencyGainer;
    bool alwaysGainCurrency = false;
    std::vector<engine::Ref<PlayerHomeBase>> homeBases;
    std::vector<engine::Ref<engine::Collider>> environmentColliders;

    engine::Event<> levelCompleted;
    engine::Event<> levelFailed;
    engine::Event<> homeBaseDestroyed;
    engine::Event<LevelState, LevelState> levelStateChanged;  // (previous, new)
    engine::Event<int> numberOfEnemiesChanged;

    LevelManager();
    ~LevelManager() override;

    WaveManager* waveManager() const { return m_WaveManager.get(); }
    int numberOfEnemies() const { return m_NumberOfEnemies; }
    LevelState levelState() const { return m_LevelState; }
    Core::Economy::Currency* currency() const { return m_Currency.get(); }
    int currentCurrency() const { return m_Currency ? m_Currency->currentCurrency() : 0; }
    int numberOfHomeBasesLeft() const { return m_NumberOfHomeBasesLeft; }
    int numberOfHomeBases() const { return m_NumberOfHomeBases; }
    const std::vector<engine::Ref<PlayerHomeBase>>& playerHomeBases() const { return homeBases; }
    bool isGameOver() const { return m_LevelState == LevelState::Lose || m_LevelState == LevelState::Win; }
    // Enemies are on the field or still coming: towers attack and income runs.
    bool isFighting() const {
        return m_LevelState == LevelState::SpawningEnemies || m_LevelState == LevelState::AllEnemiesSpawned;
    }

    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;

    virtual void IncrementNumberOfEnemies();
    virtual void DecrementNumberOfEnemies();
    virtual void BuildingCompleted();
    // The sum of the current health of every home base.
    float GetAllHomeBasesHealth() const;

protected:
    virtual void IntroCompleted();
    virtual void OnSpawningCompleted();
    virtual void ChangeLevelState(LevelState newState);
    virtual void OnHomeBaseDestroyed(Core::Health::DamageableBehaviour* homeBase);
    virtual void SafelyCallLevelCompleted() {
        if (levelCompleted.HasSubscribers()) levelCompleted.Raise();
    }
    virtual void SafelyCallNumberOfEnemiesChanged() {
        if (numberOfEnemiesChanged.HasSubscribers()) numberOfEnemiesChanged.Raise(m_NumberOfEnemies);
    }
    virtual void SafelyCallLevelFailed() {
        if (levelFailed.HasSubscribers()) levelFailed.Raise();
    }

private:
    engine::Ref<WaveManager> m_WaveManager;
    int m_NumberOfEnemies = 0;
    LevelState m_LevelState = LevelState::Intro;
    std::unique_ptr<Core::Economy::Currency> m_Currency;
    int m_NumberOfHomeBasesLeft = 0;
    int m_NumberOfHomeBases = 0;
};

}  // namespace TowerDefense::Level
