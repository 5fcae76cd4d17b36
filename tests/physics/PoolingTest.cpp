// Objects switched off and on again, as pools do with projectiles and enemies: the world keeps them but they
// report, block and answer queries exactly as if they had left it and come back fresh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsTestSupport.h"

using namespace engine;
using namespace physics_test;

namespace {

enum class Kind { Kinematic, Dynamic, TriggerOnBody };

const char* KindName(Kind k) {
    switch (k) {
        case Kind::Kinematic: return "kinematic body";
        case Kind::Dynamic: return "dynamic body";
        case Kind::TriggerOnBody: return "trigger riding a body";
    }
    return "?";
}

struct PhysicsPooling : TriggerVolumeTest {
    PhysicsWorld& physics() { return *w->System<PhysicsWorld>(); }

    // A still sphere of the given kind at `at` (bodies without gravity, so they stay put).
    GameObject* MakeThing(Kind kind, Vector3 at) {
        GameObject* go = MakeSphere(w, "thing", at, 0.25f, kind == Kind::TriggerOnBody);
        go->AddComponent<ContactLog>();
        auto* rb = go->AddComponent<Rigidbody>();
        rb->useGravity = false;
        rb->isKinematic = kind != Kind::Dynamic;
        return go;
    }

    // Places the object as a pool user would before taking it out again.
    static void Place(GameObject* go, Vector3 at) { go->GetComponent<Rigidbody>()->SetPosition(at); }
};

TEST_F(PhysicsPooling, SwitchedOffAndOnAgainReportsAsIfItHadLeftAndComeBack) {
    const Vector3 inside{0, 0, 0}, outside{-5, 0, 0};
    struct Case {
        const char* name;
        Vector3 start;      // where it is before it is switched off
        Vector3 comeBack;   // where it is placed while off
        int offSteps;       // steps while off
        int enters, exits;  // the volume's reports over the whole case
    };
    const Case cases[] = {
        {"off and on inside in one frame: a fresh enter", inside, inside, 0, 2, 0},
        {"off inside for a while, on inside: a fresh enter", inside, inside, 3, 2, 0},
        {"off inside, on outside: no exit ever", inside, outside, 2, 1, 0},
        {"off outside, on inside: one enter", outside, inside, 2, 1, 0},
        {"off and on outside: nothing", outside, outside, 1, 0, 0},
    };
    for (Kind kind : {Kind::Kinematic, Kind::Dynamic, Kind::TriggerOnBody}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(KindName(kind)) + ": " + c.name);
            events.Clear();
            GameObject* thing = MakeThing(kind, c.start);
            w.Step(2);
            thing->SetActive(false);
            EXPECT_EQ(physics().colliderCount(), 1) << "a switched-off collider is not counted";
            w.Step(c.offSteps);
            Place(thing, c.comeBack);
            thing->SetActive(true);
            EXPECT_EQ(physics().colliderCount(), 2);
            w.Step(2);
            EXPECT_EQ(events.Count("volume.Enter:thing"), c.enters);
            EXPECT_EQ(events.Count("thing.Enter:volume"), c.enters);
            EXPECT_EQ(events.Count("volume.Exit:thing"), c.exits);
            EXPECT_EQ(physics().touchingPairCount(), c.comeBack == inside ? 1 : 0);
            // Back in the world it leaves like anything else: one exit when it goes.
            if (c.comeBack == inside) {
                Place(thing, outside);
                w.Step(2);
                EXPECT_EQ(events.Count("volume.Exit:thing"), 1);
            }
            w->DestroyImmediate(thing);
        }
    }
}

TEST_F(PhysicsPooling, ABareColliderComesBackStaticAsANewlyEnabledOneWould) {
    // Moved into the volume it is kinematic and reports; switched off and on it is static again (two static
    // colliders never report) until it moves.
    GameObject* thing = MakeSphere(w, "thing", {-3, 0, 0}, 0.25f);
    for (float x = -3; x < 0; x += 0.5f) {
        thing->transform().SetPosition({x + 0.5f, 0, 0});
        w.Step();
    }
    ASSERT_EQ(events.Count("volume.Enter:thing"), 1);
    thing->SetActive(false);
    thing->SetActive(true);
    w.Step(2);
    EXPECT_EQ(events.Count("volume.Enter:thing"), 1);
    thing->transform().SetPosition({0.01f, 0, 0});
    w.Step();
    EXPECT_EQ(events.Count("volume.Enter:thing"), 2);
    EXPECT_EQ(events.Count("volume.Exit:thing"), 0);
}

