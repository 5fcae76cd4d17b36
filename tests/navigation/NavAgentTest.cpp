// Agents walking the gap level: around the wall, through reflection and scene files, and under control.
#include <gtest/gtest.h>

#include "navigation/NavTestSupport.h"
#include "platform/engine/SceneLoader.h"
#include "platform/navigation/NavMeshSystem.h"

using namespace engine;
using namespace nav_test;
using testing_support::TestWorld;

namespace {

struct Trace {
    std::vector<Vector3> positions;
    bool arrived = false;
};

Trace WalkToGoal() {
    TestWorld w;
    w.LoadFixture("navigation/gap.json");
    auto* agent = w.Find<NavMeshAgent>("agent");
    Trace trace;
    EXPECT_TRUE(agent->SetDestination(k_goal));
    trace.arrived = StepUntil(w, 20, [&] {
        trace.positions.push_back(agent->transform().position());
        return Settled(*agent);
    });
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_LE(agent->remainingDistance(), agent->stoppingDistance);
    EXPECT_EQ(agent->velocity(), Vector3::zero());
    return trace;
}

TEST(NavAgent, WalksAroundTheWallThroughTheGap) {
    Trace trace = WalkToGoal();
    ASSERT_TRUE(trace.arrived);
    const Vector3 end = trace.positions.back();
    EXPECT_LE(FlatDistance(end, k_goal), 0.25f + 0.05f);
    EXPECT_NEAR(end.y, 0.0f, 0.15f);
    // It crossed the wall's line only inside the gap, and never stood inside the wall.
    bool crossed = false;
    for (std::size_t i = 1; i < trace.positions.size(); ++i) {
        Vector3 a = trace.positions[i - 1], b = trace.positions[i];
        ASSERT_FALSE(std::fabs(b.z) < k_wallHalfThickness && (b.x < k_gapMinX || b.x > k_gapMaxX))
            << "inside the wall at " << b.x << ", " << b.z;
        if (a.z < 0 && b.z >= 0) {
            crossed = true;
            EXPECT_GT(b.x, k_gapMinX);
            EXPECT_LT(b.x, k_gapMaxX);
        }
    }
    EXPECT_TRUE(crossed);
}

TEST(NavAgent, TheSameRunEndsTheSameWay) {
    Trace a = WalkToGoal(), b = WalkToGoal();
    ASSERT_EQ(a.positions.size(), b.positions.size());
    for (std::size_t i = 0; i < a.positions.size(); ++i) {
        ASSERT_EQ(a.positions[i].x, b.positions[i].x) << "frame " << i;
        ASSERT_EQ(a.positions[i].z, b.positions[i].z) << "frame " << i;
    }
}

// The destination reaches the agent from the input script's "set" (the reflection table) or from a scene file.
TEST(NavAgent, DestinationSetThroughTheReflectionTableOrASceneFile) {
    for (bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "scene file" : "reflection");
        TestWorld w;
        if (fromFile) {
            w.Load(R"({ "objects": [
                { "id": "ground", "transform": { "position": [0, -0.5, 0] },
                  "components": [ { "type": "BoxCollider", "size": [16, 1, 16] } ] },
                { "id": "agent", "transform": { "position": [-5, 0, -5] },
                  "components": [ { "type": "NavMeshAgent", "destination": [-5, 0, 5] } ] } ] })");
        } else {
            w.LoadFixture("navigation/gap.json");
            WorldReadContext ctx(w.world());
            Reflect::Set(*w.Find<NavMeshAgent>("agent"), "destination", Json::array({-5, 0, 5}), ctx);
        }
        auto& agent = *w.Find<NavMeshAgent>("agent");
        EXPECT_EQ(Reflect::Get(agent, "destination"), Json::array({-5, 0, 5}));
        ASSERT_TRUE(StepUntil(w, 20, [&] { return Settled(agent); }));
        EXPECT_EQ(Reflect::Get(agent, "pathStatus"), "PathComplete");
        EXPECT_EQ(Reflect::Get(agent, "hasPath"), false);
        EXPECT_LE(Reflect::Get(agent, "remainingDistance").get<float>(), agent.stoppingDistance + 0.01f);
        EXPECT_LE(FlatDistance(agent.transform().position(), k_goal), agent.stoppingDistance + 0.05f);
    }
}

