/*
 * Builds a level as JSON text and loads it into a test world. WaveObject renders one wave, which a
 * test puts into the bracketed list in LevelText; LevelScene splices that list and the other
 * fields into a fixed scene, and LoadLevel loads the result and steps once. The fields are pasted
 * in unescaped, so each must be valid JSON and bring the commas its place needs.
 */
#include "BattleFixture.h"

#include <sstream>

namespace battle_testing {

// Text in extraSettings lands right before "spawnInstructions", so unless empty it must end with a
// comma. Delays {5, 7} give two instructions joined by one comma; no delays give an empty list.
std::string WaveObject(const std::string& id, const std::string& type, const std::vector<float>& delays,
                       const std::string& extraSettings) {
    std::ostringstream out;
    out << R"({"id": ")" << id << R"(", "components": [{"type": ")" << type << R"(", )" << extraSettings
        << R"("spawnInstructions": [)";
    for (std::size_t i = 0; i < delays.size(); ++i)
        out << (i ? ", " : "") << R"({"agentConfiguration": "@td/agents/walker", "delayToSpawn": )" << delays[i]
            << R"(, "startingNode": "#start"})";
    out << "]}]}";
    return out.str();
}

std::string LevelScene(const LevelText& t) {
    std::ostringstream out;
    // The object "base2" is in the scene either way; this list alone decides whether the level
    // counts it as a home base.
    std::string bases = t.homeBases == 2 ? R"(["#base/PlayerHomeBase", "#base2/PlayerHomeBase"])" : R"(["#base/PlayerHomeBase"])";
    // The waves join the scene's own object list, so substr cuts off their outer brackets. "[]"
    // has length 2 and adds neither text nor comma, while an empty string would make substr throw.
    // The closing "end" object lets everything before it finish with a comma.
    out << R"({"objects": [
      {"id": "level", "components": [
        {"type": "LevelManager", "startingCurrency": )" << t.startingCurrency << R"(, "towerLibrary": "@td/towers/library", )"
        << t.levelExtra << R"("homeBases": )" << bases << R"(},
        {"type": "WaveManager", "waves": )" << t.waveRefs << R"(},
        {"type": "NavMeshSettings", "walkableLayers": 1, "agentRadius": 0.4}]},
      {"id": "pools", "components": [{"type": "PoolManager"}]},
      {"id": "ground", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "size": [20, 1, 40]}]},
      {"id": "start", "layer": 11, "transform": {"position": [0, 0, 12]}, "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [3, 4, 3], "center": [0, 2, 0]},
        {"type": "Node"}, {"type": "FixedNodeSelector", "linkedNodes": ["#base"]}]},
      {"id": "base", "layer": 11, "transform": {"position": [0, 0, -12]}, "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [3, 4, 3], "center": [0, 2, 0]}, {"type": "Node"},
        {"type": "PlayerHomeBase", "configuration": {"maxHealth": )" << t.homeBaseHealth << ", \"startingHealth\": " << t.homeBaseHealth
        << R"(, "alignment": "@td/alignments/player"}}]},
      {"id": "base2", "layer": 11, "transform": {"position": [8, 0, -12]}, "components": [
        {"type": "PlayerHomeBase", "configuration": {"maxHealth": )" << t.homeBaseHealth << ", \"startingHealth\": " << t.homeBaseHealth
        << R"(, "alignment": "@td/alignments/player"}}]},
      {"id": "grid", "layer": 13, "transform": {"position": [3, 0, -6]}, "components": [
        {"type": "BoxCollider", "isTrigger": true}, {"type": "TowerPlacementGrid", "dimensions": [4, 8], "gridSize": 1.5}]},
      )" << t.extraObjects << t.waves.substr(1, t.waves.size() - 2) << (t.waves.size() > 2 ? "," : "")
        << R"( {"id": "end"}]})";
    return out.str();
}

void LoadLevel(testing_support::TestWorld& world, const LevelText& text) {
    world.Load(LevelScene(text));
    world.Step();
}

}  // namespace battle_testing
