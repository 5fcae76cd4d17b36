// Rigid bodies: ballistic flight under gravity, collision reports and ignored pairs, forces, determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PhysicsTestSupport.h"

using namespace engine;
using namespace physics_test;
using testing_support::EventRecorder;
using testing_support::TestWorld;

namespace {

struct PhysicsBodies : ::testing::Test {
    TestWorld w{k_dt};
    EventRecorder events;
    GameObject* ground = nullptr;

    // Ground: a static slab whose top is at y = 0.
    void SetUp() override {
        ContactLog::s_recorder = &events;
        ground = MakeBox(w, "ground", {0, -1, 0}, {200, 2, 200});
        ground->AddComponent<ContactLog>();
    }
    void TearDown() override { ContactLog::s_recorder = nullptr; }

    GameObject* Ball(Vector3 pos, Vector3 velocity, float radius = 0.1f) {
        GameObject* go = MakeSphere(w, "ball", pos, radius);
        go->AddComponent<ContactLog>();
        go->AddComponent<Rigidbody>()->SetVelocity(velocity);
        return go;
    }
};

// Records where its object is when it first hits something.
class LandingProbe : public Component {
public:
    bool landed = false;
    Vector3 where;
    void OnCollisionEnter(Collision&) override {
        if (!landed) where = transform().position();
        landed = true;
    }
};
BW_COMPONENT(LandingProbe, "PhysicsTestLandingProbe") {}

TEST_F(PhysicsBodies, ProjectileLandsWhereTheBallisticFormulaSays) {
    struct Case {
        Vector3 velocity;
        float gravity;
    };
    for (Case c : {Case{{6, 8, 0}, 9.81f}, Case{{0, 12, -4}, 9.81f}, Case{{10, 5, 3}, 20.0f}}) {
        SCOPED_TRACE(c.gravity);
        Physics::SetGravity({0, -c.gravity, 0});
        // Launched from 1 m; the 0.1 m ball lands when its centre is 0.1 m above the ground.
        GameObject* ball = Ball({0, 1, 0}, c.velocity);
        auto* probe = ball->AddComponent<LandingProbe>();
        float drop = 1 - 0.1f;
        float flight = (c.velocity.y + std::sqrt(c.velocity.y * c.velocity.y + 2 * c.gravity * drop)) / c.gravity;
        w.StepSeconds(flight + 0.5f);
        ASSERT_TRUE(probe->landed);
        // Within about one step of travel of the exact parabola's landing point.
        float tolerance = Vector3{c.velocity.x, 0, c.velocity.z}.magnitude() * k_dt * 1.5f + 0.02f;
        EXPECT_NEAR(probe->where.x, c.velocity.x * flight, tolerance);
        EXPECT_NEAR(probe->where.z, c.velocity.z * flight, tolerance);
        EXPECT_NEAR(probe->where.y, 0.1f, 0.1f);
        w->DestroyImmediate(ball);
    }
}

TEST_F(PhysicsBodies, AnIgnoredPairOutlivesTheOtherPairsOfItsColliders) {
    // The ground ignores two falling balls (as a level's scenery does its shells); one of them leaves the world
    // early, or the ball left ignores a second collider that leaves. The pair that stays still passes through;
    // a ball switched off and on again has forgotten its pairs and lands.
    struct Case {
        const char* name;
        int how;  // 0 the other ball destroyed, 1 the other ball switched off, 2 the ball's other partner destroyed
    };
    for (Case c : {Case{"other ball destroyed", 0}, Case{"other ball switched off", 1},
                   Case{"the ball's other partner destroyed", 2}}) {
        SCOPED_TRACE(c.name);
        events.Clear();
        GameObject* stays = Ball({0, 3, 0}, {0, 0, 0}, 0.25f);
        GameObject* other = Ball({3, 3, 0}, {0, 0, 0}, 0.25f);
        Collider& ground = *this->ground->GetComponent<Collider>();
        Physics::IgnoreCollision(*stays->GetComponent<Collider>(), ground);
        if (c.how == 2) Physics::IgnoreCollision(*stays->GetComponent<Collider>(), *other->GetComponent<Collider>());
        else Physics::IgnoreCollision(ground, *other->GetComponent<Collider>());
        w.Step(2);
        if (c.how == 1) {
            other->SetActive(false);
            w.Step();
            other->SetActive(true);
        } else {
            w->DestroyImmediate(other);
            other = nullptr;
        }
        w.Step(100);
        EXPECT_LT(stays->transform().position().y, -5.0f);
        EXPECT_TRUE(Physics::GetIgnoreCollision(*stays->GetComponent<Collider>(), ground));
        if (other) {
            EXPECT_NEAR(other->transform().position().y, 0.25f, 0.05f) << "came back without its ignored pair";
            EXPECT_FALSE(Physics::GetIgnoreCollision(*other->GetComponent<Collider>(), ground));
            w->DestroyImmediate(other);
        }
        w->DestroyImmediate(stays);
    }
}

TEST_F(PhysicsBodies, IgnoredPairsPassThroughAndCollideAgainOnceRestored) {
    // Dropped from 3 m; ignoring the ground for the first 10 steps only still lands it.
    for (bool restore : {false, true}) {
        SCOPED_TRACE(restore);
        events.Clear();
        GameObject* ball = Ball({0, 3, 0}, {0, 0, 0}, 0.25f);
        Collider& ballCollider = *ball->GetComponent<Collider>();
        Physics::IgnoreCollision(ballCollider, *ground->GetComponent<Collider>());
        EXPECT_TRUE(Physics::GetIgnoreCollision(ballCollider, *ground->GetComponent<Collider>()));
        w.Step(10);
        if (restore) Physics::IgnoreCollision(ballCollider, *ground->GetComponent<Collider>(), false);
        w.Step(100);
        if (!restore) {
            EXPECT_LT(ball->transform().position().y, -5.0f);
            EXPECT_TRUE(events.events().empty());
        } else {
            EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.05f);
            EXPECT_EQ(events.events(), (std::vector<std::string>{"ground.Hit:ball", "ball.Hit:ground"}));
            // The last report went to the ball: the ground pushes up on it, it was falling at about sqrt(2 g h).
            const Collision& hit = ContactLog::s_lastCollision;
            ASSERT_GE(hit.contactCount, 1);
            EXPECT_NEAR(hit.GetContact(0).normal.y, 1.0f, 1e-3f);
            EXPECT_NEAR(hit.GetContact(0).point.y, 0.0f, 0.05f);
            EXPECT_NEAR(hit.relativeVelocity.y, -std::sqrt(2 * 9.81f * 2.75f), 0.5f);
            EXPECT_THROW(hit.GetContact(hit.contactCount), EngineError);
        }
        w->DestroyImmediate(ball);
    }
}

