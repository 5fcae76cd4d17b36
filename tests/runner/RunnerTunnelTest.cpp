// The runner's tunnel: building, recycling 20 units behind the dragon, coin and enemy placement, enemy set-up;
// and the Runner scene played through its screen input: a crash ends the game once, the best score is kept,
// and a long flight creates nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/autoplay/RunnerPilot.h"
#include "platform/input/Input.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "runner/GameManager.h"
#include "runner/ObstacleContrller.h"
#include "runner/PartOfRoadManager.h"
#include "runner/PlaneController.h"
#include "runner/PlayerController.h"
#include "runner/RoadManager.h"
#include "runner/RunnerScreen.h"
#include "runner/ScoreManager.h"
#include "runner/SetShaderForPartRoad.h"
#include "support/AllocationCounter.h"
#include "support/TestWorld.h"

using namespace engine;
using Skylane::GameManager;
using Skylane::GameState;
using Skylane::PlaneController;
using Skylane::PlayerController;
using Skylane::RoadManager;
using testing_support::TestWorld;

namespace {

// Silences the log and keeps preferences in memory, so a run prints nothing and leaves no stored
// best behind. The static helpers go through RoadManager::Instance(), so they work only once a
// scene with a tunnel has been loaded.
class RunnerTunnelTest : public ::testing::Test {
protected:
    RunnerTunnelTest() {
        Log::SetPrinting(false);
        Preferences::UseMemory();
    }
    ~RunnerTunnelTest() override { Log::SetPrinting(true); }

    // Builds the smallest scene with a working tunnel, with the segment count spliced into
    // lenghtRoad. Both move speeds are zero, so the dragon stays where a test puts it and
    // distances can be checked exactly.
    static std::string TunnelScene(int segments) {
        return R"({"objects":[
            {"id":"pool","components":[{"type":"PoolManager"}]},
            {"id":"gm","components":[{"type":"Skylane.GameManager","minMoveSpeed":0,"maxMoveSpeed":0},{"type":"ScoreManager"}]},
            {"id":"road","components":[{"type":"RoadManager","partOfRoad":"%runner/segment","lenghtRoad":)" +
               std::to_string(segments) + R"(}]},
            {"id":"fx","tag":"ParticleSystem","components":[{"type":"ParticleSystem","playOnAwake":false}]},
            {"id":"dragon","template":"%runner/dragon"}]})";
    }
    // Gives the segments in child order, which the tests take as build order: index k is
    // partOfRoad_k even after that segment has moved to the front.
    static std::vector<Transform*> Segments() { return RoadManager::Instance()->transform().children(); }
    // The plane must be the segment's first child and carry a PlaneController. Both are
    // dereferenced unchecked, so changing the child order in the segment template breaks these
    // tests.
    static PlaneController& Plane(Transform& segment) {
        return *segment.GetChild(0).gameObject().GetComponent<PlaneController>();
    }
    // Items are children of the plane and it has no others, so the child count is the item count.
    static int ItemsOn(Transform& segment) { return segment.GetChild(0).childCount(); }
};

TEST_F(RunnerTunnelTest, BuildsTheSegmentsAndLeavesTheFirstSixEmpty) {
    // Length 6 gives a tunnel without a single item, and length 9 gives segments 6, 7 and 8 one
    // item each.
    for (int length : {6, 9}) {
        TestWorld w;
        w.Load(TunnelScene(length));
        w.Step();
        ASSERT_EQ(Segments().size(), static_cast<std::size_t>(length));
        for (int k = 0; k < length; ++k) {
            Transform& s = *Segments()[static_cast<std::size_t>(k)];
            EXPECT_EQ(s.gameObject().name(), "partOfRoad_" + std::to_string(k));
            EXPECT_FLOAT_EQ(s.position().z, -5.0f + 10.0f * static_cast<float>(k));
            EXPECT_EQ(ItemsOn(s), k < 6 ? 0 : 1) << "segment " << k;
        }
        // posBegin is where the next segment would go: for 9 segments the last stands at -5 + 80 =
        // 75 and posBegin is 85.
        EXPECT_FLOAT_EQ(RoadManager::Instance()->posBegin.z, -5.0f + 10.0f * static_cast<float>(length));
        w.Step();
        EXPECT_FLOAT_EQ(Segments()[0]->Find("left")->localPosition().x, -2) << "walls placed at half the width";
        EXPECT_FLOAT_EQ(Segments()[0]->Find("top")->localPosition().y, 2);
    }
}

