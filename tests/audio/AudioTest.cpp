// Audio sources playing for their clip's length (in real time), one-shots, looping, and the mixer's named
// decibel parameters loaded from an asset.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "support/AllocationCounter.h"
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
    // A step of 0.125 s is a power of two, so four steps add up to exactly the 0.5 s of the
    // victory clip, with no rounding to blur the frame it ends in.
    TestWorld w(0.125f);
    auto* clip = w->assets().Create<AudioClip>("victory");
    clip->length = 0.5f;
    auto* loopClip = w->assets().Create<AudioClip>("music");
    loopClip->length = 0.25f;
    auto* source = w.Create("speaker")->AddComponent<AudioSource>();

    source->PlayOneShot(*clip);
    EXPECT_TRUE(source->isPlaying());
    Time::SetTimeScale(0);  // a paused game still hears its sounds end
    // Three steps are 0.375 s, short of 0.5 s; the fourth reaches the length and ends the sound,
    // though the time scale is 0 all along.
    w.Step(3);
    EXPECT_TRUE(source->isPlaying());
    w.Step();
    EXPECT_FALSE(source->isPlaying());
    Time::SetTimeScale(1);

    source->clip = loopClip;
    source->loop = true;
    source->Play();
    // Ten steps are 1.25 s, five lengths of the 0.25 s clip, so only the loop flag can keep it
    // playing.
    w.Step(10);
    EXPECT_TRUE(source->isPlaying()) << "a looping clip goes on";
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->isPlaying()) << "no clip, no sound";
    // The log holds starts in order: the loop counts once however often it comes round, and the
    // play without a clip adds nothing.
    EXPECT_EQ(source->playLog(), (std::vector<std::string>{"victory", "music"}));
}

// A silent source does nothing each frame; a sound started after a silence, after a sound that ended or after
// a Stop still plays for its length and ends.
TEST(AudioSource, ASoundStartedAfterASilenceStillEnds) {
    TestWorld w(0.125f);
    auto* clip = w->assets().Create<AudioClip>("thud");
    clip->length = 0.3f;
    auto* source = w.Create("speaker")->AddComponent<AudioSource>();
    // Two silent frames come first, so that the first pass really starts after a silence.
    w.Step(2);
    // Each pass leaves the state the next one needs: the second starts from the sound that ended
    // in the first. Only the third has to set up its own, a play cut off by Stop and then three
    // silent frames.
    for (const std::string before : {"nothing played yet", "a sound that ended", "a sound stopped"}) {
        SCOPED_TRACE(before);
        if (before == "a sound stopped") {
            source->PlayOneShot(*clip);
            source->Stop();
            w.Step(3);
        }
        source->PlayOneShot(*clip);
        // After two steps the sound is 0.25 s old, less than its 0.3 s. The third step takes it to
        // 0.375 s and past its end, so it is over by the check after the fourth. Silent time
        // wrongly counted in would end it too early, and a source that stayed idle would never end
        // it.
        w.Step(2);
        EXPECT_TRUE(source->isPlaying());
        w.Step(2);
        EXPECT_FALSE(source->isPlaying());
    }
}

TEST(AudioSource, ThePlayLogKeepsOnlyTheMostRecentPlays) {
    TestWorld w;
    auto* source = w.Create("speaker")->AddComponent<AudioSource>();
    // Five plays more than the log can hold, so the first five must have dropped out.
    const std::size_t plays = AudioSource::k_PlayLogSize + 5;
    std::vector<std::string> recent;
    for (std::size_t i = 0; i < plays; ++i) {
        auto* clip = w->assets().Create<AudioClip>("clip" + std::to_string(i));
        clip->length = 0.1f;
        source->PlayOneShot(*clip);
        // Plays 0 to 4 are the ones pushed out; what remains is exactly k_PlayLogSize names,
        // oldest first, the order the log must give them in.
        if (i >= 5) recent.push_back(clip->name());
    }
    EXPECT_EQ(source->playLog(), recent);
}

