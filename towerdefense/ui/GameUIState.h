#pragma once
// The states of the build interface (GameUI): what the player's pointer and keys do right now.
#include <cstdint>

namespace TowerDefense::UI {

enum class GameUIState : std::int32_t { Normal = 0, Building = 1, Paused = 2, GameOver = 3, BuildingWithDrag = 4 };

}  // namespace TowerDefense::UI