TEST_F(RunnerTunnelTest, SegmentRecyclesOnlyMoreThanTwentyUnitsBehind) {
    TestWorld w;
    w.Load(TunnelScene(8));
    auto* gm = w.Find<GameManager>("gm");
    gm->playerController = w.Find<PlayerController>("dragon");
    gm->StartGame();
    w.Step(3);
    ASSERT_EQ(gm->GetGameState(), GameState::Playing);
    Transform& first = *Segments()[0];
    Transform& dragon = gm->playerController->transform();
    // Read before the dragon moves, because a recycled segment advances posBegin. With 8 segments
    // it is -5 + 80 = 75.
    const float front = RoadManager::Instance()->posBegin.z;

    // The first segment stands at -5, so the dragon goes to 15, exactly 20 ahead. The limit itself
    // must not trigger a move; 15.01 in the next step must.
    dragon.SetPosition({0, 0, first.position().z + 20.0f});
    w.Step(2);
    EXPECT_FLOAT_EQ(first.position().z, -5) << "20.0 behind stays";
    dragon.SetPosition({0, 0, first.position().z + 20.01f});
    w.Step();
    EXPECT_FLOAT_EQ(first.position().z, front);
    // The front advances by 9.97 and not by the 10 used when building, from 75 to 84.97, so the
    // next recycled segment would overlap this one by 0.03.
    EXPECT_FLOAT_EQ(RoadManager::Instance()->posBegin.z, front + 9.97f);
    EXPECT_EQ(ItemsOn(first), 1) << "the recycled segment got a coin or an enemy";

    // Leaving Playing must stop recycling even with the dragon about 925 units past the segment,
    // far over the limit.
    gm->GameOver();
    dragon.SetPosition({0, 0, 1000});
    w.Step(2);
    EXPECT_FLOAT_EQ(first.position().z, front) << "nothing recycles outside Playing";
}

TEST_F(RunnerTunnelTest, AboutOneRecycledSegmentInTenGetsACoin) {
    TestWorld w;
    w.Load(TunnelScene(7));
    w.Step();
    // In a tunnel of seven, segment 6 is the only one built with an item. The draws below reuse
    // its plane and need no flight.
    PlaneController& plane = Plane(*Segments()[6]);
    int coins = 0;
    constexpr int k_Draws = 3000;
    for (int i = 0; i < k_Draws; ++i) {
        // Without this the old item would stay as child 0, and its tag would be counted again
        // instead of the new one's.
        plane.Clear();
        plane.Fill(0.99f);
        ASSERT_EQ(plane.transform().childCount(), 1);
        if (plane.transform().GetChild(0).gameObject().CompareTag("Gold")) ++coins;
    }
    // r <= 0.1 out of [0, 0.99]: 10.1 %.
    EXPECT_NEAR(static_cast<double>(coins) / k_Draws, 0.101, 0.02);
}

TEST_F(RunnerTunnelTest, EnemiesStayHalfAUnitFromTheWallsAndCoinsInTheirBand) {
    TestWorld w;
    w.Load(TunnelScene(7));
    w.Step();
    PlaneController& plane = Plane(*Segments()[6]);
    // Both start outside the tunnel on the wrong side, so the first enemy replaces them both.
    float minX = 9, maxX = -9;
    std::vector<int> looks(plane.listEnemys.size());
    for (int i = 0; i < 400; ++i) {
        plane.Clear();
        plane.CreateEnemy();
        GameObject& enemy = plane.transform().GetChild(0).gameObject();
        const Vector3 p = enemy.transform().position();
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        EXPECT_LE(std::fabs(p.y), 1.5f);
        EXPECT_FLOAT_EQ(p.z, plane.transform().position().z);
        // The look is read from the last character of the enemy's name, so each name must end in a
        // single digit below the size of listEnemys.
        ++looks[static_cast<std::size_t>(enemy.name().back() - '0')];
        // The same plane is emptied again, so that child 0 is now the coin and not the enemy just
        // measured.
        plane.Clear();
        plane.CreateItem();
        const Vector3 c = plane.transform().GetChild(0).position();
        EXPECT_TRUE(c.x >= -1 && c.x <= 1 && c.y >= -0.2f && c.y <= 0.5f) << c.x << " " << c.y;
    }
    // The walls stand at 2 and -2, so half a unit of room gives 1.5. The next two checks demand
    // that enemies also come beyond 1.4 on both sides, so a range that is too narrow fails as
    // well.
    EXPECT_GE(minX, -1.5f);
    EXPECT_LE(maxX, 1.5f);
    EXPECT_LT(minX, -1.4f);
    EXPECT_GT(maxX, 1.4f);
    // More than 50 of 400 draws for each look is possible with at most seven looks, since eight
    // would need 408. Adding looks means raising the number of draws.
    for (int n : looks) EXPECT_GT(n, 50) << "every look is used";
}

