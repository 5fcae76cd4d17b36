// The runner's controls: the drag input, the swipe detector, the sound routine, and the dragon's flight rules
// (distance score per frame, the two speed-up rules, staying inside the tunnel).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/services/Preferences.h"
#include "runner/GameManager.h"
#include "runner/InputManager.h"
#include "runner/PlayerController.h"
#include "runner/ScoreManager.h"
#include "runner/SoundManager.h"
#include "runner/Swipes.h"
#include "support/TestWorld.h"

using namespace engine;
using Skylane::GameManager;
using Skylane::GameState;
using Skylane::InputManager;
using Skylane::PlayerController;
using testing_support::TestWorld;

namespace {

// Keeps expected log output quiet and holds preferences in memory, so that the tests do not depend
// on stored values. As a base class it does this before a derived fixture builds its world.
class RunnerControlsTest : public ::testing::Test {
protected:
    RunnerControlsTest() {
        Log::SetPrinting(false);
        Preferences::UseMemory();
    }
    ~RunnerControlsTest() override { Log::SetPrinting(true); }
};

// The movement is the pixels moved since the last frame divided by the sensitivity of that axis,
// then limited to -1 to 1. With 50 and 20, a move of 25 px right and 5 px up gives 0.5 and 0.25,
// while 100 px right would be 2 and is cut to 1.
TEST_F(RunnerControlsTest, DragGivesThisFramesMovementLimitedAndZeroWhenStill) {
    TestWorld w;
    w.Load(R"({"objects":[{"id":"input","components":[{"type":"InputManager","sensitivityX":50,"sensitivityY":20}]}]})");
    auto* input = w.Find<InputManager>("input");
    ASSERT_EQ(InputManager::Instance(), input);
    struct Step {
        const char* what;
        char touch;  // d down, m move, u up, - nothing
        Vector2 at;
        float x, y;
        bool pressed;
    } steps[] = {
        {"press: no movement yet", 'd', {100, 100}, 0, 0, true},
        {"25 px right, 5 px up", 'm', {125, 105}, 0.5f, 0.25f, true},
        {"100 px right is limited", 'm', {225, 105}, 1, 0, true},
        {"a still finger stops at once", '-', {225, 105}, 0, 0, true},
        {"100 px left, 40 px down", 'm', {125, 65}, -1, -1, true},
        {"release", 'u', {125, 65}, 0, 0, false},
        {"released: nothing changes", '-', {0, 0}, 0, 0, false},
    };
    for (const Step& s : steps) {
        if (s.touch == 'd') engine::Input::FeedTouchDown(0, s.at);
        if (s.touch == 'm') engine::Input::FeedTouchMove(0, s.at);
        if (s.touch == 'u') engine::Input::FeedTouchUp(0, s.at);
        // Input is fed before the step, so the frame that follows sees it. A step with '-' feeds
        // nothing, which is how a still finger is played; its position is ignored.
        w.Step();
        EXPECT_FLOAT_EQ(input->touchX, s.x) << s.what;
        EXPECT_FLOAT_EQ(input->touchY, s.y) << s.what;
        EXPECT_EQ(input->isPressed, s.pressed) << s.what;
    }
    // The mouse steers the same way when nothing touches the screen; keys steer while no pointer is pressed.
    engine::Input::FeedMouseDown(0, {10, 10});
    w.Step();
    engine::Input::FeedMouseMove({35, 10});
    w.Step();
    // The same rule as for a finger: 25 px over a sensitivity of 50.
    EXPECT_FLOAT_EQ(input->touchX, 0.5f);
    // The button has to be released first, because a pressed pointer takes precedence over the
    // keys.
    engine::Input::FeedMouseUp(0, {35, 10});
    w.Step();
    engine::Input::FeedKeyDown("LeftArrow");
    w.Step();
    EXPECT_FLOAT_EQ(input->touchX, -input->keyboardSteer);
    engine::Input::FeedKeyUp("LeftArrow");
    w.Step();
    EXPECT_FLOAT_EQ(input->touchX, 0);
}

TEST_F(RunnerControlsTest, PressOnAButtonIsNotADrag) {
    TestWorld w;
    w.Load(R"({"objects":[
        {"id":"input","components":[{"type":"InputManager","sensitivityX":50,"sensitivityY":50}]},
        {"id":"hud","components":[{"type":"RectTransform"},{"type":"Canvas"}]},
        {"id":"button","parent":"hud","components":[{"type":"RectTransform","sizeDelta":[200,200]},{"type":"Image"},{"type":"Button"}]}]})");
    auto* input = w.Find<InputManager>("input");
    const Vector2 centre{1080 / 2.0f, 1920 / 2.0f};
    engine::Input::FeedTouchDown(0, centre);
    w.Step();
    // As a drag this would give 40 / 50 = 0.8. The point is still on the 200 px button, and the
    // press began there, so neither the movement nor isPressed may show it.
    engine::Input::FeedTouchMove(0, centre + Vector2{40, 0});
    w.Step();
    EXPECT_FALSE(input->isPressed);
    EXPECT_EQ(input->touchX, 0);
}

