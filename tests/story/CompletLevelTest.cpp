// Recording a result from a scene event: ten coins per star, the best star count kept.
#include <gtest/gtest.h>

#include "story/Complet_Level.h"
#include "story/StoryTestSupport.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Loads a scene under the name Level1, which the catalogue gives the id "a", and reports two
// results through its Complet_Level component, reading coins and stars back from the game manager.
TEST(StoryCompletLevel, PaysTenCoinsPerStarAndKeepsTheBestCount) {
    story_testing::FreshProfile profile;
    TestWorld w;
    story_testing::MakeCatalogue(w.world(), {{"a", "Level1"}, {"b", "Level2"}});
    w.Load(Str(R"({"objects": [)", story_testing::k_GameManagerObject,
               R"(, {"id": "done", "components": [{"type": "Complet_Level"}]}]})"),
           "Level1");
    auto* manager = Core::Game::GameManager::instance();
    ASSERT_NE(manager, nullptr);
    int start = manager->GetCurrency();
    auto* complete = w.Find<Complet_Level>("done");
    complete->LevelComplete(3);
    EXPECT_EQ(manager->GetCurrency(), start + 30);
    complete->LevelComplete(1);
    // The weaker second result still pays, 30 + 1 × 10 = 40, while the stored stars stay at 3.
    EXPECT_EQ(manager->GetCurrency(), start + 40);
    EXPECT_EQ(manager->GetStarsForLevel("a"), 3);
    EXPECT_FALSE(manager->IsLevelCompleted("b"));
}

}  // namespace