// Starts a one-shot from its own update in frame 2, as an event handler would during the frame, and notes after
// every frame's updates whether the source still plays it.
class AudioTestFramePlayer : public Component {
public:
    // Both pointers are borrowed and must be set before the first step: OnLateUpdate reads the
    // source every frame, even before anything is played.
    AudioSource* source = nullptr;
    const AudioClip* clip = nullptr;
    // One entry a frame, so index 1 belongs to frame 2, the frame of the play.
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
    // The player's object is made before the speaker's, as the case needs the play to come ahead
    // of the source's own update in that frame.
    auto* player = w.Create("player")->AddComponent<AudioTestFramePlayer>();
    player->source = w.Create("speaker")->AddComponent<AudioSource>();
    player->clip = clip;
    w.Step(3);
    // Frame 1 has nothing to play. In frame 2 the click starts and is still there after the
    // updates, though 0.035 s is less than the 0.1 s frame. The update of frame 3 ages it by 0.1 s
    // and ends it.
    EXPECT_EQ(player->playingAfterUpdate, (std::vector<bool>{false, true, false}));
}

TEST(AudioSource, PlayOnAwakeFromAFile) {
    TestWorld w(1.0f / 60.0f, Content());
    w.Load(R"({ "objects": [ { "id": "s", "components": [
        { "type": "AudioSource", "clip": "@sounds/click", "playOnAwake": true, "volume": 0.5 } ] } ] })");
    auto* source = w.Find<AudioSource>("s");
    ASSERT_NE(source->clip, nullptr);
    // The length is not set by the test; it comes with the clip loaded from the fixture folder.
    EXPECT_FLOAT_EQ(source->clip->length, 0.25f);
    // Loading the scene is enough to start the sound: the test has neither called Play nor stepped
    // a frame yet.
    EXPECT_TRUE(source->isPlaying());
    w.StepSeconds(0.3f);
    EXPECT_FALSE(source->isPlaying());
}

TEST(AudioMixer, NamedDecibelParametersOnlyForDeclaredNames) {
    TestWorld w(1.0f / 60.0f, Content());
    auto* mixer = w->assets().Load<AudioMixer>("sounds/mixer");
    ASSERT_NE(mixer, nullptr);
    // A start value unlike the asset's -6, so that a read which wrote nothing would show.
    float value = 1;
    EXPECT_TRUE(mixer->GetFloat("MusicVolume", value));
    EXPECT_FLOAT_EQ(value, -6.0f);
    EXPECT_TRUE(mixer->SetFloat("MusicVolume", -80.0f));
    EXPECT_TRUE(mixer->GetFloat("MusicVolume", value));
    EXPECT_FLOAT_EQ(value, -80.0f);
    // Setting an undeclared name is refused and does not declare it either, as the failed read
    // below shows.
    EXPECT_FALSE(mixer->SetFloat("Nope", 0.0f));
    value = 7;
    EXPECT_FALSE(mixer->GetFloat("Nope", value));
    EXPECT_FLOAT_EQ(value, 7.0f) << "a failed read leaves the value alone";
    // Clearing drops the -80 set above and brings back the asset's own -6; the parameter stays
    // declared and readable.
    EXPECT_TRUE(mixer->ClearFloat("MusicVolume"));
    EXPECT_TRUE(mixer->GetFloat("MusicVolume", value));
    EXPECT_FLOAT_EQ(value, -6.0f);
}

}  // namespace

