/*
 * Runs the level's outcome as a state machine. Win, Lose, the phase calls and an enemy count
 * reaching zero all pass through ChangeLevelState, which drops repeats and whatever comes after an
 * outcome. An accepted change is stored first and then announced to subscribers. OnCreate sets the
 * count, state and currency that the other methods work on.
 */
#include "story/LevelManagerNew.h"

#include "core/economy/Currency.h"
#include "runner/GameManager.h"

// Both are defined here because the header only forward-declares Currency, and unique_ptr needs
// the complete type to delete it.
LevelManagerNew::LevelManagerNew() = default;
LevelManagerNew::~LevelManagerNew() = default;

// Reads 0 until OnCreate has made the currency.
int LevelManagerNew::currentCurrency() const { return m_currency ? m_currency->currentCurrency() : 0; }

void LevelManagerNew::OnCreate() {
    Singleton::OnCreate();
    m_numberOfEnemies = 1;  // one decrement without any increment wins the level
    m_levelState = MyLevelState::Intro;
    m_currency = std::make_unique<Core::Economy::Currency>(startingCurrency);
}

void LevelManagerNew::OnStart() {
    // The routine is started on the runner's manager, not on this component.
    if (auto* runner = Skylane::GameManager::Instance()) runner->StartRoutine(runner->DelayStartGame());
}

// The count starts at 1, so after one increment it takes two decrements to win.
void LevelManagerNew::IncrementNumberOfEnemies() {
    ++m_numberOfEnemies;
    SafelyCallNumberOfEnemiesChanged();
}

void LevelManagerNew::Win() { ChangeLevelState(MyLevelState::Win); }

void LevelManagerNew::Lose() { ChangeLevelState(MyLevelState::Lose); }

void LevelManagerNew::DecrementNumberOfEnemies() {
    --m_numberOfEnemies;
    // Listeners get the new count before the state changes: at 0 they are told while the level is
    // not yet won.
    SafelyCallNumberOfEnemiesChanged();
    if (m_numberOfEnemies < 0) {
        engine::Log::Error("[LEVEL] There should never be a negative number of enemies. Something broke!");
        m_numberOfEnemies = 0;
        ChangeLevelState(MyLevelState::Win);
    } else if (m_numberOfEnemies == 0) {
        ChangeLevelState(MyLevelState::Win);
    }
}

// None of these three checks the state it leaves, so BuildingCompleted can go straight from Intro
// to SpawningEnemies.
void LevelManagerNew::BuildingCompleted() { ChangeLevelState(MyLevelState::SpawningEnemies); }
void LevelManagerNew::IntroCompleted() { ChangeLevelState(MyLevelState::Building); }
void LevelManagerNew::OnSpawningCompleted() { ChangeLevelState(MyLevelState::AllEnemiesSpawned); }

void LevelManagerNew::ChangeLevelState(MyLevelState newState) {
    // The first outcome is final: a fireball landing after the dragon died does not turn a loss into a paid win.
    if (newState == m_levelState || isGameOver()) return;
    bool ending = newState == MyLevelState::Win || newState == MyLevelState::Lose;
    // However the level ends, the runner game ends with it, once (ad pacing counts it as a finished game).
    if (ending)
        if (auto* runner = Skylane::GameManager::Instance()) runner->GameOver();
    // Kept because the event reports the previous state after the member has been overwritten.
    MyLevelState old = m_levelState;
    m_levelState = newState;
    levelStateChanged.Raise(old, newState);
    switch (newState) {
        case MyLevelState::Win:
            SafelyCallLevelCompleted();
            break;
        case MyLevelState::Lose:
            SafelyCallLevelFailed();
            break;
        case MyLevelState::AllEnemiesSpawned:
            // SetNumberOfEnemies can put the count at 0 without a win check; this catches it once
            // spawning is done. The nested call passes the guard above, as the state is now
            // AllEnemiesSpawned, and raises a second change to Win.
            if (m_numberOfEnemies == 0) ChangeLevelState(MyLevelState::Win);
            break;
        default:
            break;
    }
}

void LevelManagerNew::SafelyCallLevelCompleted() {
    if (levelCompleted.HasSubscribers()) levelCompleted.Raise();
}
void LevelManagerNew::SafelyCallNumberOfEnemiesChanged() {
    if (numberOfEnemiesChanged.HasSubscribers()) numberOfEnemiesChanged.Raise(m_numberOfEnemies);
}
void LevelManagerNew::SafelyCallLevelFailed() {
    if (levelFailed.HasSubscribers()) levelFailed.Raise();
}

BW_ENUM(MyLevelState, "MyLevelState",
        {{"Intro", MyLevelState::Intro},
         {"Building", MyLevelState::Building},
         {"SpawningEnemies", MyLevelState::SpawningEnemies},
         {"AllEnemiesSpawned", MyLevelState::AllEnemiesSpawned},
         {"Lose", MyLevelState::Lose},
         {"Win", MyLevelState::Win}});

BW_COMPONENT(LevelManagerNew, "LevelManagerNew") {
    t.Setting("startingCurrency", &LevelManagerNew::startingCurrency);
    t.Setting("alwaysGainCurrency", &LevelManagerNew::alwaysGainCurrency);
    t.Property("numberOfEnemies", &LevelManagerNew::numberOfEnemies);
    t.Property("levelState", &LevelManagerNew::levelState);
    t.Property("currentCurrency", &LevelManagerNew::currentCurrency);
    t.Property("isGameOver", &LevelManagerNew::isGameOver);
    t.Method("Win", &LevelManagerNew::Win);
    t.Method("Lose", &LevelManagerNew::Lose);
    t.Method("DecrementNumberOfEnemies", &LevelManagerNew::DecrementNumberOfEnemies);
    t.Method("IncrementNumberOfEnemies", &LevelManagerNew::IncrementNumberOfEnemies);
    t.Method("BuildingCompleted", &LevelManagerNew::BuildingCompleted);
}