TEST_F(RunnerTunnelTest, CentredEnemyMovesToTheMiddleAfterAFiftiethOfASecond) {
    // Steps of 0.01 s are fine enough to look just before and just after the move: nothing has
    // happened at 0.04 s, and the enemy is centred by 0.06 s.
    TestWorld w(0.01f);
    w.Load(R"({"objects":[
        {"id":"plane","transform":{"position":[0,-2,30]}},
        {"id":"enemy","parent":"plane","transform":{"position":[1.2,3.1,0]},"components":[{"type":"ObstacleContrller","isCenter":true}]}]})");
    Transform& enemy = w.Find("enemy")->transform();
    w.StepSeconds(0.04f);
    EXPECT_FLOAT_EQ(enemy.position().x, 1.2f) << "still where it was created";
    w.StepSeconds(0.02f);
    EXPECT_FLOAT_EQ(enemy.position().x, 0);
    // The plane is at y -2 and the enemy starts 3.1 above it, at world y 1.1. It ends at world y
    // 0, which is 2 above the plane, so the centring is relative to the floor.
    EXPECT_FLOAT_EQ(enemy.position().y, 0) << "half the tunnel height above its floor";
    EXPECT_FLOAT_EQ(enemy.position().z, 30);
}

// The shipped Runner scene, played through touches.
class RunnerSceneTest : public RunnerTunnelTest {
protected:
    // Counts deaths and changes into GameOver for the whole test, across scene reloads. The state
    // handler ignores changes into other states.
    RunnerSceneTest() {
        m_died = PlayerController::PlayerDied.Subscribe([this] { ++died; });
        m_state = GameManager::GameStateChanged.Subscribe([this](GameState now, GameState) {
            if (now == GameState::GameOver) ++gameOvers;
        });
    }
    // The events are static and outlive the fixture, while the handlers hold its address, so they
    // must be removed here. isRestart is static too and would carry a restart over into the next
    // test.
    ~RunnerSceneTest() override {
        PlayerController::PlayerDied.Unsubscribe(m_died);
        GameManager::GameStateChanged.Unsubscribe(m_state);
        GameManager::isRestart = false;
    }

    // Puts segment k's enemy on the dragon's line and empties the segments before it.
    static void EnemyOnTheLine(int k) {
        // Clearing starts at 6 because the first six segments are built empty. For k = 7 only
        // segment 6 is emptied, which makes segment 7's enemy the first thing the dragon can meet.
        for (int i = 6; i < k; ++i) Plane(*Segments()[static_cast<std::size_t>(i)]).Clear();
        PlaneController& plane = Plane(*Segments()[static_cast<std::size_t>(k)]);
        plane.Clear();
        plane.CreateEnemy();
        Transform& enemy = plane.transform().GetChild(0);
        enemy.SetPosition({0, 0, enemy.position().z});
    }
    // A finger put down low on the screen and wiggled: the first drag starts the flight.
    static void FirstDrag(TestWorld& w) {
        // Each touch event gets its own step, so the game sees press, drag and release in separate
        // frames. The finger goes from 540 to 560 and back, so the drag adds up to zero sideways.
        engine::Input::FeedTouchDown(0, {540, 400});
        w.Step();
        engine::Input::FeedTouchMove(0, {560, 400});
        w.Step();
        engine::Input::FeedTouchMove(0, {540, 400});
        w.Step();
        engine::Input::FeedTouchUp(0);
        w.Step();
    }
    // Steps until the result shows, or gives up after 2400 steps, so callers must still assert
    // resultShown(). The screen is looked up on each call because a restart reloads the scene and
    // the earlier pointer may no longer hold.
    Skylane::RunnerScreen* FlyUntilTheResult(TestWorld& w) {
        auto* screen = w->FindFirstObjectOfType<Skylane::RunnerScreen>();
        for (int f = 0; f < 60 * 40 && !screen->resultShown(); ++f) w.Step();
        return screen;
    }

    int died = 0, gameOvers = 0;

private:
    std::uint64_t m_died = 0, m_state = 0;
};

