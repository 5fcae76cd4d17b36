/*
 * Decides which scene the Play button starts and marks the selected dragon. The level list stores
 * a level id in LevelChoice; Play has the shop record its dragon, asks SceneToPlay for a scene and
 * loads it. The badge compares the stored selection with the shop on each update.
 */
#include "menus/LevelChoice.h"

#include "core/game/GameManager.h"
#include "core/prefs/PreferenceKeys.h"
#include "menus/LevelSelectScreen.h"
#include "menus/LoadingMenu.h"
#include "menus/TowerDefenseMainMenu.h"
#include "platform/services/Preferences.h"
#include "shop_ads/PlayerUpgrades.h"

namespace TowerDefense::UI {

std::string LevelChoice::SceneToPlay() {
    auto* manager = Core::Game::GameManager::instance();
    if (!manager || !manager->levelList || manager->levelList->Count() == 0) return {};
    const Core::Game::LevelList& levels = *manager->levelList;
    for (int i = 0; i < levels.Count(); ++i)
        if (levels[i].id == s_Chosen) return levels[i].sceneName;
    // No choice (or one no longer in the catalogue): the first open level without a result, else the last open.
    int lastOpen = 0;
    // With stars 3, 1, 0 and the first two levels completed, level 1 is open (3 >= 2) but level 2
    // is not (1 < 2), so the walk stops and level 1 is returned. The i == 0 test also keeps
    // levels[i - 1] in range.
    for (int i = 0; i < levels.Count(); ++i) {
        const bool open = i == 0 || manager->GetStarsForLevel(levels[i - 1].id) >= LevelSelectScreen::k_StarsToOpenNext;
        if (!open) break;
        lastOpen = i;
        if (!manager->IsLevelCompleted(levels[i].id)) break;
    }
    return levels[lastOpen].sceneName;
}

void PlayChosenLevel::Play() {
    if (shop) shop->SelectPlayerToPlay();
    const std::string scene = LevelChoice::SceneToPlay();
    if (scene.empty()) {
        engine::Log::Warning("[UI] no level to play: the level catalogue is empty");
        return;
    }
    auto* menu = transform().root().gameObject().GetComponent<HUD::TowerDefenseMainMenu>();
    // Without a menu or loading page at the root, the scene is loaded directly.
    if (menu && menu->loadingMenu) menu->loadingMenu->Load(scene);
    else engine::World::Current().LoadScene(scene);
}

void ChosenDragonBadge::OnUpdate() {
    if (!shop || !badge) return;
    const bool chosen = engine::Preferences::GetInt(Core::Prefs::k_SelectedPlayer, 0) == shop->i;
    // This runs on every update, so SetActive is called just when the state differs.
    if (badge->activeSelf() != chosen) badge->SetActive(chosen);
}

BW_COMPONENT(ChosenDragonBadge, "ChosenDragonBadge") {
    t.Setting("shop", &ChosenDragonBadge::shop);
    t.Setting("badge", &ChosenDragonBadge::badge);
}

BW_COMPONENT(PlayChosenLevel, "PlayChosenLevel") {
    t.Setting("shop", &PlayChosenLevel::shop);
    t.Method("Play", &PlayChosenLevel::Play);
}

}  // namespace TowerDefense::UI
