/*
 * Looks up the current scene's level first and only then stores the result and pays, so a failed
 * lookup throws with nothing recorded.
 */
#include "story/Complet_Level.h"

#include "core/game/GameManager.h"

void Complet_Level::LevelComplete(int stars) {
    auto* manager = Core::Game::GameManager::instance();
    if (!manager) throw engine::EngineError("Complet_Level needs the level-progress game manager");
    const Core::Game::LevelItem* level = manager->GetLevelForCurrentScene();
    if (!level) throw engine::EngineError("Complet_Level: the current scene is not in the level catalogue");
    manager->CompleteLevel(level->id, stars);
    // Paid on each call, repeats included: 3 stars add 30 coins.
    manager->AddCurrency(stars * k_CoinsPerStar);
}

BW_COMPONENT(Complet_Level, "Complet_Level") { t.Method("LevelComplete", &Complet_Level::LevelComplete); }
