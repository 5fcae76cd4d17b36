// Bad tower-defence content is refused at load with one line naming file, object, component and setting.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/TestWorld.h"

namespace {

// One refused scene and the fragments its error must contain; they are looked up separately, so
// their order in the line doesn't matter.
struct BadContent {
    const char* name;
    const char* file;    // under the content folder
    const char* text;
    std::vector<std::string> mentions;  // in the one error line
};

// An ofstream doesn't create missing folders, so they are made first. The temporary stream closes
// at the end of its statement, which leaves the file complete on disk before a world reads it.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// A level scene whose LevelManager or wave carries the given settings.
std::string LevelWith(const std::string& managerSettings, const std::string& instruction) {
    // managerSettings goes in front of "startingCurrency", so unless empty it must end with a
    // comma. instruction is one whole JSON object and can refer to the scene's node as "#node".
    return R"({"objects": [
      {"id": "level", "components": [{"type": "LevelManager", )" + managerSettings + R"("startingCurrency": 10},
        {"type": "WaveManager", "waves": ["#wave0/Wave"]}]},
      {"id": "node", "components": [{"type": "Node"}]},
      {"id": "wave0", "components": [{"type": "Wave", "spawnInstructions": [)" + instruction + R"(]}]}]})";
}

// A scene with one placement grid carrying the given settings.
std::string GridWith(const std::string& settings) {
    // Here the settings come last in their component, so unlike those for LevelWith they must not
    // end with a comma.
    return R"({"objects": [{"id": "grid", "layer": 13, "components": [{"type": "BoxCollider", "isTrigger": true},
      {"type": "TowerPlacementGrid", )" + settings + R"(}]}]})";
}

}  // namespace

