#pragma once
// The one manager of a story level's outcome: its state, the enemies still to defeat and the level currency.
//
// Nothing in the level calls its entry points directly: the scene binds Win, Lose, DecrementNumberOfEnemies,
// IncrementNumberOfEnemies and BuildingCompleted to other components' events. Events are raised after the
// state has changed: levelStateChanged(old, new) first, then levelCompleted or levelFailed. A change to the
// current state raises nothing. The first outcome is final: once the level is won or lost, Win, Lose and
// DecrementNumberOfEnemies change nothing. When the runner's game manager exists, scene start begins a runner
// game and reaching Win or Lose, by any entry point, ends it once, before the state events (so ads pace story
// levels too).
#include <memory>

#include "core/utilities/Singleton.h"
#include "platform/engine/Engine.h"
#include "story/MyLevelState.h"

namespace Core::Economy {
class Currency;
}

class LevelManagerNew : public Core::Utilities::Singleton<LevelManagerNew> {
public:
    int startingCurrency = 0;
    bool alwaysGainCurrency = false;  // kept for parity with the tower-defence manager; unused here

    engine::Event<> levelCompleted;
    engine::Event<> levelFailed;
    engine::Event<MyLevelState, MyLevelState> levelStateChanged;  // (previous, new)
    engine::Event<int> numberOfEnemiesChanged;
    engine::Event<> homeBaseDestroyed;  // story levels have no home bases: never raised

    LevelManagerNew();
    ~LevelManagerNew() override;

    int numberOfEnemies() const { return m_numberOfEnemies; }
    MyLevelState levelState() const { return m_levelState; }
    Core::Economy::Currency* currency() const { return m_currency.get(); }
    int currentCurrency() const;
    int numberOfHomeBases() const { return 0; }
    int numberOfHomeBasesLeft() const { return 0; }
    bool isGameOver() const { return m_levelState == MyLevelState::Lose || m_levelState == MyLevelState::Win; }

    void OnCreate() override;
    // Does nothing on purpose: the registration is not cleared, and a destroyed manager reads as absent anyway.
    void OnDestroy() override {}
    void OnStart() override;
    void OnUpdate() override {}

    virtual void IncrementNumberOfEnemies();
    virtual void Win();
    virtual void Lose();
    virtual void DecrementNumberOfEnemies();
    virtual void BuildingCompleted();
    float GetAllHomeBasesHealth() const { return 0; }

protected:
    virtual void IntroCompleted();
    virtual void OnSpawningCompleted();
    virtual void ChangeLevelState(MyLevelState newState);
    virtual void SafelyCallLevelCompleted();
    virtual void SafelyCallNumberOfEnemiesChanged();
    virtual void SafelyCallLevelFailed();

    void SetNumberOfEnemies(int count) { m_numberOfEnemies = count; }

private:
    int m_numberOfEnemies = 1;
    MyLevelState m_levelState = MyLevelState::Intro;
    std::unique_ptr<Core::Economy::Currency> m_currency;
};
