#pragma once
// The six states of a story level (the same set as the tower-defence level's).
#include <cstdint>

enum class MyLevelState : std::int32_t {
    Intro = 0,
    Building = 1,
    SpawningEnemies = 2,
    AllEnemiesSpawned = 3,
    Lose = 4,
    Win = 5,
};