TEST(NavAgent, ACopyOfAnIdleAgentStaysIdle) {
    TestWorld w;
    w.LoadFixture("navigation/gap.json");
    auto* original = w.Find<NavMeshAgent>("agent");
    EXPECT_TRUE(Reflect::Get(*original, "destination").is_null());
    GameObject* copy = w->Instantiate(original->gameObject(), Vector3{5, 0, -5}, Quaternion::identity());
    auto* agent = copy->GetComponent<NavMeshAgent>();
    w.Step(30);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    EXPECT_LT(FlatDistance(agent->transform().position(), {5, 0, -5}), 0.05f);
}

TEST(NavAgent, SpeedStopFlagWarpAndOutsideMovesTakeEffect) {
    TestWorld w;
    w.LoadFixture("navigation/gap.json");
    auto& agent = *w.Find<NavMeshAgent>("agent");
    Transform& t = agent.transform();
    agent.speed = 1.0f;
    agent.SetDestination({5, 0, -5});
    w.StepSeconds(2);
    // Never faster than its speed.
    Vector3 before = t.position();
    w.Step();
    EXPECT_LE(FlatDistance(before, t.position()), 1.0f * w.dt() * 1.01f);
    EXPECT_GT(FlatDistance(before, t.position()), 0.5f * w.dt());

    agent.isStopped = true;
    w.StepSeconds(1);
    before = t.position();
    w.StepSeconds(1);
    EXPECT_LT(FlatDistance(before, t.position()), 0.01f);
    EXPECT_TRUE(agent.hasPath());

    agent.isStopped = false;
    agent.speed = 3.5f;
    // Moved from outside (a pool placing it): it goes on from there.
    t.SetPosition({0, 0, -6});
    ASSERT_TRUE(StepUntil(w, 10, [&] { return Settled(agent); }));
    EXPECT_LE(FlatDistance(t.position(), {5, 0, -5}), agent.stoppingDistance + 0.05f);
    EXPECT_LT(w->time().unscaledTime, 2 + 2 + 5.1 / 3.5 + 1.5);

    EXPECT_TRUE(agent.Warp({-6, 1, 6}));
    EXPECT_LT(FlatDistance(t.position(), {-6, 0, 6}), 0.01f);
    EXPECT_NEAR(t.position().y, 0.0f, 0.15f);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FALSE(agent.Warp({40, 0, 40}));
    EXPECT_TRUE(agent.isOnNavMesh()) << "a failed warp leaves the agent where it was";
    EXPECT_LT(FlatDistance(t.position(), {-6, 0, 6}), 0.01f);
}

TEST(NavAgent, ResetPathAndDisablingStopIt) {
    TestWorld w;
    w.LoadFixture("navigation/gap.json");
    auto& agent = *w.Find<NavMeshAgent>("agent");
    agent.SetDestination(k_goal);
    w.StepSeconds(1);
    agent.ResetPath();
    Vector3 at = agent.transform().position();
    w.StepSeconds(1);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_LT(FlatDistance(at, agent.transform().position()), 0.01f);

    agent.SetDestination(k_goal);
    agent.SetEnabled(false);
    EXPECT_FALSE(agent.isOnNavMesh());
    agent.SetEnabled(true);
    w.StepSeconds(1);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath()) << "a destination from before it was disabled is forgotten";
}