TEST_F(RunnerSceneTest, CrashIntoTheFirstEnemyEndsTheGameOnceAndTheBestScoreIsKept) {
    TestWorld w;
    w->LoadSceneNow("Runner");
    w.Step();
    GameManager* gm = GameManager::Instance();
    ASSERT_EQ(gm->GetGameState(), GameState::Prepare);
    EXPECT_TRUE(w.Find("start-panel")->activeSelf());
    EnemyOnTheLine(7);
    FirstDrag(w);
    ASSERT_EQ(gm->GetGameState(), GameState::Playing);
    EXPECT_FALSE(w.Find("start-panel")->activeSelf());

    Skylane::RunnerScreen* screen = FlyUntilTheResult(w);
    ASSERT_TRUE(screen->resultShown());
    EXPECT_EQ(died, 1);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_EQ(gm->GetGameState(), GameState::GameOver);
    EXPECT_FALSE(PlayerController::Instance()) << "the crashed dragon is gone";
    const int first = Skylane::ScoreManager::Instance()->Score();
    EXPECT_GT(first, 50);
    // The in-memory store started without a best, so this first score must be stored as one.
    EXPECT_EQ(Preferences::GetInt("HIGHSCORE"), first);
    EXPECT_EQ(w.Find<Text>("result-score")->text, "Score " + std::to_string(first));
    EXPECT_TRUE(w.Find("result-new-best")->activeSelf());

    // Fly again: the scene reloads and the flight starts at once; this time the first enemy is nearer.
    w.Find<Button>("restart-button")->Click();
    w.Step(2);
    ASSERT_EQ(gm->GetGameState(), GameState::Playing);
    EXPECT_EQ(Skylane::ScoreManager::Instance()->Score(), 0);
    EXPECT_EQ(w.Find<Text>("hud-best")->text, std::to_string(first));
    // One segment nearer than in the first flight, so this score must come out lower and leave the
    // stored best alone.
    EnemyOnTheLine(6);
    screen = FlyUntilTheResult(w);
    ASSERT_TRUE(screen->resultShown());
    // The counters are not reset between flights, so 2 means exactly one death and one game over
    // in each.
    EXPECT_EQ(died, 2);
    EXPECT_EQ(gameOvers, 2);
    EXPECT_LT(Skylane::ScoreManager::Instance()->Score(), first);
    EXPECT_EQ(Skylane::ScoreManager::Instance()->HighScore(), first);
    EXPECT_EQ(Preferences::GetInt("HIGHSCORE"), first);
    EXPECT_EQ(w.Find<Text>("result-best")->text, "Best " + std::to_string(first));
    EXPECT_FALSE(w.Find("result-new-best")->activeSelf());
}

TEST_F(RunnerSceneTest, ALongFlightRecyclesEverythingAndCreatesNothing) {
    TestWorld w;
    w->LoadSceneNow("Runner");
    app::RunnerPilot pilot;
    std::size_t warm = 0;
    const float lastFront = [&] {
        for (int f = 0; f < 60 * 90; ++f) {
            pilot.Act();
            w.Step();
            // The count is taken after ten of the ninety simulated seconds, when start-up is over,
            // and compared with the count at the end. Pools that kept growing during the flight
            // would show as a difference.
            if (f == 60 * 10) warm = ObjectTable::LiveCount();

        }
        return RoadManager::Instance()->posBegin.z;
    }();
    ASSERT_TRUE(PlayerController::Instance()) << "the pilot crashed";
    EXPECT_GT(PlayerController::Instance()->transform().position().z, 700);
    EXPECT_GT(lastFront, 800) << "segments moved to the front";
    EXPECT_EQ(ObjectTable::LiveCount(), warm) << "no object was created or destroyed during the flight";
    EXPECT_EQ(Segments().size(), 14u);
}

TEST_F(RunnerSceneTest, AnEmptyPlanesFirstItemAndItsBendAllocateNothing) {
    // A plane keeps room for its one item, and the pooled items carry the bend property from the start, so the
    // first item an empty plane gets (taken from its warm pool) and the segment's bend on it allocate nothing.
    TestWorld w;
    w->LoadSceneNow("Runner");
    w.Step(2);
    Transform& first = *Segments()[0];  // one of the six built empty
    ASSERT_EQ(ItemsOn(first), 0);
    auto* bend = first.gameObject().GetComponent<Skylane::SetShaderForPartRoad>();
    ASSERT_NE(bend, nullptr);
    // The enemy comes first, while the plane has never held an item, so that pass covers the
    // plane's very first one. The coin then goes into the plane after it has been emptied.
    for (bool coin : {false, true}) {
        SCOPED_TRACE(coin ? "coin" : "enemy");
        // Done outside the counted part, so that returning the old item is not measured.
        Plane(first).Clear();
        EXPECT_EQ(testing_support::AllocationsDuring([&] {
            if (coin) Plane(first).CreateItem();
            else Plane(first).CreateEnemy();
            // Called directly, so the count covers the bend alone and not everything else a world
            // step does.
            bend->OnUpdate();
        }), 0);
        ASSERT_EQ(ItemsOn(first), 1);
    }
}

}  // namespace
