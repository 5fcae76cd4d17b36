// Audio sources playing for their clip's length (in real time), one-shots, looping, and the mixer's named
// decibel parameters loaded from an asset.
#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Clip and mixer assets live with the interface fixtures.
engine::WorldOptions Content() {
    engine::WorldOptions options;
    options.contentFolders = {testing_support::FixturePath("ui/content")};
    return options;
}

TEST(AudioSource, PlaysForTheClipLengthEvenWhilePaused) {
    TestWorld w(0.125f);
    auto* clip = w->assets().Create<AudioClip>("victory");
    clip->length = 0.5f;
    auto* loopClip = w->assets().Create<AudioClip>("music");
    loopClip->length = 0.25f;
    auto* source = w.Create("speaker")->AddComponent<AudioSource>();

    source->PlayOneShot(*clip);
    EXPECT_TRUE(source->isPlaying());
    Time::SetTimeScale(0);  // a paused game still hears its sounds end
    w.Step(3);
    EXPECT_TRUE(source->isPlaying());
    w.Step();
    EXPECT_FALSE(source->isPlaying());
    Time::SetTimeScale(1);

    source->clip = loopClip;
    source->loop = true;
    source->Play();
    w.Step(10);
    EXPECT_TRUE(source->isPlaying()) << "a looping clip goes on";
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->isPlaying()) << "no clip, no sound";
    EXPECT_EQ(source->playLog(), (std::vector<std::string>{"victory", "music"}));
}

TEST(AudioSource, ThePlayLogKeepsOnlyTheMostRecentPlays) {
    TestWorld w;
    auto* source = w.Create("speaker")->AddComponent<AudioSource>();
    const std::size_t plays = AudioSource::k_PlayLogSize + 5;
    std::vector<std::string> recent;
    for (std::size_t i = 0; i < plays; ++i) {
        auto* clip = w->assets().Create<AudioClip>("clip" + std::to_string(i));
        clip->length = 0.1f;
        source->PlayOneShot(*clip);
        if (i >= 5) recent.push_back(clip->name());
    }
    EXPECT_EQ(source->playLog(), recent);
}

// Starts a one-shot from its own update in frame 2, as an event handler would during the frame, and notes after
// every frame's updates whether the source still plays it.
class AudioTestFramePlayer : public Component {
public:
    AudioSource* source = nullptr;
    const AudioClip* clip = nullptr;
    std::vector<bool> playingAfterUpdate;
    void OnUpdate() override {
        if (Time::frameCount() == 2) source->PlayOneShot(*clip);
    }
    void OnLateUpdate() override { playingAfterUpdate.push_back(source->isPlaying()); }
};
BW_COMPONENT(AudioTestFramePlayer, "AudioTestFramePlayer") {}

TEST(AudioSource, AClipShorterThanAFrameLastsTheFrameItStartsIn) {
    // Started before the source's own update, it is not aged by it: the front-end, which looks after the
    // updates, still finds it and plays it.
    TestWorld w(0.1f);
    auto* clip = w->assets().Create<AudioClip>("click");
    clip->length = 0.035f;
    auto* player = w.Create("player")->AddComponent<AudioTestFramePlayer>();
    player->source = w.Create("speaker")->AddComponent<AudioSource>();
    player->clip = clip;
    w.Step(3);
    EXPECT_EQ(player->playingAfterUpdate, (std::vector<bool>{false, true, false}));
}

TEST(AudioSource, PlayOnAwakeFromAFile) {
    TestWorld w(1.0f / 60.0f, Content());
    w.Load(R"({ "objects": [ { "id": "s", "components": [
        { "type": "AudioSource", "clip": "@sounds/click", "playOnAwake": true, "volume": 0.5 } ] } ] })");
    auto* source = w.Find<AudioSource>("s");
    ASSERT_NE(source->clip, nullptr);
    EXPECT_FLOAT_EQ(source->clip->length, 0.25f);
    EXPECT_TRUE(source->isPlaying());
    w.StepSeconds(0.3f);
    EXPECT_FALSE(source->isPlaying());
}

TEST(AudioMixer, NamedDecibelParametersOnlyForDeclaredNames) {
    TestWorld w(1.0f / 60.0f, Content());
    auto* mixer = w->assets().Load<AudioMixer>("sounds/mixer");
    ASSERT_NE(mixer, nullptr);
    float value = 1;
    EXPECT_TRUE(mixer->GetFloat("MusicVolume", value));
    EXPECT_FLOAT_EQ(value, -6.0f);
    EXPECT_TRUE(mixer->SetFloat("MusicVolume", -80.0f));
    EXPECT_TRUE(mixer->GetFloat("MusicVolume", value));
    EXPECT_FLOAT_EQ(value, -80.0f);
    EXPECT_FALSE(mixer->SetFloat("Nope", 0.0f));
    value = 7;
    EXPECT_FALSE(mixer->GetFloat("Nope", value));
    EXPECT_FLOAT_EQ(value, 7.0f) << "a failed read leaves the value alone";
    EXPECT_TRUE(mixer->ClearFloat("MusicVolume"));
    EXPECT_TRUE(mixer->GetFloat("MusicVolume", value));
    EXPECT_FLOAT_EQ(value, -6.0f);
}

}  // namespace