TEST_F(PhysicsPooling, ASwitchedOffVolumeHearsNothingAndASwitchedOnOneFindsWhatIsInside) {
    GameObject* thing = MakeThing(Kind::Kinematic, {-5, 0, 0});
    w.Step();
    volume->SetActive(false);
    Place(thing, {0, 0, 0});
    w.Step(3);
    EXPECT_EQ(events.events(), std::vector<std::string>{});
    volume->SetActive(true);
    w.Step();
    // The volume came back after the thing joined the world: the thing is told first.
    EXPECT_EQ(events.events(), (std::vector<std::string>{"thing.Enter:volume", "volume.Enter:thing"}));
    // Switched off while touching: no exit, and none later when the other leaves.
    volume->SetActive(false);
    w.Step();
    Place(thing, {-5, 0, 0});
    w.Step(2);
    EXPECT_EQ(events.Count("volume.Exit:thing"), 0);
    EXPECT_EQ(events.Count("thing.Exit:volume"), 0);
    EXPECT_EQ(physics().touchingPairCount(), 0);
}

TEST_F(PhysicsPooling, SettingsAndLayerChangedWhileOffCountFromItsReturn) {
    // A kinematic sphere 2.5 m from the volume's centre, out of reach at radius 0.25; changed while off.
    struct Case {
        const char* name;
        void (*change)(GameObject&);
        bool enters;
    };
    const Case cases[] = {
        {"nothing changed", [](GameObject&) {}, false},
        {"radius grown to reach the volume", [](GameObject& go) { go.GetComponent<SphereCollider>()->SetRadius(2); }, true},
        {"centre moved into the volume",
         [](GameObject& go) { go.GetComponent<SphereCollider>()->SetCenter({-2.5f, 0, 0}); }, true},
        {"grown, on a layer the volume's ignores",
         [](GameObject& go) {
             go.GetComponent<SphereCollider>()->SetRadius(2);
             go.SetLayer(9);
         },
         false},
    };
    Physics::IgnoreLayerCollision(9, 0, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.Clear();
        GameObject* thing = MakeThing(Kind::Kinematic, {2.5f, 0, 0});
        w.Step();
        thing->SetActive(false);
        c.change(*thing);
        w.Step();
        thing->SetActive(true);
        w.Step(2);
        EXPECT_EQ(events.Count("volume.Enter:thing"), c.enters ? 1 : 0);
        w->DestroyImmediate(thing);
        w.Step();
    }
    Physics::IgnoreLayerCollision(9, 0, false);
}

TEST_F(PhysicsPooling, QueriesSkipASwitchedOffColliderAndSeeItAtOnceWhereItComesBack) {
    GameObject* wall = MakeBox(w, "wall", {5, 0, 0}, {1, 4, 4});
    w.Step();
    auto rayHits = [&](float z) {
        RaycastHit hit;
        return Physics::Raycast({0, 0, z}, {1, 0, 0}, hit, 20) && hit.collider->gameObject().name() == "wall";
    };
    auto overlaps = [&](Vector3 at) {
        Collider* found[4];
        return physics().OverlapSphere(at, 0.5f, Physics::AllLayers, QueryTriggerInteraction::Ignore, found, 4);
    };
    ASSERT_TRUE(rayHits(0));
    wall->SetActive(false);
    EXPECT_FALSE(rayHits(0)) << "gone at once, before any step";
    EXPECT_EQ(overlaps({5, 0, 0}), 0);
    // Moved while off and switched on: found at the new place at once, not at the old.
    wall->transform().SetPosition({5, 0, 10});
    wall->SetActive(true);
    EXPECT_TRUE(rayHits(10));
    EXPECT_FALSE(rayHits(0));
    EXPECT_EQ(overlaps({5, 0, 10}), 1);
    w.Step();
    EXPECT_TRUE(rayHits(10));
    EXPECT_FALSE(rayHits(0));
}

