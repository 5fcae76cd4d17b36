// What the window plays of the main menu's sounds (SDL's dummy driver, no sound card): the options page's volume
// sliders reach the playing music and effects at once, a slider at zero mutes, a stopped source ends its sounds,
// and a sound whose source is gone plays on unless it loops; and sounds in the world, panned and faded by where
// they are from the camera, heard even when their object leaves in the frame they start.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <filesystem>

#include "app/frontend/AudioOutput.h"
#include "app/frontend/SoundBridge.h"
#include "menus/MenuTestSupport.h"
#include "menus/TowerDefenseMainMenu.h"
#include "platform/audio/Audio.h"
#include "platform/render/Camera.h"
#include "platform/ui/Slider.h"
#include "support/TestWorld.h"

namespace {

using app::frontend::AudioOutput;
using app::frontend::SoundBridge;

// The main menu with its music playing and the click sound looping (a click is over before a test could look).
class MenuSound : public ::testing::Test {
protected:
    static bool DummyDriver() { return SDL_setenv("SDL_AUDIODRIVER", "dummy", 1) == 0; }
    AudioOutput& Output() { return output; }

    void SetUp() override {
        ASSERT_TRUE(Output().available()) << "SDL's dummy audio driver did not open";
        music = menu.Find<engine::AudioSource>("music");
        click = menu.Find<engine::AudioSource>("ui-click");
        ASSERT_TRUE(music && music->clip && click && click->clip);
        click->loop = true;
        click->Play();
        Frame();
    }
    void Frame() {
        menu.Step();
        bridge.Sync(menu.world());
    }
    // What the listener hears of a source's clip; -1 when it does not play.
    float Heard(engine::AudioSource* source) {
        return Output().VolumeOf(bridge.VoiceOf(*source, *source->clip)).value_or(-1.0f);
    }

    bool driverChosen = DummyDriver();
    AudioOutput output;
    menus_testing::MenuSession menu;
    SoundBridge bridge{output, {std::filesystem::path(BRIMWALD_DATA_DIR)}};
    engine::AudioSource* music = nullptr;
    engine::AudioSource* click = nullptr;
};

// The slider's gain: the options page's curve from 0..1 to -80..0 dB.
float SliderGain(float v) {
    const float db = std::log(1 + 89 * v) / std::log(90.0f) * 80 - 80;
    return SoundBridge::GainOf(db);
}

struct SliderCase {
    const char* name;
    const char* slider;
    float value;
    float musicGain;  // of the music's volume before the change
    float clickGain;
};

class OptionSliders : public MenuSound, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(OptionSliders, ChangeThePlayedVolumeOfTheirSoundsAtOnce) {
    const SliderCase& c = GetParam();
    const float musicBefore = Heard(music), clickBefore = Heard(click);
    // The music plays at its source's volume, the click at full volume (the shipped volumes start at 1).
    EXPECT_NEAR(musicBefore, music->volume, 1.0f / AudioOutput::k_FullVolume);
    EXPECT_NEAR(clickBefore, click->volume, 1.0f / AudioOutput::k_FullVolume);

