#pragma once
// A small tower-defence level built from text for the battle tests: a floor, a start node, a home base at the
// end of a straight road, the level manager with the given waves, and a pool manager.
#include <string>

#include "support/TestWorld.h"
#include "towerdefense/level/LevelManager.h"

namespace battle_testing {

struct LevelText {
    // JSON list of wave objects (ids "wave0", "wave1", ...); by default one walker far in the future, so the
    // level stays in its fighting states.
    std::string waves = R"([{"id": "wave0", "components": [{"type": "Wave", "spawnInstructions": [
        {"agentConfiguration": "@td/agents/walker", "delayToSpawn": 1000, "startingNode": "#start"}]}]}])";
    std::string waveRefs = R"(["#wave0/Wave"])";  // JSON list of "#waveN/Wave"
    int homeBases = 1;                 // 1 or 2 (the second at the same end)
    float homeBaseHealth = 100;
    int startingCurrency = 500;
    std::string extraObjects;          // appended objects, each followed by a comma
    std::string levelExtra;            // extra LevelManager settings, each followed by a comma
};

// One wave of the given type whose instructions spawn walkers at node "start" with these delays.
std::string WaveObject(const std::string& id, const std::string& type, const std::vector<float>& delays,
                       const std::string& extraSettings = "");

std::string LevelScene(const LevelText& text);

// Loads the level and runs its first frame.
void LoadLevel(testing_support::TestWorld& world, const LevelText& text);

}  // namespace battle_testing
