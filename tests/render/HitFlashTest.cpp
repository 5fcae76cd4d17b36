// A hit flash as a creature's damage event drives it: the glow it adds to its renderers (own glow kept, children
// only when asked), fading back over its duration, and gone at once when the creature is put away mid-flash.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/packages/creature/Health.h"
#include "platform/render/HitFlash.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::TestWorld;

// A creature whose damage event flashes it; its body glows a little of its own, its wing (a child) does not.
const char* k_FlashScene = R"({"objects": [
  {"id": "beast", "components": [
    {"type": "Health", "maxHealth": 100, "OnDamaged": [{"target": "#beast/HitFlash", "method": "Flash"}]},
    {"type": "HitFlash", "color": [1, 0.5, 0], "duration": 0.4, "includeChildren": INCLUDE},
    {"type": "MeshRenderer", "material": {"name": "body", "vectors": [{"name": "_EmissionColor", "value": [0.1, 0.1, 0.1, 1]}]}}]},
  {"id": "wing", "parent": "beast", "components": [{"type": "MeshRenderer", "material": {"name": "wing"}}]}]})";

float GlowRed(TestWorld& w, const char* id) {
    return w.Find<engine::MeshRenderer>(id)->drawnMaterial().GetVector("_EmissionColor").x;
}

std::string FlashScene(bool includeChildren) {
    std::string s = k_FlashScene;
    s.replace(s.find("INCLUDE"), 7, includeChildren ? "true" : "false");
    return s;
}

}  // namespace

TEST(HitFlashTest, DamageLightsTheCreatureAndTheGlowFadesBackToItsOwn) {
    TestWorld w(0.1f);
    w.Load(FlashScene(false));
    w.Step();
    EXPECT_FLOAT_EQ(GlowRed(w, "beast"), 0.1f);
    w.Find<creature::Health>("beast")->TakeDamage(5);
    EXPECT_FLOAT_EQ(GlowRed(w, "beast"), 1.1f) << "full flash at the hit, over the body's own glow";
    EXPECT_FLOAT_EQ(GlowRed(w, "wing"), 0) << "children stay as they are unless asked";
    w.Step(2);
    EXPECT_NEAR(GlowRed(w, "beast"), 0.6f, 1e-4f) << "half way through the fade";
    w.Step(3);
    EXPECT_FLOAT_EQ(GlowRed(w, "beast"), 0.1f) << "back to its own glow";
    w.Find<creature::Health>("beast")->TakeDamage(5);
    w.Step(1);
    w.Find("beast")->SetActive(false);
    EXPECT_FLOAT_EQ(GlowRed(w, "beast"), 0.1f) << "put away mid-flash: no glow left for its next use";
}

TEST(HitFlashTest, IncludingChildrenLightsEveryPart) {
    TestWorld w(0.1f);
    w.Load(FlashScene(true));
    w.Step();
    w.Find<creature::Health>("beast")->TakeDamage(5);
    EXPECT_FLOAT_EQ(GlowRed(w, "beast"), 1.1f);
    EXPECT_FLOAT_EQ(GlowRed(w, "wing"), 1.0f);
}

TEST(HitFlashTest, LightsOnlyTheRenderersItWasMadeWith) {
    // A pooled enemy carries a slow effect parented to it for a while: the effect is not the creature's to flash.
    TestWorld w(0.1f);
    w.Load(FlashScene(true));
    w.Step();
    engine::GameObject* frost = w.Create("frost", &w.Find("beast")->transform());
    frost->AddComponent<engine::MeshRenderer>();
    w.Find<creature::Health>("beast")->TakeDamage(5);
    EXPECT_FLOAT_EQ(GlowRed(w, "wing"), 1.0f);
    EXPECT_FLOAT_EQ(frost->GetComponent<engine::MeshRenderer>()->drawnMaterial().GetVector("_EmissionColor").x, 0);
}

TEST(HitFlashTest, AMaterialSetOnTheRendererStillFlashesItsGlowOnly) {
    TestWorld w(0.1f);
    w.Load(FlashScene(false));
    w.Step();
    engine::Material replaced;
    replaced.vectors = {{"_Tint", {0.3f, 0.3f, 0.3f, 1}}};
    auto* body = w.Find<engine::MeshRenderer>("beast");
    body->SetMaterial(replaced);
    w.Find<creature::Health>("beast")->TakeDamage(5);
    EXPECT_FLOAT_EQ(body->drawnMaterial().GetVector("_Tint").x, 0.3f) << "the other property is left as it is";
    EXPECT_FLOAT_EQ(GlowRed(w, "beast"), 1.1f) << "the glow over the body's own, as found when the flash was made";
}

// Between flashes the flash does nothing each frame, and a flash must fade again whatever ended the one before:
// it faded out, or its creature was put away mid-flash (a pooled enemy) and taken out again.
TEST(HitFlashTest, AFlashAfterAnEndedOneFadesAgain) {
    struct Case {
        const char* ended;
        bool putAway;
    };
    for (const Case& c : {Case{"faded out", false}, Case{"put away mid-flash and taken again", true}}) {
        SCOPED_TRACE(c.ended);
        TestWorld w(0.1f);
        w.Load(FlashScene(false));
        w.Step();
        auto* health = w.Find<creature::Health>("beast");
        health->TakeDamage(5);
        if (c.putAway) {
            w.Step(1);
            w.Find("beast")->SetActive(false);
            w.Step(1);
            w.Find("beast")->SetActive(true);
        } else {
            w.Step(5);
        }
        w.Step(2);
        ASSERT_FLOAT_EQ(GlowRed(w, "beast"), 0.1f);
        health->TakeDamage(5);
        EXPECT_FLOAT_EQ(GlowRed(w, "beast"), 1.1f);
        w.Step(2);
        EXPECT_NEAR(GlowRed(w, "beast"), 0.6f, 1e-4f) << "fading as the first flash did";
        w.Step(3);
        EXPECT_FLOAT_EQ(GlowRed(w, "beast"), 0.1f) << "and back to its own glow";
    }
}
