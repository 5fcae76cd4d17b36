// The mesh built from colliders, its ray and path queries, and obstacles carving it.
#include <gtest/gtest.h>

#include "navigation/NavTestSupport.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSettings.h"
#include "platform/physics/Collider.h"

using namespace engine;
using namespace nav_test;
using testing_support::TestWorld;

namespace {

// Looks for the mesh within `reach` of p. The hit is copied out on a miss as well, so callers
// should read it only when the result is true.
bool OnMesh(Vector3 p, float reach, NavMeshHit* out = nullptr) {
    NavMeshHit hit;
    bool found = NavMesh::SamplePosition(p, reach, hit);
    if (out) *out = hit;
    return found;
}

// What the mesh holds over points of one collider (built in code, alone in the scene).
TEST(NavMeshBuild, CollidersBecomeFloorByShapeLayerAndRole) {
    struct Probe {
        Vector3 local;   // a point in the collider's object space
        bool walkable;
    };
    // `make` puts the collider under test on an object that is already placed; the probes are
    // checked once the mesh has been built from it.
    struct Case {
        const char* name;
        std::function<void(GameObject&)> make;
        std::vector<Probe> probes;
    };
    // The inner lambda copies size and euler, since the outer call's parameters are gone by the
    // time a case runs.
    auto box = [](Vector3 size, Vector3 euler) {
        return [=](GameObject& go) {
            go.transform().SetEulerAngles(euler);
            go.AddComponent<BoxCollider>()->SetSize(size);
        };
    };
    // Probes are chosen to tell shapes apart. On the turned box, the point 3 across lies about
    // 1.5, 2.6 from the centre, inside the axis-aligned bounds (half extents about 4.83 by 3.37)
    // but off the box, so building from bounds would wrongly find floor. On the sphere, the
    // surface under 1.2, 1.2 is only about 1.06 high, so floor at height 2 shows that the top of
    // the bounds is used.
    const std::vector<Case> cases = {
        {"flat box", box({10, 1, 2}, {0, 0, 0}), {{{4, 0.5f, 0}, true}, {{0, 0.5f, 4}, false}}},
        // Turned about y: the floor follows the box, not its unturned outline.
        {"box turned 30 degrees", box({10, 1, 2}, {0, 30, 0}),
         {{{4, 0.5f, 0}, true}, {{-4, 0.5f, 0}, true}, {{0, 0.5f, 3}, false}}},
        // A ramp 20 degrees steep is walked on along its slope; one at 60 degrees is not.
        {"ramp", box({10, 0.2f, 4}, {0, 0, 20}), {{{3, 0.1f, 0}, true}, {{-3, 0.1f, 0}, true}}},
        {"too steep", box({10, 0.2f, 4}, {0, 0, 60}), {{{3, 0.1f, 0}, false}, {{0, 0.1f, 0}, false}}},
        {"sphere as its bounds",
         [](GameObject& go) { go.AddComponent<SphereCollider>()->SetRadius(2); },
         {{{1.2f, 2, 1.2f}, true}, {{0, 2, 0}, true}}},
        {"trigger",
         [](GameObject& go) {
             auto* c = go.AddComponent<BoxCollider>();
             c->SetSize({10, 1, 10});
             // The box is otherwise a good floor, so only the trigger flag can keep it out of the
             // mesh.
             c->SetIsTrigger(true);
         },
         {{{0, 0.5f, 0}, false}}},
        {"layer left out of walkableLayers",
         [](GameObject& go) {
             // Layer 5 is the one bit cleared in the walkableLayers mask that each case sets up
             // below.
             go.SetLayer(5);
             go.AddComponent<BoxCollider>()->SetSize({10, 1, 10});
         },
         {{{0, 0.5f, 0}, false}}},
        {"an agent's own collider",
         [](GameObject& go) {
             go.AddComponent<BoxCollider>()->SetSize({10, 1, 10});
             // An agent's collider has to be left out, or the agent would count its own body as
             // floor.
             go.AddComponent<NavMeshAgent>();
         },
         {{{0, 0.5f, 0}, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        w.Create("settings")->AddComponent<NavMeshSettings>()->walkableLayers = ~(1 << 5);
        GameObject* go = w.Create("shape");
        // Off the origin, so a build that ignored the object's position would miss the probes.
        // Cases that turn the object do so afterwards, and TransformPoint takes both into account.
        go->transform().SetPosition({1, 0, 2});
        c.make(*go);
        // The build comes after the settings and the collider exist, as it reads both.
        NavMesh::Build();
        for (const Probe& p : c.probes) {
            Vector3 world = go->transform().TransformPoint(p.local);
            NavMeshHit hit;
            bool found = OnMesh(world, 0.3f, &hit);
            EXPECT_EQ(found, p.walkable) << "at " << world.x << ", " << world.y << ", " << world.z;
            if (found) {
                // The mesh height only approximates the surface, so a quarter of a metre is
                // allowed, which matters most on the ramp.
                EXPECT_NEAR(hit.position.y, world.y, 0.25f);
                EXPECT_EQ(hit.mask, 1);
            }
        }
    }
}

TEST(NavMeshQuery, RaycastStopsAtTheEdgeOfTheMesh) {
    TestWorld w;
    w.LoadFixture("navigation/gap.json");
    // The wall's face is 0.25 m from its middle; agents keep their 0.5 m radius (0.6 m in cells) clear of it.
    // Edges lie on the 0.2 m cell grid, so positions are good to a cell.
    const float edge = -(k_wallHalfThickness + 0.6f);
    // Cell size on the ground; the checks below allow one and a half cells, 0.3 m.
    const float cell = 0.2f;
    struct Case {
        const char* name;
        Vector3 from, to;
        bool stopped;
        Vector3 at;
    };
    // The slanting ray runs 4 in x over 8 in z, so x at the edge follows from the share of z
    // covered: with the edge at -0.85 that is 3.15 of 8, giving x = -6 + 4 * 3.15 / 8, about
    // -4.43. A ray that starts off the mesh reports no hit and gives its start point back.
    const std::vector<Case> cases = {
        {"open floor", {-5, 0, -5}, {5, 0, -5}, false, {5, 0, -5}},
        {"into the wall", {-5, 0, -5}, {-5, 0, 5}, true, {-5, 0, edge}},
        {"through the gap", {2, 0, -5}, {2, 0, 5}, false, {2, 0, 5}},
        {"slanting into the wall", {-6, 0, -4}, {-2, 0, 4}, true, {-6 + 4 * (4 + edge) / 8, 0, edge}},
        {"start off the mesh", {-5, 1, 0}, {-5, 0, -5}, false, {-5, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshHit hit;
        // True means the ray was stopped, not that the target was reached; hit.hit must agree with
        // the result.
        EXPECT_EQ(NavMesh::Raycast(c.from, c.to, NavMesh::AllAreas, hit), c.stopped);
        EXPECT_EQ(hit.hit, c.stopped);
        EXPECT_LT(FlatDistance(hit.position, c.at), cell * 1.5f) << hit.position.x << ", " << hit.position.z;
        if (c.stopped) {
            // The normal points out of the wall towards the side the ray came from, here -z.
            EXPECT_NEAR(hit.normal.z, -1.0f, 0.05f);
            EXPECT_NEAR(hit.distance, FlatDistance(c.from, c.at), cell * 1.5f);
        }
    }
}

TEST(NavMeshQuery, PathGoesThroughTheGapAndIsPartialWhenTheGoalIsCutOff) {
    TestWorld w;
    w.LoadFixture("navigation/gap.json");
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(k_start, k_goal, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // A straight line would have two corners, start and goal; going round the wall needs at least
    // one more.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_LT(FlatDistance(path.corners.back(), k_goal), 0.05f);
    // The first and last corners are the end points, so only the bends between them have to lie in
    // the gap.
    for (std::size_t i = 1; i + 1 < path.corners.size(); ++i) {
        EXPECT_GT(path.corners[i].x, k_gapMinX - 0.01f);
        EXPECT_LT(path.corners[i].x, k_gapMaxX + 0.01f);
    }
    // A floor island nobody can reach: the path ends at the reachable point nearest to it.
    GameObject* island = w.Create("island");
    // The island is 1 high and centred at -0.5, so its top is level with the floor at y 0. It
    // covers z 12 to 16, well clear of the main floor, which ends at z 8.
    island->transform().SetPosition({0, -0.5f, 14});
    island->AddComponent<BoxCollider>()->SetSize({4, 1, 4});
    NavMesh::Build();
    // A partial path still counts as success, so the return value alone does not tell whether the
    // goal can be reached; the status does.
    ASSERT_TRUE(NavMesh::CalculatePath(k_start, {0, 0, 14}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_NEAR(path.corners.back().z, 8 - 0.6f, 0.25f);  // to a cell
    EXPECT_NEAR(path.corners.back().x, 0.0f, 0.3f);
    // This goal has no mesh near it at all, unlike the island. The path object is reused, so the
    // failed call must overwrite the earlier partial status.
    EXPECT_FALSE(NavMesh::CalculatePath(k_start, {40, 0, 40}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
}

// An obstacle in the gap cuts the level in two; an agent sent across gets a partial path that ends at the
// reachable point nearest its goal, waits there, and goes on once the obstacle is removed.
TEST(NavObstacle, ClosingTheGapMakesThePathPartialUntilItOpens) {
    TestWorld w;
    w.LoadFixture("navigation/gap_blocked.json");
    auto& agent = *w.Find<NavMeshAgent>("agent");
    auto& gate = *w.Find<NavMeshObstacle>("gate");
    // The fixture's obstacle must already be cut out here, or the agent's first path would run
    // through the gap.
    EXPECT_TRUE(gate.isCarved());
    agent.SetDestination(k_goal);
    // Straight across the wall from the goal, as far from the wall's middle as the mesh begins:
    // 0.25 + 0.6 = 0.85.
    const Vector3 closest{k_goal.x, 0, -(k_wallHalfThickness + 0.6f)};
    // The path is not there right after SetDestination; it arrives while the world is stepped.
    ASSERT_TRUE(StepUntil(w, 3, [&] { return agent.hasPath(); }));
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathPartial);
    EXPECT_LT(FlatDistance(agent.pathEndPosition(), closest), 0.3f);
    ASSERT_TRUE(StepUntil(w, 10, [&] { return Settled(agent); }));
    // Checked again after the walk: arriving at the end of a partial path must not turn it into a
    // complete one.
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathPartial);
    EXPECT_LT(FlatDistance(agent.pathEndPosition(), closest), 0.3f);
    EXPECT_LE(FlatDistance(agent.transform().position(), agent.pathEndPosition()), agent.stoppingDistance + 0.05f);

    // Two frames give the removal and the new carving time to take effect. The direct query that
    // follows tests the mesh on its own, apart from the agent.
    w->Destroy(&gate.gameObject());
    w.Step(2);
    NavMeshPath path;
    NavMesh::CalculatePath(agent.transform().position(), k_goal, path);
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // No new destination is set, so the agent has to have kept its goal and asked for a path again
    // by itself.
    ASSERT_TRUE(StepUntil(w, 3, [&] { return agent.hasPath(); }));
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);
    ASSERT_TRUE(StepUntil(w, 15, [&] { return Settled(agent); }));
    EXPECT_LE(FlatDistance(agent.transform().position(), k_goal), 0.3f);
}

// Each change to an obstacle re-carves within two frames.
TEST(NavObstacle, AddingMovingTogglingAndRemovingReCarve) {
    const Vector3 inGap{2, 1, 0}, aside{-4, 1, 4};
    // `change` acts on an obstacle that is already carved; when it is null, adding the obstacle is
    // itself the change. `before` and `after` are the path status from start to goal on either
    // side of it.
    struct Case {
        const char* name;
        Vector3 startAt;
        std::function<void(TestWorld&, GameObject&, NavMeshObstacle&)> change;
        NavMeshPathStatus before, after;
    };
    const auto complete = NavMeshPathStatus::PathComplete, partial = NavMeshPathStatus::PathPartial;
    // Each change has to flip the status, so an obstacle that is not carved again shows up at
    // once. Moving the centre by 4 in z shifts only the carved box while the object stays in the
    // gap. Growing to 20 wide at z 4 cuts the whole floor between the wall and the goal, with the
    // gap itself left open.
    const std::vector<Case> cases = {
        {"added in the gap", inGap, nullptr, complete, partial},
        {"moved into the gap", aside, [&](TestWorld&, GameObject& go, NavMeshObstacle&) {
             go.transform().SetPosition(inGap); }, complete, partial},
        {"moved out of the gap", inGap, [&](TestWorld&, GameObject& go, NavMeshObstacle&) {
             go.transform().SetPosition(aside); }, partial, complete},
        {"carried into the gap by its parent", aside, [&](TestWorld& w, GameObject& go, NavMeshObstacle&) {
             GameObject* carrier = w.Create("carrier");
             carrier->transform().SetPosition(aside);
             go.transform().SetParent(&carrier->transform());
             // Lets the new parent settle first, so the carrier's move is the only change tested.
             // The obstacle's local position stays the same then, which means its world position
             // has to be watched.
             w.Step(2);
             carrier->transform().SetPosition(inGap); }, complete, partial},
        {"centre moved off the gap", inGap,
         [](TestWorld&, GameObject&, NavMeshObstacle& o) { o.center = {0, 0, 4}; }, partial, complete},
        {"grown across the level", {0, 1, 4},
         [](TestWorld&, GameObject&, NavMeshObstacle& o) { o.size = {20, 2, 0.5f}; }, complete, partial},
        {"disabled", inGap, [](TestWorld&, GameObject&, NavMeshObstacle& o) { o.SetEnabled(false); }, partial,
         complete},
        {"carving turned off", inGap, [](TestWorld&, GameObject&, NavMeshObstacle& o) { o.carving = false; },
         partial, complete},
        {"object deactivated", inGap, [](TestWorld&, GameObject& go, NavMeshObstacle&) { go.SetActive(false); },
         partial, complete},
        {"destroyed", inGap, [](TestWorld& w, GameObject& go, NavMeshObstacle&) { w->Destroy(&go); }, partial,
         complete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        w.LoadFixture("navigation/gap.json");
        // Asks the mesh directly with a fresh path each time, so no earlier result can carry over.
        auto status = [] {
            NavMeshPath path;
            NavMesh::CalculatePath(k_start, k_goal, path);
            return path.status;
        };
        GameObject* go = nullptr;
        NavMeshObstacle* obstacle = nullptr;
        // Fills in `go` and `obstacle` through the captured references; it runs either before the
        // first check or as the change itself.
        auto add = [&] {
            go = w.Create("obstacle");
            go->transform().SetPosition(c.startAt);
            obstacle = go->AddComponent<NavMeshObstacle>();
            obstacle->size = {2, 2, 0.5f};
        };
        if (c.change) {
            add();
            // The starting obstacle must be carved before the `before` status is read.
            w.Step(2);
        }
        EXPECT_EQ(status(), c.before);
        // Both pointers are set here, because a case with a change has already run `add`; in the
        // other cases they are still null and must not be dereferenced.
        if (c.change) c.change(w, *go, *obstacle);
        else add();
        w.Step(2);
        EXPECT_EQ(status(), c.after);
    }
}

// A turned obstacle carves along its own axes.
TEST(NavObstacle, TurnedBoxCarvesAlongItsAxes) {
    TestWorld w;
    w.Create("floor")->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    GameObject* go = w.Create("beam");
    // The floor's top is at 0.5 and the beam is 1 high around y 1, so it stands on the floor, and
    // a local y of -0.5 in the probes below is floor level.
    go->transform().SetPositionAndRotation({0, 1, 0}, Quaternion::Euler(0, 30, 0));
    go->AddComponent<NavMeshObstacle>()->size = {6, 1, 0.2f};
    NavMesh::Build();
    const Transform& t = go->transform();
    // Both points are 2.5 along a half length of 3, so they are under the beam near its ends.
    EXPECT_FALSE(OnMesh(t.TransformPoint({2.5f, -0.5f, 0}), 0.1f));
    EXPECT_FALSE(OnMesh(t.TransformPoint({-2.5f, -0.5f, 0}), 0.1f));
    EXPECT_TRUE(OnMesh(t.TransformPoint({0, -0.5f, 2.5f}), 0.1f));
    // In the world this point is at about x 2.92, z 0.05, where an unturned beam of 6 by 0.2 would
    // lie. Finding mesh here shows that the carving follows the turn; it is 1.5 to the side of the
    // real beam.
    EXPECT_TRUE(OnMesh(t.TransformPoint({2.5f, -0.5f, 1.5f}), 0.1f));
}

}  // namespace
