// Colliders and rigid bodies set from a scene file keep their settings, act on them and copy them.
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

using namespace engine;
using namespace physics_test;
using testing_support::TestWorld;

namespace {

// Loads a scene fixture and follows its settings from the stored values, through the bounds, ray
// casts and motion they produce, to a copy of the object. The order matters: the values are read
// before any step, and the copy is made after the shell has been set moving, so that settings and
// run-time state can be told apart. A second test covers layer names, masks and the layer
// collision matrix; it resets the names at both ends because they are shared by the whole program.
TEST(PhysicsSceneFile, SettingsLoadTakeEffectAndSurviveACopy) {
    TestWorld w{k_dt};
    w.LoadFixture("physics/settings.json");
    auto* sphere = w.Find<SphereCollider>("shell");
    auto* rb = w.Find<Rigidbody>("shell");
    auto* box = w.Find<BoxCollider>("volume");
    auto* capsule = w.Find<CapsuleCollider>("volume");
    ASSERT_TRUE(sphere && rb && box && capsule);
    EXPECT_EQ(sphere->center(), (Vector3{0, 0.5f, 0}));
    EXPECT_FLOAT_EQ(sphere->radius(), 0.25f);
    EXPECT_FLOAT_EQ(rb->mass, 3);
    EXPECT_FLOAT_EQ(rb->drag, 0.5f);
    EXPECT_FLOAT_EQ(rb->angularDrag, 1);
    EXPECT_FALSE(rb->useGravity);
    EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezeRotation);
    EXPECT_TRUE(box->isTrigger());
    EXPECT_EQ(box->size(), (Vector3{4, 2, 6}));
    EXPECT_FLOAT_EQ(capsule->height(), 5);
    EXPECT_EQ(capsule->direction(), 0);
    EXPECT_FALSE(capsule->isTrigger());
    EXPECT_EQ(sphere->gameObject().layer(), 12);

    // Scaled by 2: the sphere sits 1 unit above the object with radius 0.5; the capsule lies along x.
    Bounds b = sphere->bounds();
    EXPECT_EQ(b.center, (Vector3{0, 5, 0}));
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-4f);
    // The capsule's direction is 0, the x axis, so half its height of 5 shows up in x and its
    // radius of 0.75 in y.
    EXPECT_NEAR(capsule->bounds().extents.x, 2.5f, 1e-4f);
    EXPECT_NEAR(capsule->bounds().extents.y, 0.75f, 1e-4f);
    RaycastHit hit;
    // The mask admits just layer 12, the shell's own. From x = -5 to the surface at x = -0.5 is
    // 4.5.
    ASSERT_TRUE(Physics::Raycast({-5, 5, 0}, {1, 0, 0}, hit, Physics::k_infinity, 1 << 12));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // The trigger box sits on the same object as the capsule; ignoring triggers lets the ray
    // report the capsule.
    ASSERT_TRUE(Physics::Raycast({10, 0, -5}, {0, 0, 1}, hit, Physics::k_infinity, Physics::AllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, capsule);

    // No gravity, drag slows it: a kick decays and the shell never drops.
    rb->SetVelocity({0, 0, 2});
    w.Step(50);
    // 50 steps make one second, so drag 0.5 leaves about 2 * e^-0.5 = 1.21. The tolerance covers
    // the difference between stepped and continuous decay.
    EXPECT_NEAR(rb->velocity().z, 2 * std::exp(-0.5f), 0.02f);
    EXPECT_NEAR(sphere->transform().position().y, 4, 1e-4f);

    // A copy carries every setting (run-time state such as velocity starts afresh).
    GameObject* copy = w->Instantiate(sphere->gameObject());
    // Drops the run-time state from the written settings; the original has moved by now, so
    // comparing it would fail.
    auto settingsOnly = [](Object& o) {
        WriteContext ctx;
        Json j = Reflect::Settings(o, ctx);
        for (const char* state : {"velocity", "angularVelocity", "position"}) j.erase(state);
        return j;
    };
    EXPECT_EQ(settingsOnly(*copy->GetComponent<SphereCollider>()), settingsOnly(*sphere));
    EXPECT_EQ(settingsOnly(*copy->GetComponent<Rigidbody>()), settingsOnly(*rb));
    EXPECT_EQ(copy->GetComponent<Rigidbody>()->velocity(), Vector3::zero());
}

TEST(PhysicsLayers, NamesAndMasks) {
    LayerMask::ResetLayerNames();
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
    EXPECT_EQ(LayerMask::NameToLayer("Nothing"), -1);
    // An unknown name adds no bit, so the mask is 1 + 32 = 33.
    EXPECT_EQ(LayerMask::GetMask({"Default", "UI", "Nothing"}), (1 << 0) | (1 << 5));
    LayerMask::SetLayerName(20, "Enemy");
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 20);
    EXPECT_EQ(LayerMask::LayerToName(20), "Enemy");
    EXPECT_THROW(LayerMask::SetLayerName(32, "Bad"), EngineError);
    LayerMask::ResetLayerNames();
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), -1);
    TestWorld w{k_dt};
    EXPECT_THROW(Physics::IgnoreLayerCollision(-1, 3), EngineError);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 7));
    // Set as (7, 3) and read as (3, 7): the order of the two layers must not matter.
    Physics::IgnoreLayerCollision(7, 3);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(3, 7));
}

}  // namespace