// The swipe is measured from where the finger went down, (500, 500), and not from the previous
// frame. The last case shows this: it lies 350 px right of the point before it but only about 78
// px from the press, so it is None. A slight slant is ignored, as 300 px left with 20 px up is
// still Left.
TEST_F(RunnerControlsTest, SwipesBelowTheMinimumLengthAreNone) {
    TestWorld w;
    w.Load(R"({"objects":[{"id":"s","components":[{"type":"SwipeManager","runEveryFrame":true}]}]})");
    auto* swipe = w.Find<Skylane::SwipeManager>("s");
    using Skylane::Swipes;
    engine::Input::FeedTouchDown(0, {500, 500});
    w.Step();
    struct Case {
        Vector2 to;
        Swipes expected;
    } cases[] = {
        {{650, 500}, Swipes::None},  // 150 px
        {{710, 500}, Swipes::Right},
        {{500, 800}, Swipes::Up},
        {{300, 300}, Swipes::BottomLeft},
        {{700, 700}, Swipes::TopRight},
        {{200, 520}, Swipes::Left},
        {{550, 560}, Swipes::None},
    };
    for (const Case& c : cases) {
        engine::Input::FeedTouchMove(0, c.to);
        w.Step();
        EXPECT_EQ(swipe->direction, c.expected) << c.to.x << "," << c.to.y;
    }
    // The last case ended in None, so a long swipe of 400 px is made first; otherwise the check
    // after the release would pass without anything having been cleared.
    engine::Input::FeedTouchMove(0, {900, 500});
    w.Step();
    engine::Input::FeedTouchUp(0);
    w.Step();
    EXPECT_EQ(swipe->direction, Swipes::None) << "a release clears the swipe";
}

TEST_F(RunnerControlsTest, OverlappingPlaysOfOneSoundAreCappedAndQuieter) {
    TestWorld w;
    w.Load(R"({"objects":[
        {"id":"sfx","components":[{"type":"AudioSource"}]},
        {"id":"sound","components":[{"type":"SoundManager","maxSimultaneousSounds":3,"sfxSource":"#sfx/AudioSource"}]}]})");
    auto* sound = w.Find<Skylane::SoundManager>("sound");
    AudioClip clip;
    clip.length = 1.0f;
    sound->coin.clip = &clip;
    for (int i = 0; i < 4; ++i) sound->PlaySound(sound->coin, false, true, 0.9f);
    const auto& voices = w.Find<AudioSource>("sfx")->voices();
    ASSERT_EQ(voices.size(), 3u) << "the fourth play is dropped";
    EXPECT_FLOAT_EQ(voices[0].volume, 0.9f);
    EXPECT_FLOAT_EQ(voices[1].volume, 0.45f);
    EXPECT_FLOAT_EQ(voices[2].volume, 0.3f);
    EXPECT_EQ(sound->coin.simultaneousPlayCount, 3);
    // With a clip of one second a play counts for 0.7 s, so the checks at 0.6 s and 0.8 s lie on
    // either side of that point.
    w.StepSeconds(0.6f);
    EXPECT_EQ(sound->coin.simultaneousPlayCount, 3);
    w.StepSeconds(0.2f);
    EXPECT_EQ(sound->coin.simultaneousPlayCount, 0) << "a play counts for 0.7 of the clip's length";
    // The clip is a local declared after the world and so is destroyed before it; the manager must
    // not keep a pointer to it.
    sound->coin.clip = nullptr;
}

// A dragon in an empty tunnel, with the game manager's rules set by the test.
class RunnerFlightTest : public RunnerControlsTest {
protected:
    // A coarse step of 0.25 s keeps the distances per frame easy to work out. The enemy zone lies
    // at z = -50, behind a dragon that flies towards larger z, so it is not met in flight and the
    // tests call OnTriggerEnter with it themselves.
    RunnerFlightTest() : w(0.25f) {
        w.Load(R"({"objects":[
            {"id":"gm","components":[{"type":"Skylane.GameManager"},{"type":"ScoreManager"},{"type":"CoinManager"}]},
            {"id":"input","components":[{"type":"InputManager","sensitivityX":50,"sensitivityY":50}]},
            {"id":"road","components":[{"type":"RoadManager","partOfRoad":"%runner/segment","lenghtRoad":0}]},
            {"id":"fx","tag":"ParticleSystem","components":[{"type":"ParticleSystem","playOnAwake":false}]},
            {"id":"dragon","template":"%runner/dragon"},
            {"id":"zone","tag":"Enemy","transform":{"position":[0,0,-50]},"components":[{"type":"BoxCollider","isTrigger":true}]}]})");
        gm = w.Find<GameManager>("gm");
        dragon = w.Find<PlayerController>("dragon");
    }
    // The game starts at the end of the first frame, so a second one is needed for a frame spent
    // in Playing. A failed ASSERT here returns from this helper only, and the calling test goes
    // on.
    void Play() {
        gm->StartGame();
        w.Step(2);
        ASSERT_EQ(gm->GetGameState(), GameState::Playing);
        ASSERT_TRUE(dragon->isRun);
    }
    float Z() const { return dragon->transform().position().z; }

    TestWorld w;
    GameManager* gm = nullptr;
    PlayerController* dragon = nullptr;
};

