// Ray casts, sphere casts, overlaps into a fixed buffer, closest points and bounds, with masks and triggers.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "PhysicsTestSupport.h"

using namespace engine;
using namespace physics_test;
using testing_support::TestWorld;

namespace {

// Checks the physics queries against small scenes whose answers can be worked out by hand. The ray
// and sphere cast tests share one fixture, a row of boxes along +x, while the overlap, moving
// sphere and geometry tests each build their own world. Tables of cases run one query per row and
// name the object it should hit, with nullptr for a miss. Scenes that are cast into or overlapped
// are stepped after they are built, so that their colliders are in the physics world before the
// first query.
constexpr float k_eps = 1e-3f;

// Along +x from the origin: a trigger at x=3 (layer 0), a wall at x=5 (layer 8), a wall at x=9 (layer 9), and a
// wall 5000 units away (layer 10).
struct PhysicsQueries : ::testing::Test {
    TestWorld w{k_dt};
    GameObject *trigger, *near, *far, *distant;
    void SetUp() override {
        // Each box is 1 thick along x and 4 high, so its front face lies 0.5 before its centre and
        // its top at y = 2. The expected distances in the tests rest on these sizes.
        trigger = MakeBox(w, "trigger", {3, 0, 0}, {1, 4, 4}, true, 0);
        near = MakeBox(w, "near", {5, 0, 0}, {1, 4, 4}, false, 8);
        far = MakeBox(w, "far", {9, 0, 0}, {1, 4, 4}, false, 9);
        distant = MakeBox(w, "distant", {5000, 0, 0}, {1, 4, 4}, false, 10);
        w.Step();
    }
};

TEST_F(PhysicsQueries, RaycastFindsTheNearestColliderTheMaskAndTriggerRuleAllow) {
    struct Case {
        const char* name;
        int mask;
        QueryTriggerInteraction triggers;
        float maxDistance;
        const char* expected;  // nullptr: no hit
        float distance;
    };
    // A set bit admits its layer, so ~(1 << 8) removes just the near wall and the ray goes on to
    // the far one at 9 - 0.5 = 8.5. The short ray ends at 4.0, before the near face at 4.5.
    const Case cases[] = {
        {"everything", Physics::AllLayers, QueryTriggerInteraction::Collide, Physics::k_infinity, "trigger", 2.5f},
        {"triggers skipped", Physics::AllLayers, QueryTriggerInteraction::Ignore, Physics::k_infinity, "near", 4.5f},
        {"near layer masked out", ~(1 << 8), QueryTriggerInteraction::Ignore, Physics::k_infinity, "far", 8.5f},
        {"only the distant layer", 1 << 10, QueryTriggerInteraction::Collide, Physics::k_infinity, "distant", 4999.5f},
        {"too short", Physics::AllLayers, QueryTriggerInteraction::Ignore, 4.0f, nullptr, 0},
        {"empty mask", 0, QueryTriggerInteraction::Collide, Physics::k_infinity, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        // The direction has length 2 but the distances are expected in world units, so its length
        // must not scale the result. The form without a hit gets a unit vector and has to agree.
        bool found = Physics::Raycast({0, 0, 0}, {2, 0, 0}, hit, c.maxDistance, c.mask, c.triggers);
        ASSERT_EQ(found, c.expected != nullptr);
        EXPECT_EQ(Physics::Raycast({0, 0, 0}, {1, 0, 0}, c.maxDistance, c.mask, c.triggers), found);
        if (!found) continue;
        EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
        // At 4999.5 this allows about 0.001 + 0.005 = 0.006; neighbouring floats there are already
        // some 0.0005 apart.
        float tolerance = k_eps + c.distance * 1e-6f;  // float precision far from the origin
        EXPECT_NEAR(hit.distance, c.distance, tolerance);
        EXPECT_NEAR(hit.point.x, c.distance, tolerance);
        EXPECT_NEAR(hit.normal.x, -1.0f, k_eps);
    }
    // Starting inside a collider does not hit it.
    RaycastHit hit;
    // x = 5 is the middle of the near wall, and the trigger lies behind the start, so the far wall
    // is the first collider left to hit.
    ASSERT_TRUE(Physics::Raycast({5, 0, 0}, {1, 0, 0}, hit, Physics::k_infinity, Physics::AllLayers));
    EXPECT_EQ(hit.collider->gameObject().name(), "far");
}

TEST_F(PhysicsQueries, RaycastAllListsEveryHitNearestFirstAndTheBufferFormKeepsTheNearest) {
    Ray ray({0, 0, 0}, {1, 0, 0});
    auto hits = Physics::RaycastAll(ray, Physics::k_infinity, Physics::AllLayers, QueryTriggerInteraction::Collide);
    ASSERT_EQ(hits.size(), 4u);
    const char* order[] = {"trigger", "near", "far", "distant"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(hits[i].collider->gameObject().name(), order[i]);
    RaycastHit buffer[2];
    // Ignoring triggers and stopping at 100 units leaves just the near and far walls, which
    // exactly fill the two slots.
    ASSERT_EQ(Physics::RaycastNonAlloc(ray, buffer, 2, 100.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore), 2);
    EXPECT_EQ(buffer[0].collider, near->GetComponent<Collider>());
    EXPECT_EQ(buffer[1].collider, far->GetComponent<Collider>());
}

TEST_F(PhysicsQueries, SphereCastStopsWhereTheSphereFirstTouches) {
    struct Case {
        const char* name;
        Vector3 origin;
        float radius;
        int mask;
        const char* expected;
        float distance;
    };
    // The distance is how far the sphere's centre travels: 4.5 - 0.5 = 4.0 straight on. At y = 2.4
    // the centre is 0.4 above the top edge, so it touches sqrt(0.5² - 0.4²) = 0.3 before the face,
    // at 4.2. At y = 2.6 the gap of 0.6 exceeds the radius.
    const Case cases[] = {
        {"straight on", {0, 0, 0}, 0.5f, Physics::AllLayers, "near", 4.0f},
        {"clips the near wall's top edge", {0, 2.4f, 0}, 0.5f, Physics::AllLayers, "near", 4.2f},
        {"passes over every wall", {0, 2.6f, 0}, 0.5f, Physics::AllLayers, nullptr, 0},
        {"masked", {0, 0, 0}, 1.0f, 1 << 9, "far", 7.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool found = Physics::SphereCast(c.origin, c.radius, {1, 0, 0}, hit, 100.0f, c.mask,
                                         QueryTriggerInteraction::Ignore);
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 0.01f);
    }
}

TEST(PhysicsOverlap, BufferFormFillsItsCapacityAndDropsTheRest) {
    TestWorld w{k_dt};
    // A ring of 70 spheres with centres at most sqrt(1.5² + 1.2²) = 1.92 from the origin, so the
    // query of radius 2 overlaps them all. The first 10 go on layer 9 for the masked query.
    for (int i = 0; i < 70; ++i) {
        float a = static_cast<float>(i) * 0.0897f;
        MakeSphere(w, "s", {std::cos(a) * 1.5f, static_cast<float>(i % 7) * 0.2f, std::sin(a) * 1.5f}, 0.3f, false,
                   i < 10 ? 9 : 0);
    }
    MakeSphere(w, "outside", {10, 0, 0}, 0.5f);
    w.Step();
    Collider* buffer[64] = {};
    ASSERT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 2.0f, buffer, 64), 64);
    // The count alone would not reveal a collider written twice; the set shows that 64 different
    // ones came back.
    std::set<Collider*> distinct(std::begin(buffer), std::end(buffer));
    EXPECT_EQ(distinct.size(), 64u);
    for (Collider* c : buffer) EXPECT_EQ(c->gameObject().name(), "s");
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2.0f).size(), 70u);
    // Without layer 9 there are 70 - 10 = 60 spheres, which fit the buffer, so nothing is dropped.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 2.0f, buffer, 64, ~(1 << 9)), 60);
    // The radii add up to 0.5 + 0.2 = 0.7: centres 0.6 apart touch, 0.8 apart do not.
    EXPECT_TRUE(Physics::CheckSphere({10, 0.6f, 0}, 0.2f));   // touches "outside" only
    EXPECT_FALSE(Physics::CheckSphere({10, 0.8f, 0}, 0.2f));
}

