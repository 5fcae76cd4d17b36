/*
 * Turns signals from the intro, the waves, the home bases and the enemy count into calls of
 * ChangeLevelState, which alone writes the state once OnCreate has reset it. That method raises
 * levelStateChanged first and then does the work of entering the new state, such as starting the
 * waves. This work can change the state again before the outer call returns. OnUpdate separately
 * ticks the passive income, and OnDestroy removes the subscriptions made in OnCreate.
 */
#include "towerdefense/level/LevelManager.h"

#include "platform/physics/Collider.h"
#include "towerdefense/towers/TowerLibrary.h"

namespace TowerDefense::Level {

LevelManager::LevelManager() = default;
LevelManager::~LevelManager() = default;

void LevelManager::OnCreate() {
    Singleton::OnCreate();
    // A second manager stops here, without a currency or any subscription, so it does not react to
    // the level's events.
    if (instance() != this) return;
    m_WaveManager = engine::Ref<WaveManager>(GetComponent<WaveManager>());
    if (m_WaveManager) m_WaveManager->spawningCompleted.Subscribe(this, &LevelManager::OnSpawningCompleted);
    m_NumberOfEnemies = 0;
    m_LevelState = LevelState::Intro;
    m_Currency = std::make_unique<Core::Economy::Currency>(startingCurrency);
    currencyGainer.Initialize(m_Currency.get());
    // Without an intro this raises levelStateChanged (Intro, Building) during creation, before the
    // home bases below are counted, so a listener cannot rely on their number yet.
    if (intro) intro->introCompleted.Subscribe(this, &LevelManager::IntroCompleted);
    else IntroCompleted();
    m_NumberOfHomeBasesLeft = m_NumberOfHomeBases = static_cast<int>(homeBases.size());
    for (const engine::Ref<PlayerHomeBase>& homeBase : homeBases)
        if (homeBase) homeBase->died.Subscribe(this, &LevelManager::OnHomeBaseDestroyed);
}

void LevelManager::OnDestroy() {
    if (m_WaveManager) m_WaveManager->spawningCompleted.Unsubscribe(this, &LevelManager::OnSpawningCompleted);
    if (intro) intro->introCompleted.Unsubscribe(this, &LevelManager::IntroCompleted);
    for (const engine::Ref<PlayerHomeBase>& homeBase : homeBases)
        if (homeBase) homeBase->died.Unsubscribe(this, &LevelManager::OnHomeBaseDestroyed);
    Singleton::OnDestroy();
}

void LevelManager::OnUpdate() {
    // Income waits during Intro and Building unless alwaysGainCurrency is set, and it keeps
    // running after Win or Lose.
    if (alwaysGainCurrency || m_LevelState == LevelState::SpawningEnemies ||
        m_LevelState == LevelState::AllEnemiesSpawned || isGameOver())
        currencyGainer.Tick(engine::Time::deltaTime());
}

void LevelManager::IncrementNumberOfEnemies() {
    ++m_NumberOfEnemies;
    SafelyCallNumberOfEnemiesChanged();
}

void LevelManager::DecrementNumberOfEnemies() {
    --m_NumberOfEnemies;
    SafelyCallNumberOfEnemiesChanged();
    if (m_NumberOfEnemies < 0) {
        engine::Log::Error("[LEVEL] There should never be a negative number of enemies. Something broke!");
        m_NumberOfEnemies = 0;
    }
    // An empty field wins only once the waves are done: if 3 enemies fall to 0 during
    // SpawningEnemies nothing changes here, and the later change to AllEnemiesSpawned finds the 0
    // and wins.
    if (m_NumberOfEnemies == 0 && m_LevelState == LevelState::AllEnemiesSpawned) ChangeLevelState(LevelState::Win);
}

void LevelManager::BuildingCompleted() { ChangeLevelState(LevelState::SpawningEnemies); }
void LevelManager::IntroCompleted() { ChangeLevelState(LevelState::Building); }
void LevelManager::OnSpawningCompleted() { ChangeLevelState(LevelState::AllEnemiesSpawned); }

void LevelManager::ChangeLevelState(LevelState newState) {
    // Asking for the current state again does nothing, so its event and entry work are not
    // repeated.
    if (newState == m_LevelState) return;
    // A finished level stays finished.
    if (isGameOver()) return;
    const LevelState old = m_LevelState;
    m_LevelState = newState;
    levelStateChanged.Raise(old, newState);
    switch (newState) {
        case LevelState::SpawningEnemies:
            // With an empty wave list, StartWaves raises spawningCompleted at once: the level goes
            // through SpawningEnemies, AllEnemiesSpawned and, with 0 enemies, Win inside one
            // BuildingCompleted call.
            if (m_WaveManager) m_WaveManager->StartWaves();
            break;
        case LevelState::AllEnemiesSpawned:
            if (m_NumberOfEnemies == 0) ChangeLevelState(LevelState::Win);
            break;
        case LevelState::Lose:
            SafelyCallLevelFailed();
            break;
        case LevelState::Win:
            SafelyCallLevelCompleted();
            break;
        default:
            break;
    }
}

void LevelManager::OnHomeBaseDestroyed(Core::Health::DamageableBehaviour*) {
    // Counted down before the event, so listeners read the new number. With 2 bases the first
    // death leaves 1 and changes no state; the second leaves 0 and loses the level unless it is
    // already over.
    --m_NumberOfHomeBasesLeft;
    homeBaseDestroyed.Raise();
    if (m_NumberOfHomeBasesLeft == 0 && !isGameOver()) ChangeLevelState(LevelState::Lose);
}

// Entries without a base are skipped, and an empty list gives 0.
float LevelManager::GetAllHomeBasesHealth() const {
    float sum = 0;
    for (const engine::Ref<PlayerHomeBase>& homeBase : homeBases)
        if (homeBase) sum += homeBase->configuration.currentHealth();
    return sum;
}

BW_ENUM(LevelState, "LevelState",
        {{"Intro", LevelState::Intro},
         {"Building", LevelState::Building},
         {"SpawningEnemies", LevelState::SpawningEnemies},
         {"AllEnemiesSpawned", LevelState::AllEnemiesSpawned},
         {"Lose", LevelState::Lose},
         {"Win", LevelState::Win}});

BW_COMPONENT(LevelManager, "LevelManager") {
    t.Setting("intro", &LevelManager::intro);
    t.Setting("towerLibrary", &LevelManager::towerLibrary);
    t.Setting("startingCurrency", &LevelManager::startingCurrency);
    t.Setting("currencyGainer", &LevelManager::currencyGainer);
    t.Setting("alwaysGainCurrency", &LevelManager::alwaysGainCurrency);
    t.Setting("homeBases", &LevelManager::homeBases);
    t.Setting("environmentColliders", &LevelManager::environmentColliders);
    t.Property("levelState", &LevelManager::levelState);
    t.Property("numberOfEnemies", &LevelManager::numberOfEnemies);
    t.Property("currentCurrency", &LevelManager::currentCurrency);
    t.Property("numberOfHomeBases", &LevelManager::numberOfHomeBases);
    t.Property("numberOfHomeBasesLeft", &LevelManager::numberOfHomeBasesLeft);
    t.Property("isGameOver", &LevelManager::isGameOver);
    t.Property("allHomeBasesHealth", &LevelManager::GetAllHomeBasesHealth);
    t.Method("BuildingCompleted", &LevelManager::BuildingCompleted);
    t.Method("IncrementNumberOfEnemies", &LevelManager::IncrementNumberOfEnemies);
    t.Method("DecrementNumberOfEnemies", &LevelManager::DecrementNumberOfEnemies);
}

}  // namespace TowerDefense::Level