TEST_F(RunnerFlightTest, DistanceScoresAtMostOneStepPerFrame) {
    // Equal limits hold the speed constant, whichever speed-up rule is active.
    gm->minMoveSpeed = gm->maxMoveSpeed = 12;  // 3 units in each 0.25 s frame
    gm->_plusScore = 5;
    w.Step();
    EXPECT_EQ(Z(), 0) << "idle before the game plays";
    Play();
    auto* score = w.Find<Skylane::ScoreManager>("gm");
    // Score and position are read after Play, whose frames may already have moved the dragon.
    const int before = score->Score();
    const float z = Z();
    w.Step(4);
    EXPECT_FLOAT_EQ(Z() - z, 12);
    // Four frames give 20 points, whereas scoring each of the 12 units flown would give 60.
    EXPECT_EQ(score->Score() - before, 4 * 5) << "one step of PlusScore per frame, not one per unit";
}

TEST_F(RunnerFlightTest, DistanceSpeedUpDependsOnlyOnTheDistanceFlown) {
    gm->accelIndex = 0.1f;
    Play();
    struct Case {
        float z;
        // The speed is 3 plus 0.1 for each unit flown, kept between 3 and 10: 10 units give 4, 40
        // give 7, -30 would give 0 and is raised to 3, and 200 would give 23 and is cut to 10.
        // Going back after 40 shows that no earlier speed is remembered.
        float speed;
    } cases[] = {{10, 4}, {40, 7}, {-30, 3}, {200, 10}};
    for (Case c : cases) {
        dragon->transform().SetPosition({0, 0, dragon->originalPosZ + c.z});
        w.Step();
        // The speed comes from the position before this frame's move; at 10 units, a move of 4 *
        // 0.25 = 1 counted first would give 4.1.
        EXPECT_FLOAT_EQ(dragon->speed, c.speed) << "at " << c.z;
    }
    dragon->OnTriggerEnter(*w.Find<BoxCollider>("zone"));
    EXPECT_FLOAT_EQ(dragon->speed, 10) << "enemies passed do not count in Distance mode";
}

TEST_F(RunnerFlightTest, ObstacleSpeedUpAddsPerEnemyPassedUpToTheMaximum) {
    gm->_accelMode = Skylane::AccelerationMode::Obstacle;
    gm->_scoreMode = Skylane::ScoreMode::Obstacle;
    gm->accelIndex = 2.5f;
    Play();
    auto* score = w.Find<Skylane::ScoreManager>("gm");
    auto* zone = w.Find<BoxCollider>("zone");
    w.Step(4);
    EXPECT_FLOAT_EQ(dragon->speed, 3) << "distance does not speed it up";
    EXPECT_EQ(score->Score(), 0) << "distance does not score";
    // Each enemy adds 2.5 to the starting speed of 3, and the third sum, 10.5, is cut to 10. The
    // change happens within the call, so no step is needed between them.
    for (float expected : {5.5f, 8.0f, 10.0f, 10.0f}) {
        dragon->OnTriggerEnter(*zone);
        EXPECT_FLOAT_EQ(dragon->speed, expected);
    }
    // The fourth enemy no longer raises the speed but still scores its point.
    EXPECT_EQ(score->Score(), 4);
}

TEST_F(RunnerFlightTest, SteeringStaysInsideTheTunnel) {
    gm->minMoveSpeed = gm->maxMoveSpeed = 20;
    Play();
    engine::Input::FeedTouchDown(0, {500, 500});
    w.Step();
    float x = 500;
    for (int i = 0; i < 6; ++i) {
        // Each move of 60 px is more than the sensitivity of 50, so the dragon is steered fully to
        // the right in every one of these frames.
        engine::Input::FeedTouchMove(0, {x += 60, 500});
        w.Step();
    }
    // The tunnel is 4 wide and centred on x = 0. The position is the dragon's centre, so half its
    // width is taken off the wall at 2 and its side, not its middle, stops there.
    const float limit = 2 - dragon->sizeX / 2;
    EXPECT_FLOAT_EQ(dragon->transform().position().x, limit);
    // Guards the check above: with a width of 0 the limit would simply be the wall itself.
    EXPECT_GT(dragon->sizeX, 0.5f);
    EXPECT_FLOAT_EQ(dragon->sizeXRoad, 4);
}

}  // namespace
