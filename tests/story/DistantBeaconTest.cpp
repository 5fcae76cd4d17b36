// The enemy's beacon: upright whatever its creature's bank and pitch, drawn only while the main camera is far
// enough off (measured level with the camera, so a camera high above a near dragon does not bring it back).
#include <gtest/gtest.h>

#include <string>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "story/DistantBeacon.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

TEST(DistantBeacon, StandsUprightAndShowsOnlyFromAfar) {
    struct Case {
        const char* what;
        Vector3 camera;
        Vector3 creatureTurn;  // Euler degrees of the creature carrying the beacon
        bool shown;
    } cases[] = {
        {"far behind, level", {0, 5, -100}, {0, 0, 0}, true},
        {"far off, creature banking and climbing", {80, 5, 0}, {-35, 60, 40}, true},
        {"close behind", {0, 5, -14}, {0, 0, 0}, false},
        {"high above but close", {10, 200, 10}, {0, 0, 0}, false},
        {"just beyond the distance", {0, 0, -45.5f}, {0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        TestWorld w;
        GameObject* camera = w.Create("camera");
        camera->AddComponent<Camera>();
        camera->tag = "MainCamera";
        camera->transform().SetPosition(c.camera);
        GameObject* creature = w.Create("creature");
        creature->transform().SetEulerAngles(c.creatureTurn);
        GameObject* beacon = w.Create("beacon", &creature->transform());
        beacon->transform().SetLocalPosition({0, 2, 0});
        auto* renderer = beacon->AddComponent<MeshRenderer>();
        auto* marker = beacon->AddComponent<DistantBeacon>();
        w.Step(2);
        EXPECT_EQ(marker->shown(), c.shown) << c.what;
        EXPECT_EQ(renderer->isVisible(), c.shown) << c.what;
        const Vector3 up = beacon->transform().up();
        EXPECT_NEAR(up.y, 1.0f, 1e-4f) << c.what << ": the light stands upright";
        // Coming close hides it, going away again shows it.
        camera->transform().SetPosition(creature->transform().position() + Vector3{0, 5, -10});
        w.Step();
        EXPECT_FALSE(renderer->isVisible()) << c.what;
        camera->transform().SetPosition({0, 5, -300});
        w.Step();
        EXPECT_TRUE(renderer->isVisible()) << c.what;
    }
}

}  // namespace