TEST_F(PhysicsBodies, ForceModesAndFrozenAxesShapeTheMotion) {
    // One second without gravity on 2 kg: a force of 1 N gives 0.5 m/s, an impulse of 2 gives 1 m/s at once.
    struct Case {
        ForceMode mode;
        bool everyStep;
        float expectedSpeed;
    };
    for (Case c : {Case{ForceMode::Force, true, 0.5f}, Case{ForceMode::Acceleration, true, 2.0f},
                   Case{ForceMode::Impulse, false, 1.0f}, Case{ForceMode::VelocityChange, false, 2.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameObject* go = MakeSphere(w, "body", {0, 5, 0}, 0.5f);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = 2;
        rb->useGravity = false;
        rb->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
        rb->AddForce({c.mode == ForceMode::Force ? 1.0f : 2.0f, 3, 0}, c.mode);
        for (int i = 0; i < 50; ++i) {
            w.Step();
            if (c.everyStep && i < 49) rb->AddForce({c.mode == ForceMode::Force ? 1.0f : 2.0f, 3, 0}, c.mode);
        }
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-3f);
        if (!c.everyStep) {
            EXPECT_NEAR(go->transform().position().x, c.expectedSpeed, 1e-2f);
        }
        EXPECT_NEAR(go->transform().position().y, 5.0f, 1e-4f);  // frozen
        w->DestroyImmediate(go);
    }
}

TEST_F(PhysicsBodies, AContinuousBodyStopsAtAThinWallADiscreteOneMayPassThrough) {
    // A 0.2 m ball at 60 m/s (1.2 m a step) towards a 10 cm wall 5 m away: no step leaves it touching the wall.
    MakeBox(w, "wall", {5, 1, 0}, {0.1f, 4, 4})->AddComponent<ContactLog>();
    struct Case {
        CollisionDetectionMode mode;
        bool stopped;
    };
    for (Case c : {Case{CollisionDetectionMode::Discrete, false}, Case{CollisionDetectionMode::Continuous, true}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        events.Clear();
        GameObject* ball = Ball({0, 1, 0}, {60, 0, 0});
        auto* rb = ball->GetComponent<Rigidbody>();
        rb->useGravity = false;
        rb->collisionDetectionMode = c.mode;
        w.Step(20);
        if (c.stopped) {
            EXPECT_LT(ball->transform().position().x, 5.0f);
            EXPECT_EQ(events.Count("wall.Hit:ball"), 1);
        } else {
            EXPECT_GT(ball->transform().position().x, 20.0f);
            EXPECT_EQ(events.Count("wall.Hit:ball"), 0);
        }
        w->DestroyImmediate(ball);
    }
}

TEST_F(PhysicsBodies, TurningABodyKeepsItsPlaceAndItsBoxFollowsByTheNextStep) {
    // A 4 m rod along z drifting along +x at 1 m/s, turned a quarter about y (now along x) after 10 steps.
    struct Case {
        const char* name;
        bool transformMovedFirst;  // code moved its transform to x = 3 before the turn: that is a teleport
        float expectedX;           // 10 steps later
    };
    for (Case c : {Case{"turned", false, 0.4f}, Case{"moved by its transform, then turned", true, 3.2f}}) {
        SCOPED_TRACE(c.name);
        GameObject* rod = MakeBox(w, "rod", {0, 1, 0}, {0.2f, 0.2f, 4});
        auto* rb = rod->AddComponent<Rigidbody>();
        rb->useGravity = false;
        rb->SetVelocity({1, 0, 0});
        w.Step(10);
        if (c.transformMovedFirst) rod->transform().SetPosition({3, 1, 0});
        const Quaternion turn = Quaternion::Euler(0, 90, 0);
        rb->SetRotation(turn);
        EXPECT_TRUE(rb->rotation() == turn) << "turned at once";
        EXPECT_NEAR(rb->position().x, c.transformMovedFirst ? 3.0f : 0.2f, 1e-4f);
        w.Step(10);
        EXPECT_NEAR(rod->transform().position().x, c.expectedX, 1e-3f);
        EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
        EXPECT_TRUE(rod->transform().rotation() == turn);
        // Now 4 m along x: a ray along z 1.5 m beside its centre meets it (its broadphase box was refreshed).
        RaycastHit hit;
        const Vector3 from{c.expectedX + 1.5f, 1, -10};
        EXPECT_TRUE(Physics::Raycast(from, {0, 0, 1}, hit, 20) && hit.collider->gameObject().name() == "rod");
        w->DestroyImmediate(rod);
    }
}

TEST(PhysicsDeterminism, TheSameSceneStepsToTheSameState) {
    auto run = [] {
        TestWorld w{k_dt};
        MakeBox(w, "ground", {0, -1, 0}, {50, 2, 50});
        std::vector<GameObject*> balls;
        for (int i = 0; i < 30; ++i) {
            GameObject* go = MakeSphere(w, "ball", {static_cast<float>(i % 5) * 0.3f, 1.0f + i * 0.6f, 0}, 0.3f);
            go->AddComponent<Rigidbody>()->SetVelocity({0.1f * static_cast<float>(i % 3), 0, 0});
            balls.push_back(go);
        }
        w.Step(120);
        std::vector<float> state;
        for (GameObject* go : balls) {
            Vector3 p = go->transform().position();
            state.insert(state.end(), {p.x, p.y, p.z});
        }
        return state;
    };
    EXPECT_EQ(run(), run());
}

}  // namespace
