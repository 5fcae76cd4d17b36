/*
 * Checks that LevelList can be read both as a list by position and as a map by id, and that it
 * refuses to be changed through its own operations. The fixture builds three levels in memory and
 * calls the load hook itself, while the last test writes catalogue files and loads them through a
 * world's assets. Many checks compare addresses, because lookups must hand out the stored records
 * and not copies.
 */
#include "core/game/LevelList.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "services/ServicesTestSupport.h"
#include "support/TestWorld.h"

using Core::Game::LevelItem;
using Core::Game::LevelList;

namespace {

LevelItem Item(std::string id, std::string scene) {
    LevelItem item;
    item.id = std::move(id);
    // Reads item.id because the parameter id has already been moved from.
    item.name = "Name of " + item.id;
    item.sceneName = std::move(scene);
    return item;
}

class LevelListTest : public ::testing::Test {
protected:
    LevelListTest() {
        // b and c share a scene on purpose, so a lookup by scene has two candidates.
        list.levels = {Item("a", "SceneA"), Item("b", "Shared"), Item("c", "Shared")};
        list.OnAssetLoaded();
    }
    LevelList list;
};

}  // namespace

TEST_F(LevelListTest, EveryChangingOperationIsRefused) {
    const LevelItem item = Item("z", "SceneZ");
    // The pair names a record that really is in the list, so its removal is refused because the
    // list is read only and not because nothing matched.
    const LevelList::Pair pair{"a", &list.levels[0]};
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"set by position", [&] { list.Set(0, item); }},
        {"set by id", [&] { list.Set("a", item); }},
        {"insert", [&] { list.Insert(0, item); }},
        {"remove at", [&] { list.RemoveAt(0); }},
        {"add record", [&] { list.Add(item); }},
        {"add pair", [&] { list.Add(pair); }},
        {"add id and record", [&] { list.Add("z", item); }},
        {"clear", [&] { list.Clear(); }},
        {"remove record", [&] { list.Remove(list.levels[0]); }},
        {"remove pair", [&] { list.Remove(pair); }},
        {"remove id", [&] { list.Remove(std::string("a")); }},
    };
    for (const auto& [what, operation] : operations) {
        // A try block in place of EXPECT_THROW, since the message is compared as well. ADD_FAILURE
        // doesn't stop the loop, so the remaining operations still run.
        try {
            operation();
            ADD_FAILURE() << what << " did not throw";
        } catch (const engine::EngineError& e) {
            EXPECT_STREQ(e.what(), "Level List is read only") << what;
        }
        EXPECT_EQ(list.Count(), 3) << what;
        EXPECT_EQ(list.levels[0].id, "a") << what;
    }
    EXPECT_TRUE(list.IsReadOnly());
}

