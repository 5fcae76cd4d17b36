// What the physics world mirrors at each step: moved transforms (the collider's own or any parent's) and settings
// edited at run time reach Bullet by the next step; nothing else does.
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsTestSupport.h"
#include "platform/engine/SceneLoader.h"

using namespace engine;
using namespace physics_test;
using testing_support::TestWorld;

namespace {

// grand (root) > parent > box (a 1 m box 5 m along +x), and an unrelated root `elsewhere` 3 m along +x.
struct SyncScene {
    TestWorld w{k_dt};
    GameObject *grand, *parent, *box, *elsewhere;
    BoxCollider* collider;
    SyncScene() {
        grand = w.Create("grand");
        parent = w.Create("parent", &grand->transform());
        box = w.Create("box", &parent->transform());
        box->transform().SetLocalPosition({5, 0, 0});
        collider = box->AddComponent<BoxCollider>();
        elsewhere = w.Create("elsewhere");
        elsewhere->transform().SetPosition({3, 0, 0});
        w.Step();
    }
    // Distance from the origin along +x to the first solid collider, or -1.
    float RayDistance() {
        RaycastHit hit;
        if (!Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore))
            return -1;
        return hit.distance;
    }
};

TEST(PhysicsSync, MovesAndSettingEditsReachTheWorldAtTheNextStep) {
    struct Case {
        const char* name;
        std::function<void(SyncScene&)> change;
        float distance;  // after the next step; -1: nothing hit
    };
    const Case cases[] = {
        {"nothing changed", [](SyncScene&) {}, 4.5f},
        {"its own transform moved", [](SyncScene& s) { s.box->transform().SetLocalPosition({7, 0, 0}); }, 6.5f},
        {"its parent moved", [](SyncScene& s) { s.parent->transform().SetLocalPosition({2, 0, 0}); }, 6.5f},
        {"the root moved twice", [](SyncScene& s) {
             s.grand->transform().SetPosition({1, 0, 0});
             s.grand->transform().SetPosition({-1, 0, 0});
         }, 3.5f},
        {"the root scaled", [](SyncScene& s) { s.grand->transform().SetLocalScale({2, 1, 1}); }, 9.0f},
        {"the parent turned away", [](SyncScene& s) { s.parent->transform().SetLocalEulerAngles({0, 180, 0}); }, -1},
        {"re-parented under another object",
         [](SyncScene& s) { s.box->transform().SetParent(&s.elsewhere->transform(), false); }, 7.5f},
        {"size edited", [](SyncScene& s) { s.collider->SetSize({3, 1, 1}); }, 3.5f},
        {"centre edited", [](SyncScene& s) { s.collider->SetCenter({1, 0, 0}); }, 5.5f},
        {"made a trigger", [](SyncScene& s) { s.collider->SetIsTrigger(true); }, -1},
        {"moved and its size edited in one frame", [](SyncScene& s) {
             s.box->transform().SetLocalPosition({7, 0, 0});
             s.collider->SetSize({3, 1, 1});
         }, 5.5f},
        {"size set as a script sets it", [](SyncScene& s) {
             WorldReadContext ctx(s.w.world());
             Reflect::Set(*s.collider, "size", Json::array({3, 1, 1}), ctx);
         }, 3.5f},
        {"size set and set back before the step", [](SyncScene& s) {
             s.collider->SetSize({3, 1, 1});
             s.collider->SetSize({1, 1, 1});
         }, 4.5f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SyncScene s;
        ASSERT_NEAR(s.RayDistance(), 4.5f, 1e-3f);
        k.change(s);
        s.w.Step();
        EXPECT_NEAR(s.RayDistance(), k.distance, 1e-3f);
        // Steps without changes keep it there.
        s.w.Step(3);
        EXPECT_NEAR(s.RayDistance(), k.distance, 1e-3f);
    }
}

TEST(PhysicsSync, ABodyCarriesItsChildCollidersAndCodeCanStillMoveThem) {
    TestWorld w{k_dt};
    GameObject* body = w.Create("body");
    body->transform().SetPosition({0, 10, 0});
    auto* rb = body->AddComponent<Rigidbody>();
    rb->useGravity = false;
    GameObject* arm = w.Create("arm", &body->transform());
    arm->transform().SetLocalPosition({5, 0, 0});
    arm->AddComponent<BoxCollider>();
    w.Step();
    rb->SetVelocity({0, -50, 0});
    w.Step(10);  // 10 m down: the arm is carried to y = 0
    rb->SetVelocity({0, 0, 0});
    w.Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100.0f));
    EXPECT_NEAR(hit.distance, 4.5f, 0.05f);
    // Moving the arm within the body still reaches the world.
    arm->transform().SetLocalPosition({8, 0, 0});
    w.Step();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100.0f));
    EXPECT_NEAR(hit.distance, 7.5f, 0.05f);
}

}  // namespace