TEST_F(PhysicsPooling, ASwitchedOffBodyHoldsStillAndGoesOnWithItsVelocity) {
    struct Case {
        const char* name;
        bool gravity;
        bool setVelocityWhileOff;  // a pool user launching it before switching it on
    };
    for (Case c : {Case{"coasting", false, false}, Case{"falling", true, false}, Case{"relaunched", false, true}}) {
        SCOPED_TRACE(c.name);
        GameObject* ball = MakeSphere(w, "ball", {20, 0, 0}, 0.25f);
        auto* rb = ball->AddComponent<Rigidbody>();
        rb->useGravity = c.gravity;
        rb->SetVelocity({2, 0, 0});
        w.Step(5);
        Vector3 velocity = rb->velocity();
        ball->SetActive(false);
        Vector3 parked = ball->transform().position();
        w.Step(10);
        EXPECT_EQ(ball->transform().position(), parked) << "nothing moves it while off";
        if (c.setVelocityWhileOff) {
            rb->SetVelocity({0, 0, 3});
            velocity = {0, 0, 3};
        }
        ball->SetActive(true);
        EXPECT_NEAR((rb->velocity() - velocity).magnitude(), 0.0f, 1e-5f);
        w.Step();
        EXPECT_GT((ball->transform().position() - parked).magnitude(), 0.01f) << "it moves again";
        EXPECT_FALSE(rb->IsSleeping());
        w->DestroyImmediate(ball);
    }
}

TEST_F(PhysicsPooling, ASwitchedOnBodyCollidesAndReportsAgain) {
    // A ball pushed against a wall reports its hit; switched off and on where it touches, it hits afresh and is
    // still stopped by the wall.
    GameObject* wall = MakeBox(w, "wall", {3, 0, 0}, {1, 4, 4});
    wall->AddComponent<ContactLog>();
    GameObject* ball = MakeSphere(w, "ball", {0, 0, 0}, 0.25f);
    ball->AddComponent<ContactLog>();
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->SetVelocity({5, 0, 0});
    w.Step(40);
    EXPECT_EQ(events.Count("ball.Hit:wall"), 1);
    ball->SetActive(false);
    rb->SetPosition({0, 0, 0});
    ball->SetActive(true);
    rb->SetVelocity({5, 0, 0});
    w.Step(40);
    EXPECT_EQ(events.Count("ball.Hit:wall"), 2);
    EXPECT_LT(ball->transform().position().x, 3.0f - 0.5f + 0.05f) << "the wall still stops it";
}

TEST_F(PhysicsPooling, PartsOfABodyThatStayOffOrObjectsDestroyedWhileOffLeaveCleanly) {
    // A body whose child part stays off when the body comes back: the part no longer touches anything.
    GameObject* body = MakeSphere(w, "body", {-5, 0, 0}, 0.25f);
    body->AddComponent<ContactLog>();
    auto* rb = body->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    GameObject* part = MakeBox(w, "part", {-5, 0, 0}, {0.5f, 0.5f, 0.5f});
    part->transform().SetParent(&body->transform());
    part->transform().SetLocalPosition({0, 0, 3});
    w.Step();
    body->SetActive(false);
    part->SetActive(false);
    body->SetActive(true);
    rb->SetPosition({0, 0, -3});  // the part (were it on) would be inside the volume, the body is not
    w.Step(2);
    EXPECT_EQ(events.Count("volume.Enter:body"), 0);
    rb->SetPosition({0, 0, 0});
    w.Step(2);
    EXPECT_EQ(events.Count("volume.Enter:body"), 1);
    // Destroyed while off, or destroyed while off with the world's reports pending: nothing is left behind.
    body->SetActive(false);
    w->DestroyImmediate(body);
    w.Step();
    EXPECT_EQ(physics().colliderCount(), 1);
    EXPECT_EQ(physics().touchingPairCount(), 0);
    GameObject* thing = MakeThing(Kind::Dynamic, {0, 0, 0});
    w.Step();
    thing->SetActive(false);
    w->Destroy(thing);
    w.Step(2);
    EXPECT_EQ(physics().colliderCount(), 1);
}

}  // namespace
