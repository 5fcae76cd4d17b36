#pragma once
// One level of the catalogue: its id, what the player is shown, the scene to load and the coin reward bounds.
#include <string>

namespace Core::Game {

struct LevelItem {
    std::string id;           // unique within the catalogue
    std::string name;         // shown to the player (upper-cased on end screens)
    std::string description;  // shown by the level-select screen
    std::string sceneName;    // the scene loaded to play the level
    int MinReward = 10;       // coin reward bounds of a story level
    int MaxReward = 100;
};

}  // namespace Core::Game