    menu.world().FindFirstObjectOfType<TowerDefense::UI::HUD::TowerDefenseMainMenu>()->ShowOptionsMenu();
    menu.Find<engine::Slider>(c.slider)->SetValue(c.value);
    Frame();
    const float step = 1.0f / AudioOutput::k_FullVolume;
    EXPECT_NEAR(Heard(music), musicBefore * c.musicGain, step) << "music";
    EXPECT_NEAR(Heard(click), clickBefore * c.clickGain, step) << "effects";
}

INSTANTIATE_TEST_SUITE_P(
    MenuSound, OptionSliders,
    ::testing::Values(SliderCase{"MusicHalf", "opt-music", 0.5f, SliderGain(0.5f), 1.0f},
                      SliderCase{"EffectsHalf", "opt-sfx", 0.5f, 1.0f, SliderGain(0.5f)},
                      SliderCase{"MusicOff", "opt-music", 0.0f, 0.0f, 1.0f},
                      SliderCase{"EffectsOff", "opt-sfx", 0.0f, 1.0f, 0.0f},
                      SliderCase{"MasterQuarter", "opt-master", 0.25f, SliderGain(0.25f), SliderGain(0.25f)},
                      SliderCase{"MasterOffMutesAll", "opt-master", 0.0f, 0.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuSound, AMutedSourceIsSilentAndAStoppedOneEnds) {
    music->mute = true;
    Frame();
    EXPECT_EQ(Heard(music), 0.0f) << "muted, the music keeps its place but is silent";
    music->mute = false;
    Frame();
    EXPECT_GT(Heard(music), 0.0f);

    const std::uint64_t voice = bridge.VoiceOf(*click, *click->clip);
    click->Stop();
    Frame();
    EXPECT_FALSE(Output().IsPlaying(voice));
    EXPECT_EQ(bridge.VoiceOf(*click, *click->clip), 0u);
}

TEST_F(MenuSound, ASoundPlaysToItsEndWhenItsSourceGoesAwayUnlessItLoops) {
    // A button that leaves the scene, an enemy that dies with its cry: the last sound is still heard.
    auto* boom = menu.world().assets().Load<engine::AudioClip>("audio/explosion");
    ASSERT_GT(boom->length, 0.5f) << "long enough to outlast the frames below";
    click->loop = false;
    click->clip = boom;
    click->Play();
    Frame();
    const std::uint64_t shot = bridge.VoiceOf(*click, *boom);
    const std::uint64_t loop = bridge.VoiceOf(*music, *music->clip);
    ASSERT_TRUE(shot && loop);

    menu.world().Destroy(&click->gameObject());
    menu.world().Destroy(&music->gameObject());
    Frame();
    Frame();
    EXPECT_TRUE(Output().IsPlaying(shot));
    EXPECT_FALSE(Output().IsPlaying(loop)) << "music ends with its source";
}

// A camera at the origin looking along +z (its right is +x) and the shipped explosion, long enough to outlast a
// few frames.
class WorldSound : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(output.available()) << "SDL's dummy audio driver did not open";
        w.Create("camera")->AddComponent<engine::Camera>();
        boom = w->assets().Load<engine::AudioClip>("audio/explosion");
        ASSERT_TRUE(boom && boom->length > 0.5f);
    }
    engine::AudioSource* Speaker(engine::Vector3 at) {
        auto* go = w.Create("speaker");
        go->transform().SetPosition(at);
        auto* source = go->AddComponent<engine::AudioSource>();
        source->spatialBlend = 1;
        return source;
    }
    void Frame() {
        w.Step();
        bridge.Sync(w.world());
    }
    std::pair<float, float> Ears(const engine::AudioSource& source) {
        return output.PanningOf(bridge.VoiceOf(source, *boom)).value_or(std::make_pair(-1.0f, -1.0f));
    }

    bool driverChosen = SDL_setenv("SDL_AUDIODRIVER", "dummy", 1) == 0;
    AudioOutput output;
    testing_support::TestWorld w;
    SoundBridge bridge{output, {std::filesystem::path(BRIMWALD_DATA_DIR)}};
    engine::AudioClip* boom = nullptr;
};

TEST_F(WorldSound, TheOutputPansAndFadesBySourcePlace) {
    engine::AudioSource* left = Speaker({-6, 0, 0});
    engine::AudioSource* far = Speaker({0, 0, 40});
    engine::AudioSource* ui = Speaker({30, 0, 0});
    ui->spatialBlend = 0;
    for (auto* s : {left, far, ui}) s->PlayOneShot(*boom);
    Frame();
    const float step = 1.0f / 255;
    EXPECT_NEAR(Ears(*left).first, 1.0f, step);
    EXPECT_NEAR(Ears(*left).second, engine::k_FarEarAtSide, step);
    const engine::StereoGains farEars = bridge.StereoOf(*far, *boom);
    EXPECT_LT(farEars.left, 0.25f);
    EXPECT_NEAR(Ears(*far).first, farEars.left, step);
    EXPECT_NEAR(Ears(*far).second, farEars.left, step);
    EXPECT_EQ(Ears(*ui), std::make_pair(1.0f, 1.0f)) << "not placed in the world: both ears full";

    // The source moves to the other side while it plays: the output follows.
    left->transform().SetPosition({6, 0, 0});
    Frame();
    EXPECT_NEAR(Ears(*left).first, engine::k_FarEarAtSide, step);
    EXPECT_NEAR(Ears(*left).second, 1.0f, step);
}

TEST_F(WorldSound, ASoundStartedAsItsObjectLeavesIsHeardToItsEnd) {
    // An enemy's death cry, played by the hit that also takes it out of the level.
    engine::AudioSource* enemy = Speaker({-6, 0, 0});
    Frame();
    enemy->PlayOneShot(*boom);
    enemy->gameObject().SetActive(false);
    Frame();
    const std::uint64_t voice = bridge.VoiceOf(*enemy, *boom);
    ASSERT_NE(voice, 0u) << "never reached the output";
    EXPECT_NEAR(Ears(*enemy).first, 1.0f, 1.0f / 255) << "heard where the enemy was";
    Frame();
    Frame();
    EXPECT_TRUE(output.IsPlaying(voice));
    EXPECT_EQ(bridge.VoiceOf(*enemy, *boom), voice) << "the same voice goes on, never started twice";
}

}  // namespace
