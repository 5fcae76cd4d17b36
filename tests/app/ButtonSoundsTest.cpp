// Every shipped scene that shows a button makes a sound when one is clicked.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "menus/MenuTestSupport.h"
#include "support/TestWorld.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Button.h"

namespace {

class ShippedButtons : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedButtons, ClickAudibly) {
    menus_testing::MenuSession s(GetParam());
    if (s.world().FindObjectsOfType<engine::Button>(true).empty()) GTEST_SKIP() << "no buttons";
    auto* sound = s.world().FindFirstObjectOfType<engine::ButtonClickSound>();
    ASSERT_NE(sound, nullptr) << "buttons but no ButtonClickSound";
    engine::AudioSource* source = sound->source ? sound->source.get() : sound->gameObject().GetComponent<engine::AudioSource>();
    ASSERT_TRUE(source && source->clip) << "the click sound has no clip to play";
    EXPECT_EQ(source->outputMixerGroup, "SFX") << "the effects slider must reach it";

    // A button as any of the scene's, clicked as a player would.
    auto* button = s.world().CreateObject("probe")->AddComponent<engine::Button>();
    source->Stop();
    button->Click();
    ASSERT_FALSE(source->voices().empty());
    EXPECT_EQ(source->voices().back().clip, source->clip);
}

INSTANTIATE_TEST_SUITE_P(Sound, ShippedButtons, ::testing::ValuesIn(testing_support::ShippedSceneNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