TEST(TowerDefenceContent, BadContentFailsAtLoadNamingFileObjectComponentAndSetting) {
    // The process id keeps test runs going on at the same time out of each other's folder, and
    // remove_all clears what an ended run with the same id may have left.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("td_content_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // The first and third entries are the same tower, which makes the third the "second tower
    // named 'Laser'" that the error has to report.
    WriteFile(dir / "assets/bad/library.json",
              R"({"type": "TowerLibrary", "configurations": ["%td/towers/laser", "%td/towers/rocket", "%td/towers/laser"]})");
    // The prefab has a walking agent but no NavMeshAgent. The scene reaches it only through
    // ghost.json, so this case checks that an error found two references away still names the
    // scene, object and setting it started from.
    WriteFile(dir / "prefabs/bad/no_nav.json", R"({"objects": [{"id": "ghost", "components": [{"type": "WalkingAgent"}]}]})");
    WriteFile(dir / "assets/bad/ghost.json", R"({"type": "AgentConfiguration", "agentPrefab": "%bad/no_nav"})");
    // A complete instruction, used where the mistake is in the LevelManager, so that the wave adds
    // no error of its own.
    const std::string walker = R"({"agentConfiguration": "@td/agents/walker", "delayToSpawn": 1, "startingNode": "#node"})";
    // The first four entries are used by index when their scenes are written below, so their order
    // must match those calls. The grid scenes are written by name instead, and those names must
    // equal the ones in this table.
    const BadContent cases[] = {
        {"two towers of one name", "scenes/DupTowers.json",
         nullptr, {"DupTowers.json", "object 'level'", "component 'LevelManager'", "setting 'towerLibrary'",
                   "library.json", "setting 'configurations'", "a second tower named 'Laser'"}},
        {"a spawn instruction without a node", "scenes/NoNode.json", nullptr,
         {"NoNode.json", "object 'wave0'", "component 'Wave'", "setting 'spawnInstructions'", "[0]", "startingNode"}},
        {"an agent template without a navigation agent", "scenes/NoNav.json", nullptr,
         {"NoNav.json", "object 'wave0'", "component 'Wave'", "setting 'spawnInstructions'", "ghost.json",
          "setting 'agentPrefab'", "NavMeshAgent"}},
        {"a negative gain rate", "scenes/NegativeRate.json", nullptr,
         {"NegativeRate.json", "object 'level'", "component 'LevelManager'", "setting 'currencyGainer'",
          "constantCurrencyGainRate"}},
        // A grid makes a tile per cell when created: no cells, or millions, are content mistakes.
        {"a grid without cells", "scenes/GridZero.json", nullptr,
         {"GridZero.json", "object 'grid'", "component 'TowerPlacementGrid'", "setting 'dimensions'", "at least one cell"}},
        {"a grid of negative size", "scenes/GridNegative.json", nullptr,
         {"GridNegative.json", "object 'grid'", "component 'TowerPlacementGrid'", "setting 'dimensions'", "at least one cell"}},
        {"a huge grid", "scenes/GridHuge.json", nullptr,
         {"GridHuge.json", "object 'grid'", "component 'TowerPlacementGrid'", "setting 'dimensions'", "at most 256"}},
        {"a grid with cells of no size", "scenes/GridFlat.json", nullptr,
         {"GridFlat.json", "object 'grid'", "component 'TowerPlacementGrid'", "setting 'gridSize'", "positive"}},
        {"a grid with cells of negative size", "scenes/GridInside.json", nullptr,
         {"GridInside.json", "object 'grid'", "component 'TowerPlacementGrid'", "setting 'gridSize'", "positive"}},
    };
    WriteFile(dir / "scenes/GridZero.json", GridWith(R"("dimensions": [0, 4])"));
    WriteFile(dir / "scenes/GridNegative.json", GridWith(R"("dimensions": [3, -2])"));
    // 100000 by 100000 is ten billion cells, more than a 32-bit int holds, so a limit checked on
    // the product alone could be fooled by overflow.
    WriteFile(dir / "scenes/GridHuge.json", GridWith(R"("dimensions": [100000, 100000])"));
    WriteFile(dir / "scenes/GridFlat.json", GridWith(R"("dimensions": [4, 4], "gridSize": 0)"));
    // The dimensions are left out here, so the cell size is the only grid setting that can be
    // refused.
    WriteFile(dir / "scenes/GridInside.json", GridWith(R"("gridSize": -1.5)"));
    WriteFile(dir / cases[0].file, LevelWith(R"("towerLibrary": "@bad/library", )", walker));
    WriteFile(dir / cases[1].file, LevelWith("", R"({"agentConfiguration": "@td/agents/walker", "delayToSpawn": 1})"));
    WriteFile(dir / cases[2].file, LevelWith("", R"({"agentConfiguration": "@bad/ghost", "delayToSpawn": 1, "startingNode": "#node"})"));
    WriteFile(dir / cases[3].file,
              LevelWith(R"("currencyGainer": {"constantCurrencyAddition": 5, "constantCurrencyGainRate": -1}, )", walker));
    for (const BadContent& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new world, so an object found after the load can't come from an earlier
        // case.
        engine::WorldOptions options;
        options.contentFolders = {dir};
        testing_support::TestWorld w(1.0f / 60, options);
        // Scenes are loaded by bare name: "scenes/GridZero.json" becomes "GridZero".
        const std::string scene = std::filesystem::path(c.file).stem().string();
        try {
            w->LoadSceneNow(scene);
            // ADD_FAILURE doesn't leave the test, so a scene that wrongly loads is reported and
            // the remaining cases still run. An exception other than LoadError isn't caught here
            // and would end the whole test.
            ADD_FAILURE() << "loaded";
        } catch (const engine::LoadError& e) {
            const std::string line = e.what();
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
            for (const std::string& m : c.mentions) EXPECT_NE(line.find(m), std::string::npos) << m << " in: " << line;
        }
        // A scene from LevelWith holds "level" and one from GridWith holds "grid", so for each
        // case one of these two lookups is the telling one.
        EXPECT_EQ(w->FindById("level"), nullptr);  // nothing of the refused scene exists
        EXPECT_EQ(w->FindById("grid"), nullptr);
    }
    std::filesystem::remove_all(dir);
}
