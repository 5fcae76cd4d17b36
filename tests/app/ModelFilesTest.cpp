// Every model a shipped scene or template names exists under data/models and loads through the window's loader,
// and the shop's roster shows a dragon of its own for each entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "app/frontend/model/ModelLoader.h"
#include "platform/engine/Engine.h"

namespace {

namespace fs = std::filesystem;

// MeshRenderer "model" settings, in components and in a template copy's "set" overrides.
void CollectModelNames(const engine::Json& value, std::set<std::string>& names) {
    // value() throws on anything but an object, and the recursion below also hands in plain
    // strings and numbers.
    if (value.is_object()) {
        if (value.value("type", "") == "MeshRenderer" && value.contains("model") && value["model"].is_string())
            names.insert(value["model"].get<std::string>());
        // The override is one flat key with a dot in it, not a nested object: {"set":
        // {"MeshRenderer.model": "x"}} adds x.
        if (value.contains("set") && value["set"].is_object())
            for (const auto& [key, v] : value["set"].items())
                if (key == "MeshRenderer.model" && v.is_string()) names.insert(v.get<std::string>());
    }
    // Iterating an object yields its values, so components are found at whatever depth they sit.
    if (value.is_structured())
        for (const auto& item : value) CollectModelNames(item, names);
}

// A file that can't be opened reads as empty input, on which parse throws, so the test fails
// instead of going on without data.
engine::Json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return engine::Json::parse(in);
}

}  // namespace

TEST(ShippedModels, EveryReferencedModelExistsAndLoads) {
    const fs::path data(BRIMWALD_DATA_DIR);
    std::map<std::string, fs::path> names;  // model -> the first file naming it
    for (const char* folder : {"scenes", "prefabs"})
        for (const auto& entry : fs::recursive_directory_iterator(data / folder)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            std::set<std::string> found;
            CollectModelNames(ReadJson(entry.path()), found);
            // emplace keeps the entry already there, so a model named by several files is loaded
            // once and reported under the first.
            for (const auto& n : found) names.emplace(n, entry.path());
        }
    // Without this, the loop below would pass having checked nothing.
    ASSERT_FALSE(names.empty()) << "no scene names a model";
    for (const auto& [name, file] : names) {
        SCOPED_TRACE("model '" + name + "' in " + file.string());
        const fs::path model = app::frontend::LocateModel({data}, name);
        // A missing file ends the whole test here, while a load error further down is recorded and
        // the next model still gets its turn.
        ASSERT_FALSE(model.empty()) << "no file under " << (data / "models");
        try {
            const app::frontend::ModelData m = app::frontend::LoadModelFile(model);
            std::size_t triangles = 0;
            // Counted through the nodes: a mesh that no node refers to adds nothing, and a
            // negative index marks a node without one.
            for (const auto& node : m.nodes)
                if (node.mesh >= 0)
                    for (const auto& p : m.meshes[static_cast<std::size_t>(node.mesh)].primitives) triangles += p.indices.size() / 3;
            EXPECT_GT(triangles, 0u) << "nothing to draw";
            EXPECT_GT(m.bounds.size().magnitude(), 0.01f);
        } catch (const app::frontend::ModelError& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

TEST(ShippedModels, TheShopRosterShowsADifferentDragonForEachEntry) {
    const fs::path data(BRIMWALD_DATA_DIR);
    const engine::Json shop = ReadJson(data / "scenes" / "Shop.json");
    std::map<std::string, std::string> byName;  // file contents -> roster object
    int roster = 0;
    for (const auto& object : shop["objects"]) {
        const std::string id = object.value("id", "");
        // Searching back from position 0 can only match at the start, so this keeps ids beginning
        // with "model".
        if (id.rfind("model", 0) != 0) continue;
        ++roster;
        std::set<std::string> found;
        CollectModelNames(object, found);
        // Exactly one name is needed, since *found.begin() below stands for the entry.
        ASSERT_EQ(found.size(), 1u) << id << " names no model";
        const fs::path file = app::frontend::LocateModel({data}, *found.begin());
        ASSERT_FALSE(file.empty()) << id;
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Keyed by the file's bytes, so two differently named copies of one model also clash;
        // emplace then returns the earlier entry, whose id goes into the message.
        const auto [it, fresh] = byName.emplace(bytes, id);
        EXPECT_TRUE(fresh) << id << " shows the same dragon as " << it->second;
    }
    // With fewer than two entries, nothing above was compared.
    EXPECT_GT(roster, 1) << "no roster of dragons in the shop";
}