TEST_F(LevelListTest, ListAndMapViewsAgree) {
    EXPECT_EQ(list[1].id, "b");
    EXPECT_EQ(&list["c"], &list.levels[2]);
    EXPECT_THROW(list[3], engine::EngineError);
    // A negative position must throw like one past the end.
    EXPECT_THROW(list[-1], engine::EngineError);
    EXPECT_THROW(list["nope"], engine::EngineError);

    EXPECT_TRUE(list.ContainsKey("b"));
    EXPECT_FALSE(list.ContainsKey("B"));
    const LevelItem* found = nullptr;
    EXPECT_TRUE(list.TryGetValue("c", found));
    EXPECT_EQ(found, &list.levels[2]);
    // found still points at c from the lookup before; a miss has to set it to null.
    EXPECT_FALSE(list.TryGetValue("x", found));
    EXPECT_EQ(found, nullptr);

    EXPECT_EQ(list.Keys(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(list.Values(), (std::vector<const LevelItem*>{&list.levels[0], &list.levels[1], &list.levels[2]}));
    EXPECT_TRUE(list.Contains(LevelList::Pair{"b", &list.levels[1]}));
    // The id exists, but the pointer belongs to c: both halves of the pair must match.
    EXPECT_FALSE(list.Contains(LevelList::Pair{"b", &list.levels[2]}));

    std::vector<std::string> ids;
    for (const LevelItem& item : list) ids.push_back(item.id);
    EXPECT_EQ(ids, list.Keys());

    std::vector<LevelItem> array(4);
    // Three levels copied from offset 1 fill slots 1 to 3 of the four. From offset 2 they would
    // need a fifth slot, so that call throws.
    list.CopyTo(array, 1);
    EXPECT_EQ(array[3].id, "c");
    EXPECT_THROW(list.CopyTo(array, 2), engine::EngineError);
}

TEST_F(LevelListTest, IndexOfComparesIdentityNotContent) {
    // Same contents at another address, which must count as not in the list.
    const LevelItem copy = list.levels[1];
    EXPECT_EQ(list.IndexOf(&list.levels[1]), 1);
    EXPECT_EQ(list.IndexOf(&copy), -1);
    EXPECT_EQ(list.IndexOf(nullptr), -1);
    EXPECT_TRUE(list.Contains(&list.levels[0]));
    EXPECT_FALSE(list.Contains(&copy));
}

TEST_F(LevelListTest, GetLevelBySceneTakesTheFirstExactMatch) {
    EXPECT_EQ(list.GetLevelByScene("Shared"), &list.levels[1]);
    EXPECT_EQ(list.GetLevelByScene("SceneA"), &list.levels[0]);
    EXPECT_EQ(list.GetLevelByScene("scenea"), nullptr);
    EXPECT_EQ(list.GetLevelByScene(""), nullptr);
}

TEST_F(LevelListTest, ReplacedLevelsAreMappedAgain) {
    // levels is assigned directly and OnAssetLoaded isn't called again, yet lookups by id must
    // follow the new contents and forget the old ids.
    list.levels = {Item("q", "SceneQ")};
    EXPECT_TRUE(list.ContainsKey("q"));
    EXPECT_FALSE(list.ContainsKey("a"));
    EXPECT_EQ(&list["q"], &list.levels[0]);
}

TEST(LevelListLoadTest, CatalogueFilesThatCannotBeMappedFailToLoad) {
    // Declared before the world, so the folder outlives the world that reads from it.
    testsupport::TempFolder content;
    std::filesystem::create_directories(content / "assets");
    const std::pair<const char*, const char*> files[] = {
        {"good", R"({"type":"LevelList","levels":[{"id":"a","sceneName":"A"},{"id":"b","sceneName":"B","MinReward":5}]})"},
        {"duplicate", R"({"type":"LevelList","levels":[{"id":"a"},{"id":"b"},{"id":"a"}]})"},
        {"empty-entry", R"({"type":"LevelList","levels":[{"id":"a"},null]})"},
    };
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // world loads it.
    for (const auto& [name, text] : files) std::ofstream(content / "assets" / (std::string(name) + ".json")) << text;
    engine::WorldOptions options;
    options.contentFolders = {content.Path()};
    testing_support::TestWorld w(1.0f / 60.0f, options);

    auto* good = w->assets().Load<LevelList>("good");
    ASSERT_EQ(good->Count(), 2);
    // Only b sets MinReward; the checks below show the defaults for fields left out, 10 for
    // MinReward and 100 for MaxReward.
    EXPECT_EQ(good->levels[1].MinReward, 5);
    EXPECT_EQ(good->levels[1].MaxReward, 100);
    EXPECT_EQ(good->levels[0].MinReward, 10);
    EXPECT_EQ(&(*good)["b"], &good->levels[1]);

    try {
        w->assets().Load("duplicate");
        ADD_FAILURE() << "a catalogue with a repeated id loaded";
    } catch (const engine::LoadError& e) {
        // The error has to name the repeated id, so that the faulty entry can be found in the
        // file.
        EXPECT_NE(std::string(e.what()).find("'a'"), std::string::npos) << e.what();
    }
    // A null entry fails the whole catalogue; it isn't skipped.
    EXPECT_THROW(w->assets().Load("empty-entry"), engine::LoadError);
}