// An agent turns about the vertical to face its way, the short way round and never faster than its angular speed;
// with no angular speed it keeps its facing. Facings are world facings, whatever the agent hangs under; one
// tilted off the vertical is brought upright as it turns.
TEST(NavAgent, TurnsToFaceItsWayAtItsAngularSpeed) {
    struct Case {
        const char* name;
        Vector3 from, to;
        Vector3 startEuler;    // the agent's world rotation at the start
        float parentYaw;       // the agent hangs under an object turned this far (0: none)
        float angularSpeed;
        Vector3 way;           // the facing it ends with
        float mostTurned;      // degrees, all frames together
    };
    const Case cases[] = {
        {"north to east", k_start, {5, 0, -5}, {0, 0, 0}, 0, 120, Vector3::right(), 92},
        {"north to east, slowly", k_start, {5, 0, -5}, {0, 0, 0}, 0, 45, Vector3::right(), 92},
        {"no angular speed", k_start, {5, 0, -5}, {0, 0, 0}, 0, 0, Vector3::forward(), 0},
        {"south-south-east to west, across due south", {6, 0, 5}, {-6, 0, 5}, {0, 160, 0}, 0, 360, Vector3::left(), 112},
        {"west to east, under a turned parent", k_start, {5, 0, -5}, {0, -90, 0}, 90, 120, Vector3::right(), 182},
        {"pitched forward, to east", k_start, {5, 0, -5}, {30, 0, 0}, 0, 120, Vector3::right(), 98},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TestWorld w;
        w.LoadFixture("navigation/gap.json");
        auto& agent = *w.Find<NavMeshAgent>("agent");
        Transform& t = agent.transform();
        if (k.parentYaw != 0) {
            Transform& holder = w.Create("holder")->transform();
            holder.SetLocalEulerAngles({0, k.parentYaw, 0});
            t.SetParent(&holder, true);
        }
        t.SetPosition(k.from);
        t.SetRotation(Quaternion::Euler(k.startEuler));
        agent.angularSpeed = k.angularSpeed;
        agent.SetDestination(k.to);
        Quaternion before = t.rotation();
        const bool upright = k.startEuler.x == 0;
        float turned = 0;
        for (int frame = 0; frame < 150; ++frame) {
            w.Step();
            const float step = Quaternion::Angle(before, t.rotation());
            ASSERT_LE(step, k.angularSpeed * w.dt() + 0.05f) << "frame " << frame;
            turned += step;
            before = t.rotation();
            if (upright) {
                EXPECT_NEAR(t.up().y, 1.0f, 1e-4f) << "turns about the vertical only, frame " << frame;
            }
        }
        EXPECT_LT(Vector3::Angle(t.forward(), k.way), 2.0f);
        EXPECT_NEAR(t.up().y, 1.0f, 1e-3f);
        EXPECT_LE(turned, k.mostTurned);
    }
}

// A long floor: two agents at its west end, room for a crowd at its east end (beyond anything the two see).
constexpr const char* k_longFloor = R"({"objects": [
  {"id": "ground", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "size": [120, 1, 20]}]},
  {"id": "a", "transform": {"position": [-55, 0, -7]}, "components": [{"type": "NavMeshAgent", "stoppingDistance": 0.25}]},
  {"id": "b", "transform": {"position": [-55, 0, 7]}, "components": [{"type": "NavMeshAgent", "stoppingDistance": 0.25}]}
]})";

// Agent a walks east; at frame 20 agent b is sent east too and, when `crowded`, more agents than the crowd first
// holds are put at the east end in the same frame, so the crowd grows while a walks and b's path is still asked
// for. Returns both agents' positions frame by frame.
std::vector<Vector3> WalkWhileTheCrowdFills(bool crowded) {
    TestWorld w;
    w.Load(k_longFloor);
    auto* a = w.Find<NavMeshAgent>("a");
    auto* b = w.Find<NavMeshAgent>("b");
    a->SetDestination({-40, 0, -7});
    std::vector<Vector3> positions;
    std::vector<NavMeshAgent*> crowd;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        if (frame == 20) {
            b->SetDestination({-40, 0, 7});
            EXPECT_TRUE(b->pathPending());
            for (int i = 0; crowded && i < NavMeshSystem::k_firstCrowdCapacity + 10; ++i) {
                GameObject* go = w.Create("extra");
                go->transform().SetPosition({20.0f + 2.5f * static_cast<float>(i % 14), 0, -9.0f + 2.0f * static_cast<float>(i / 14)});
                crowd.push_back(go->AddComponent<NavMeshAgent>());
            }
        }
        w.Step();
        positions.push_back(a->transform().position());
        positions.push_back(b->transform().position());
    }
    for (NavMeshAgent* agent : {a, b}) {
        EXPECT_TRUE(Settled(*agent));
        EXPECT_LE(FlatDistance(agent->transform().position(), agent->destination()), 0.3f);
    }
    for (NavMeshAgent* extra : crowd) EXPECT_TRUE(extra->isOnNavMesh()) << "every agent finds room in the crowd";
    return positions;
}

TEST(NavAgent, AgentsGoOnUnchangedWhenTheCrowdGrows) {
    const std::vector<Vector3> alone = WalkWhileTheCrowdFills(false), crowded = WalkWhileTheCrowdFills(true);
    ASSERT_EQ(alone.size(), crowded.size());
    for (std::size_t i = 0; i < alone.size(); ++i) {
        ASSERT_EQ(alone[i].x, crowded[i].x) << "frame " << i / 2 << ", agent " << "ab"[i % 2];
        ASSERT_EQ(alone[i].z, crowded[i].z) << "frame " << i / 2 << ", agent " << "ab"[i % 2];
    }
}

}  // namespace