namespace {

// A source going away in the middle of its sounds: how it goes, and whether the sound was started in that very
// frame (an enemy's death cry played by the hit that deactivates it) or before.
enum class GoesAway { Deactivated, Destroyed, Disabled };
// One way of leaving and what must follow. With startedThatFrame no step lies between the play and
// the leaving, so the sound is handed over at age 0; otherwise one 0.1 s step has aged it. In the
// table, playsOut is true for just the cases that do not loop.
struct PlayoutCase {
    const char* name;
    GoesAway how;
    bool startedThatFrame;
    bool loops;
    bool playsOut;
};

class SourceGoesAway : public ::testing::TestWithParam<PlayoutCase> {};

TEST_P(SourceGoesAway, ItsSoundsThatDoNotLoopPlayToTheirEndWhereItWas) {
    const PlayoutCase& c = GetParam();
    TestWorld w(0.1f);
    auto* clip = w->assets().Create<AudioClip>("death");
    // The length lies half a frame off the 0.1 s steps, so small rounding errors in the summed
    // time cannot move the frame in which the sound ends.
    clip->length = 0.55f;
    auto* enemy = w.Create("enemy");
    enemy->transform().SetPosition({4, 0, 2});
    auto* source = enemy->AddComponent<AudioSource>();
    source->spatialBlend = 1;
    source->volume = 0.5f;
    source->outputMixerGroup = "SFX";
    source->clip = clip;
    source->loop = c.loops;
    if (!c.startedThatFrame) {
        source->Play();
        w.Step();
    }
    // Within one frame's handlers: play, then leave.
    if (c.startedThatFrame) source->Play();
    switch (c.how) {
        case GoesAway::Deactivated: enemy->SetActive(false); break;
        // From here on the enemy and its source are gone and their pointers must not be used; the
        // checks that follow read the playout only.
        case GoesAway::Destroyed: w->DestroyImmediate(enemy); break;
        case GoesAway::Disabled: source->SetEnabled(false); break;
    }
    auto playingOut = [&w] { return w->System<AudioPlayout>()->entries(); };
    ASSERT_EQ(playingOut().size(), c.playsOut ? 1u : 0u);
    // A loop has no end to play to, so it stops with its source and there is nothing more to
    // check.
    if (!c.playsOut) return;
    const AudioPlayout::Entry& out = playingOut()[0];
    EXPECT_EQ(out.voice.clip, clip);
    EXPECT_NEAR(out.voice.time, c.startedThatFrame ? 0.0f : 0.1f, 1e-4f);
    EXPECT_EQ(out.position, (Vector3{4, 0, 2}));
    EXPECT_EQ(out.spatial.spatialBlend, 1.0f);
    EXPECT_EQ(out.volume, 0.5f);
    EXPECT_EQ(out.outputMixerGroup, "SFX");

    Time::SetTimeScale(0);  // paused, it still ends in real time
    // Both cases come to 0.5 s here, just under 0.55 s: five steps from age 0, or four from age
    // 0.1. One more step makes 0.6 s and ends the sound.
    w.Step(c.startedThatFrame ? 5 : 4);
    EXPECT_EQ(playingOut().size(), 1u) << "still playing just before its end";
    w.Step();
    EXPECT_TRUE(playingOut().empty()) << "over after its length";
    Time::SetTimeScale(1);
}

// The closing lambda turns each case's name into part of the test's name, so names must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Sound, SourceGoesAway,
    ::testing::Values(PlayoutCase{"DeactivatedTheFrameItStarts", GoesAway::Deactivated, true, false, true},
                      PlayoutCase{"DestroyedTheFrameItStarts", GoesAway::Destroyed, true, false, true},
                      PlayoutCase{"DisabledTheFrameItStarts", GoesAway::Disabled, true, false, true},
                      PlayoutCase{"DeactivatedWhilePlaying", GoesAway::Deactivated, false, false, true},
                      PlayoutCase{"DestroyedWhilePlaying", GoesAway::Destroyed, false, false, true},
                      PlayoutCase{"ALoopEndsWithItsSource", GoesAway::Deactivated, false, true, false},
                      PlayoutCase{"ADestroyedLoopEnds", GoesAway::Destroyed, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioPlayout, SoundsEndingInAnyOrderLeaveTheOthersPlaying) {
    // Three sources leave together; their sounds end at different times, the first-handed-over last.
    TestWorld w(0.1f);
    std::vector<std::string> names;
    // Each length falls between two 0.1 s steps, and the order of ending is middle, last, first.
    // Taking an entry out must therefore neither skip nor drop its neighbours.
    for (float length : {0.95f, 0.35f, 0.55f}) {
        auto* clip = w->assets().Create<AudioClip>("clip" + std::to_string(names.size()));
        clip->length = length;
        names.push_back(clip->name());
        auto* go = w.Create("speaker" + std::to_string(names.size()));
        go->AddComponent<AudioSource>()->PlayOneShot(*clip);
        // No step comes between play and leaving, so all three sounds are handed over at age 0 and
        // their ages stay equal to the time stepped below.
        go->SetActive(false);
    }
    auto playing = [&w] {
        std::vector<std::string> now;
        for (const auto& e : w->System<AudioPlayout>()->entries()) now.push_back(e.voice.clip->name());
        // Sorted, because the test asks which sounds are left and not in what order the playout
        // keeps them after a removal.
        std::sort(now.begin(), now.end());
        return now;
    };
    w.Step(3);  // 0.3 s
    EXPECT_EQ(playing(), (std::vector<std::string>{"clip0", "clip1", "clip2"}));
    w.Step();  // 0.4 s
    EXPECT_EQ(playing(), (std::vector<std::string>{"clip0", "clip2"}));
    w.Step(2);  // 0.6 s
    EXPECT_EQ(playing(), (std::vector<std::string>{"clip0"}));
    w.Step(4);  // 1.0 s
    EXPECT_TRUE(playing().empty());
}

TEST(AudioSource, AStoppedSoundDoesNotPlayOut) {
    TestWorld w;
    auto* clip = w->assets().Create<AudioClip>("shot");
    clip->length = 1.0f;
    auto* go = w.Create("tower");
    auto* source = go->AddComponent<AudioSource>();
    source->PlayOneShot(*clip);
    // Stop takes the sound off the source at once, so the deactivation in the same frame finds
    // nothing to hand over.
    source->Stop();
    go->SetActive(false);
    EXPECT_TRUE(w->System<AudioPlayout>()->entries().empty());
}

TEST(AudioClip, VariantsTakeTurnsWithoutRepeatsAndLeaveTheGameRandomAlone) {
    auto plays = [](int variants, int count, std::uint64_t* gameRandom) {
        // A new world for each call, so that every run begins with the random numbers in the same
        // state and the draws can be compared.
        TestWorld w;
        auto* clip = w->assets().Create<AudioClip>("shot");
        clip->length = 0.2f;
        clip->variants = variants;
        auto* source = w.Create("tower")->AddComponent<AudioSource>();
        std::vector<int> picked;
        for (int i = 0; i < count; ++i) {
            source->PlayOneShot(*clip);
            // No frame is stepped, so earlier plays are still sounding; the newest voice is the
            // last one.
            picked.push_back(source->voices().back().variant);
        }
        *gameRandom = w->random()();
        return picked;
    };
    std::uint64_t quiet = 0, noisy = 0, single = 0;
    {
        TestWorld w;
        quiet = w->random()();
    }
    const std::vector<int> three = plays(3, 30, &noisy);
    std::vector<int> seen(3, 0);
    for (std::size_t i = 0; i < three.size(); ++i) {
        ASSERT_GE(three[i], 0);
        ASSERT_LT(three[i], 3);
        ++seen[static_cast<std::size_t>(three[i])];
        if (i > 0) {
            EXPECT_NE(three[i], three[i - 1]) << "the same take twice in a row at play " << i;
        }
    }
    // Thirty plays over three takes average ten each. The lower bound catches a picker that merely
    // swaps between two takes, which would pass the check for repeats.
    for (int n : seen) EXPECT_GE(n, 5) << "every take is heard";
    // With a single variant there is no other to turn to, so the same take, 0, must be allowed to
    // repeat.
    EXPECT_EQ(plays(1, 5, &single), std::vector<int>(5, 0));
    EXPECT_EQ(noisy, quiet) << "picking takes must not draw on the game's random numbers";
}

}  // namespace

TEST(AudioPlayout, SoundsHandedOverInPlayAllocateNothing) {
    // The playout has room from the start for the sounds that play out at once and for their sources' names.
    TestWorld w(0.1f);
    auto* clip = w->assets().Create<AudioClip>("boom");
    clip->length = 5.0f;
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 12; ++i) {
        // The names are 20 or 21 characters, more than the 15 that std::string keeps inline in
        // libstdc++, so copying one into a string without reserved room would allocate and be
        // counted.
        auto* source = w.Create("fireball-explosion-" + std::to_string(i))->AddComponent<AudioSource>();
        source->outputMixerGroup = "SFX";
        source->PlayOneShot(*clip);
        sources.push_back(source);
    }
    w.Step();
    auto* playout = w->System<AudioPlayout>();
    // TakeOver is called directly, so that the count covers the handover alone and not the work of
    // deactivating objects. The 5 s clip is far from over after one step, so each source still has
    // its one voice to give.
    const long long made = testing_support::AllocationsDuring([&] {
        for (AudioSource* source : sources)
            for (const AudioSource::Voice& voice : source->voices()) playout->TakeOver(*source, voice);
    });
    EXPECT_EQ(made, 0);
    EXPECT_EQ(playout->entries().size(), sources.size());
    // New entries go to the back, and the name is kept whole.
    EXPECT_EQ(playout->entries().back().sourceName, "fireball-explosion-11");
}
