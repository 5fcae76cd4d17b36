#pragma once
// The six states of a tower-defence level.
#include <cstdint>

namespace TowerDefense::Level {

enum class LevelState : std::int32_t { Intro = 0, Building = 1, SpawningEnemies = 2, AllEnemiesSpawned = 3, Lose = 4, Win = 5 };

}  // namespace TowerDefense::Level
