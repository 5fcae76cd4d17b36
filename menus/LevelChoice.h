#pragma once
// The level the player last chose in the level list during this run, the Play button of the shop that
// starts it with the dragon chosen there. With no choice yet, Play starts the first open level the player has
// not finished (the next one to play), or the last open level when every open level has stars. And the badge
// that marks the dragon chosen for play.
#include <string>

#include "platform/engine/Engine.h"

class PlayerUpgrades;

namespace TowerDefense::UI {

class LevelChoice {
public:
    static void Choose(const std::string& levelId) { s_Chosen = levelId; }
    static const std::string& chosen() { return s_Chosen; }
    static void Forget() { s_Chosen.clear(); }
    // The scene Play starts: the chosen level's, else the next level to play; empty without a catalogue.
    static std::string SceneToPlay();

private:
    inline static std::string s_Chosen;
};

// On the shop's Play button: remembers the shown dragon (the shop's own SelectPlayerToPlay), then loads the level
// through the menu's loading page.
class PlayChosenLevel : public engine::Component {
public:
    engine::Ref<PlayerUpgrades> shop;

    void Play();
};

}  // namespace TowerDefense::UI

namespace TowerDefense::UI {

// Shows `badge` while the shop shows the dragon chosen for play ("SelectedPlayer").
class ChosenDragonBadge : public engine::Component {
public:
    engine::Ref<PlayerUpgrades> shop;
    engine::Ref<engine::GameObject> badge;

    void OnUpdate() override;
};

}  // namespace TowerDefense::UI