TEST(PhysicsOverlap, AMovingColliderIsFoundByItsShapeNotByItsBroadphaseBox) {
    // A sphere walked along +x has a broadphase box reaching ahead of it; queries there find nothing.
    TestWorld w{k_dt};
    GameObject* mover = MakeSphere(w, "mover", {0, 0, 0}, 0.5f);
    w.Step();
    // Ten small moves with a step after each, not one jump, make the sphere count as moving along
    // +x.
    for (int i = 0; i < 10; ++i) {
        mover->transform().SetPosition(mover->transform().position() + Vector3{0.05f, 0, 0});
        w.Step();
    }
    // At x = 0.5 now: the shape ends at x = 1.
    EXPECT_FALSE(Physics::CheckSphere({1.2f, 0, 0}, 0.1f));
    // This sphere reaches back to x = 0.95, inside the shape; the one before stopped at 1.1, short
    // of it.
    EXPECT_TRUE(Physics::CheckSphere({1.05f, 0, 0}, 0.1f));
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({1.1f, -5, 0}, {0, 1, 0}, hit, 10, Physics::AllLayers));
    ASSERT_TRUE(Physics::Raycast({0.9f, -5, 0}, {0, 1, 0}, hit, 10, Physics::AllLayers));
    EXPECT_EQ(hit.collider->gameObject().name(), "mover");
    // The ray passes 0.4 beside the centre, so it meets the surface at y = -sqrt(0.5² - 0.4²) =
    // -0.3.
    EXPECT_NEAR(hit.point.y, -0.3f, 0.01f);
}

