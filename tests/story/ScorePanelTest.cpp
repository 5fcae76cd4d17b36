// The star display plays the reveal for the score, capped by its star slots; no score, no stars.
#include <gtest/gtest.h>

#include "menus/ScorePanel.h"
#include "platform/render/Animator.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Sends five scores to a panel with three star images and compares the animator's trigger log.
// Scores 0 and -1 add nothing, 2 plays WinStar2, 5 is capped to WinStar3 and 1 plays WinStar1.
// Leaving out the first two entirely proves that no trigger was sent for them.
TEST(StoryScorePanel, TriggerNamesTheStarsShownCappedBySlots) {
    TestWorld w;
    w.Load(R"({"objects": [
      {"id": "panel", "components": [{"type": "ScorePanel", "starImages": ["#a", "#b", "#c"], "anim": "#panel"},
                                     {"type": "Animator"}]},
      {"id": "a", "parent": "panel", "components": [{"type": "Image"}]},
      {"id": "b", "parent": "panel", "components": [{"type": "Image"}]},
      {"id": "c", "parent": "panel", "components": [{"type": "Image"}]}]})");
    auto* panel = w.Find<TowerDefense::UI::ScorePanel>("panel");
    auto* anim = w.Find<Animator>("panel");
    for (int score : {0, -1, 2, 5, 1}) panel->SetStars(score);
    EXPECT_EQ(anim->triggerLog(), (std::vector<std::string>{"WinStar2", "WinStar3", "WinStar1"}));
}

}  // namespace
