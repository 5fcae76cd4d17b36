// The goal arrow ahead of the player's dragon: it points at its goal, and turns about its own axis so that its
// flat face leans towards the camera (a flat arrow seen edge-on is a bar).
#include <gtest/gtest.h>

#include "platform/packages/creature/PlayerInput.h"
#include "platform/render/Camera.h"
#include "story/GoalPointer.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

TEST(GoalArrow, PointsAtItsGoalWithItsFaceTowardsTheCamera) {
    struct Case {
        const char* what;
        Vector3 goal;
        float faceTowardsCamera;  // least cosine between the arrow's up side and the way to the camera
    } cases[] = {
        // Straight ahead the camera behind and above sees the arrow's top: its face stays up.
        {"ahead", {0, 5, 80}, 0.1f},
        // Sideways the face turns to the camera behind: a plain upright arrow would show it its edge.
        {"to the right", {60, 3.5f, 6}, 0.95f},
        {"to the left and up", {-50, 30, 20}, 0.95f},
        {"behind the dragon", {0, 3.5f, -60}, 0.1f},
    };
    for (const Case& c : cases) {
        TestWorld w;
        GameObject* camera = w.Create("camera");
        camera->AddComponent<Camera>();
        camera->tag = "MainCamera";
        camera->transform().SetPosition({0, 6, -14});
        w.Create("dragon")->AddComponent<creature::PlayerInput>();
        GameObject* goal = w.Create("goal");
        goal->transform().SetPosition(c.goal);
        auto* pointer = w.Create("arrow")->AddComponent<GoalPointer>();
        pointer->target = &goal->transform();
        w.Step();
        const Transform& arrow = pointer->transform();
        EXPECT_NEAR(Vector3::Dot(arrow.forward(), (c.goal - arrow.position()).normalized()), 1.0f, 1e-4f) << c.what;
        const Vector3 toCamera = (camera->transform().position() - arrow.position()).normalized();
        const Vector3 across = (toCamera - arrow.forward() * Vector3::Dot(toCamera, arrow.forward())).normalized();
        EXPECT_GT(Vector3::Dot(arrow.up(), across), c.faceTowardsCamera) << c.what;
        EXPECT_GT(Vector3::Dot(arrow.up(), toCamera), 0.0f) << c.what << ": the face, not the underside";
    }
}

TEST(GoalArrow, WithoutFacingTheCameraItStaysUpright) {
    TestWorld w;
    GameObject* camera = w.Create("camera");
    camera->AddComponent<Camera>();
    camera->transform().SetPosition({0, 6, -14});
    w.Create("dragon")->AddComponent<creature::PlayerInput>();
    GameObject* goal = w.Create("goal");
    goal->transform().SetPosition({60, 3.5f, 6});
    auto* pointer = w.Create("arrow")->AddComponent<GoalPointer>();
    pointer->target = &goal->transform();
    pointer->faceCamera = false;
    w.Step();
    EXPECT_NEAR(pointer->transform().up().y, 1.0f, 1e-4f);
}

}  // namespace