TEST(PhysicsGeometry, ClosestPointAndBoundsFollowRotationAndScale) {
    TestWorld w{k_dt};
    GameObject* box = MakeBox(w, "box", {1, 0, 0}, {2, 1, 1});
    box->transform().SetRotation(Quaternion::Euler(0, 90, 0));  // long side now along z
    // Scale acts along the box's own axes: (2, 1, 1) becomes (2, 2, 1), and the quarter turn makes
    // that 1 by 2 by 2 in the world.
    box->transform().SetLocalScale({1, 2, 1});
    GameObject* sphere = MakeSphere(w, "sphere", {0, 5, 0}, 0.5f);
    sphere->transform().SetLocalScale({1, 3, 2});  // radius scales by the largest axis
    GameObject* capsule = w.Create("capsule");
    auto* cap = capsule->AddComponent<CapsuleCollider>();
    // Direction 2 is the z axis. The expected points take the default capsule as 2 long with
    // radius 0.5, so its caps end at z = 1 and -1.
    cap->SetDirection(2);
    cap->SetCenter({0, 1, 0});

    struct Case {
        const char* name;
        Collider* collider;
        Vector3 query, expected;
    };
    const Case cases[] = {
        {"box beyond its long side", box->GetComponent<Collider>(), {1, 0, 5}, {1, 0, 1}},
        {"box above its scaled top", box->GetComponent<Collider>(), {1, 3, 0}, {1, 1, 0}},
        {"inside the box", box->GetComponent<Collider>(), {1.2f, 0.5f, 0.5f}, {1.2f, 0.5f, 0.5f}},
        {"sphere", sphere->GetComponent<Collider>(), {0, 5, 10}, {0, 5, 1.5f}},
        {"capsule cap", capsule->GetComponent<Collider>(), {0, 1, 5}, {0, 1, 1}},
        {"capsule side", capsule->GetComponent<Collider>(), {3, 1, 0.2f}, {0.5f, 1, 0.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No step has run since the transforms were set, so the result must come from their
        // current values. A query point inside the collider comes back unchanged.
        Vector3 p = Physics::ClosestPoint(c.query, *c.collider);
        EXPECT_NEAR(p.x, c.expected.x, k_eps);
        EXPECT_NEAR(p.y, c.expected.y, k_eps);
        EXPECT_NEAR(p.z, c.expected.z, k_eps);
    }
    Bounds b = box->GetComponent<Collider>()->bounds();
    EXPECT_NEAR(b.extents.x, 0.5f, k_eps);
    EXPECT_NEAR(b.extents.y, 1.0f, k_eps);
    EXPECT_NEAR(b.extents.z, 1.0f, k_eps);
    EXPECT_NEAR(capsule->GetComponent<Collider>()->bounds().extents.z, 1.0f, k_eps);
}

}  // namespace
