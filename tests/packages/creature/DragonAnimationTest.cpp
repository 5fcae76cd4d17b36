// The dragons' wings as their flight goes: which clip and beat rate each state of a Dragon gives its model, and
// the pose held once it dies.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/packages/creature/Dragon.h"
#include "platform/packages/creature/DragonAnimation.h"
#include "platform/packages/creature/Health.h"
#include "platform/render/ModelAnimator.h"
#include "support/TestWorld.h"

using testing_support::TestWorld;

TEST(CreatureDragonAnimation, WingsFollowTheFlight) {
    struct Case {
        const char* what;
        std::function<void(creature::Dragon&, creature::Health&)> act;
        std::string clip;
        float speed;
    };
    const Case cases[] = {
        {"standing on the ground: folded", [](creature::Dragon&, creature::Health&) {}, "fold", 1},
        {"in the air after a jump: beating", [](creature::Dragon& d, creature::Health&) { d.Jump(); }, "fly", 1.4f},
        {"level flight: the cruise beat", [](creature::Dragon& d, creature::Health&) { d.SetFlying(true); }, "fly", 1},
        {"half a climb: faster", [](creature::Dragon& d, creature::Health&) { d.SetFlying(true); d.SetJoystick({0, 0.5f}); },
         "fly", 1.35f},
        {"sprinting: fastest", [](creature::Dragon& d, creature::Health&) { d.SetFlying(true); d.Sprint(); }, "fly", 1.9f},
        {"diving: gliding", [](creature::Dragon& d, creature::Health&) { d.SetFlying(true); d.SetJoystick({0, -0.8f}); },
         "glide", 1},
        {"a shallow descent still beats", [](creature::Dragon& d, creature::Health&) { d.SetFlying(true); d.SetJoystick({0, -0.2f}); },
         "fly", 1},
    };
    for (const Case& c : cases) {
        TestWorld w(0.05f);
        engine::GameObject* go = w.Create("dragon");
        go->transform().SetPosition({0, 0, 0});
        auto* dragon = go->AddComponent<creature::Dragon>();
        auto* health = go->AddComponent<creature::Health>();
        // The model on a child, as the tutorial has it.
        engine::GameObject* body = w.Create("body", &go->transform());
        auto* animator = body->AddComponent<engine::ModelAnimator>();
        animator->clip = "fly";
        body->AddComponent<creature::DragonAnimation>();
        w.Step();
        c.act(*dragon, *health);
        w.Step(2);
        EXPECT_EQ(animator->clip, c.clip) << c.what;
        EXPECT_NEAR(animator->speed, c.speed, 1e-4f) << c.what;
        // Killed in that state: the pose holds where it was.
        health->Kill();
        w.Step();
        EXPECT_EQ(animator->clip, c.clip) << c.what << ", then dead";
        EXPECT_FLOAT_EQ(animator->speed, 0) << c.what << ", then dead";
    }
}
