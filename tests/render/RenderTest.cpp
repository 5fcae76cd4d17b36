// Rendering state the game drives: materials per renderer, renderer bounds, particle systems that stop on their
// own, animator parameters and trigger log, legacy clips with their end events, trails.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/Animator.h"
#include "platform/render/LegacyAnimation.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::EventRecorder;
using testing_support::TestWorld;

namespace {

EventRecorder* s_events = nullptr;

// Receives clip end events by method name.
class ClipListener : public Component {
public:
    void ShowDone() { s_events->Record("ShowDone"); }
    void Noted() { s_events->Record("Noted"); }
    void Held() { s_events->Record("Held"); }
    // Takes the whole object away at once, inside the clip's end event.
    void Vanish() {
        s_events->Record("Vanish");
        World::Current().DestroyImmediate(&gameObject());
    }
};

BW_COMPONENT(ClipListener, "RenderTestClipListener") {
    t.Method("ShowDone", &ClipListener::ShowDone);
    t.Method("Noted", &ClipListener::Noted);
    t.Method("Held", &ClipListener::Held);
    t.Method("Vanish", &ClipListener::Vanish);
}

TEST(RenderMaterial, OwnCopyOnlyOnceChangedAndFilesSetTheMaterial) {
    TestWorld w;
    w.Load(R"({ "objects": [
        { "id": "a", "components": [ { "type": "MeshRenderer", "mesh": "Sphere",
            "sharedMaterial": { "name": "ghost", "color": [0, 1, 0, 0.5],
                                "vectors": [ { "name": "_Tint", "value": [1, 2, 3, 4] } ] } } ] } ] })");
    auto* r = w.Find<MeshRenderer>("a");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->mesh, PrimitiveMesh::Sphere);
    EXPECT_EQ(r->sharedMaterial().color, Color(0, 1, 0, 0.5f));
    EXPECT_EQ(r->drawnMaterial().GetVector("_Tint"), Vector4(1, 2, 3, 4));
    EXPECT_FALSE(r->hasOwnMaterial());

    r->material().SetColor("_Color", Color::red());
    EXPECT_EQ(r->drawnMaterial().color, Color::red());
    EXPECT_EQ(r->sharedMaterial().color, Color(0, 1, 0, 0.5f)) << "the shared material is untouched";

    GameObject* copy = w->Instantiate(*w.Find("a"));
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->drawnMaterial().color, Color::red()) << "a copy looks the same";
    copy->GetComponent<MeshRenderer>()->material().color = Color::blue();
    EXPECT_EQ(r->drawnMaterial().color, Color::red()) << "changing the copy's material leaves the original";

    Material plain;
    plain.color = Color::white();
    r->SetSharedMaterial(plain);
    EXPECT_FALSE(r->hasOwnMaterial());
    EXPECT_EQ(r->drawnMaterial().color, Color::white());
}

TEST(RenderMaterial, VectorSlotsFindOrAddAPropertyAndRefuseTheMainColour) {
    Material m;
    m.vectors = {{"_Tint", {1, 2, 3, 4}}, {"_EmissionColor", {0.5f, 0, 0, 1}}};
    struct Case {
        const char* property;
        std::size_t slot;
        Vector4 value;
    };
    const Case cases[] = {{"_EmissionColor", 1, {0.5f, 0, 0, 1}}, {"_Tint", 0, {1, 2, 3, 4}}, {"_Offset", 2, {}}};
    for (const Case& c : cases) {
        const std::size_t slot = m.VectorSlot(c.property);
        EXPECT_EQ(slot, c.slot) << c.property;
        EXPECT_TRUE(m.SlotHolds(slot, c.property)) << c.property;
        EXPECT_EQ(m.vectors[slot].value, c.value) << c.property << ": found as it was, or added as zero";
    }
    EXPECT_EQ(m.vectors.size(), 3u) << "a property looked up twice is added once";
    EXPECT_EQ(m.VectorSlot("_Offset"), 2u);
    EXPECT_FALSE(m.SlotHolds(0, "_Offset"));
    EXPECT_FALSE(m.SlotHolds(7, "_Tint")) << "past the end";
    EXPECT_THROW(m.VectorSlot("_Color"), EngineError);
}

TEST(RenderBounds, WorldBoxOfTransformedPrimitive) {
    TestWorld w;
    GameObject* go = w.Create("box");
    go->transform().SetPosition({10, 0, 0});
    go->transform().SetLocalScale({2, 4, 2});
    go->transform().SetEulerAngles({0, 45, 0});
    auto* r = go->AddComponent<MeshRenderer>();
    Bounds b = r->bounds();
    EXPECT_LT(Vector3::Distance(b.center, {10, 0, 0}), 1e-4f);
    EXPECT_NEAR(b.size().y, 4, 1e-4f);
    EXPECT_NEAR(b.size().x, 2 * std::sqrt(2.0f), 1e-4f) << "a square turned 45 degrees is boxed by its diagonal";
}

TEST(RenderParticles, OneShotEffectStopsOnItsOwnAndEmissionCanBeOff) {
    TestWorld w(0.1f);
    GameObject* go = w.Create("fx");
    auto* ps = go->AddComponent<ParticleSystem>();  // playOnAwake: playing from creation
    ps->loop = false;
    ps->duration = 1.0f;
    ps->startLifetime = 0.5f;
    ps->emission.rateOverTime = 10;
    EXPECT_TRUE(ps->isPlaying());
    w.StepSeconds(0.5f);
    EXPECT_TRUE(ps->isEmitting());
    EXPECT_GT(ps->particleCount(), 0);
    w.StepSeconds(0.6f);
    EXPECT_FALSE(ps->isEmitting()) << "past its duration";
    EXPECT_TRUE(ps->isPlaying()) << "its last particles are still alive";
    w.StepSeconds(0.6f);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);

    // Play also plays the systems below; emission off keeps a playing system empty.
    auto* child = w.Create("spark", &go->transform())->AddComponent<ParticleSystem>();
    child->Stop();
    child->Clear();
    child->emission.enabled = false;
    ps->Play();
    EXPECT_TRUE(child->isPlaying());
    w.StepSeconds(0.3f);
    EXPECT_EQ(child->particleCount(), 0);
    EXPECT_GT(ps->particleCount(), 0);
    ps->Stop();
    ps->Clear();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);

    // ...at any depth, switched-off objects included; Stop and Clear reach them too.
    GameObject* hidden = w.Create("smoke", &child->transform());
    hidden->SetActive(false);
    auto* grandchild = hidden->AddComponent<ParticleSystem>();
    grandchild->emission = {true, 0, 5};
    ps->Play();
    EXPECT_TRUE(grandchild->isPlaying());
    EXPECT_EQ(grandchild->particleCount(), 5);
    ps->Stop();
    EXPECT_FALSE(grandchild->isEmitting());
    ps->Clear();
    EXPECT_EQ(grandchild->particleCount(), 0);
    EXPECT_FALSE(grandchild->isPlaying());
    ps->Play(false);
    EXPECT_FALSE(grandchild->isPlaying()) << "asked to leave the children alone";
}

// A burst played again while the last burst's particles still fly adds its own, in the room the system made
// when it was created.
TEST(RenderParticles, ABurstPlayedAgainWhileTheLastOneFliesFitsTheRoomMadeAtCreation) {
    TestWorld w(0.1f);
    GameObject* go = w.Create("fx");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->Stop();  // playing from creation, with no burst yet
    ps->loop = false;
    ps->duration = 0.1f;
    ps->startLifetime = 1;
    ps->emission.rateOverTime = 0;
    ps->emission.burstCount = 100;
    ps->ReserveStorage();  // as a pooled copy's storage is made, with its settings
    const std::size_t room = ps->particles().capacity();
    ps->Play();
    w.StepSeconds(0.3f);
    ASSERT_FALSE(ps->isEmitting());
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 200);
    EXPECT_EQ(ps->particles().capacity(), room);
}

// An effect that does not loop can play again each time its emission ends: every burst whose particles still fly
// fits the room made when the system was created, however its duration compares with its particles' lifetime
// (a scene's hit effect played at every hit).
TEST(RenderParticles, ABurstPlayedAgainAtEveryChanceFitsTheRoomMadeAtCreation) {
    struct Case {
        float duration, lifetime, dt;
        int burst;
    };
    const Case cases[] = {
        {0.2f, 5.0f, 1.0f / 60, 15},  // lifetime many durations long
        {0.2f, 0.7f, 1.0f / 60, 20},  // a few
        {0.1f, 1.0f, 0.1f, 100},      // frames as long as the duration
        {0.3f, 1.0f, 1.0f / 30, 10},  // longer frames
    };
    for (const Case& c : cases) {
        TestWorld w(c.dt);
        auto* ps = w.Create("fx")->AddComponent<ParticleSystem>();
        ps->Stop();
        ps->loop = false;
        ps->duration = c.duration;
        ps->startLifetime = c.lifetime;
        ps->emission.rateOverTime = 0;
        ps->emission.burstCount = c.burst;
        ps->ReserveStorage();
        const std::size_t room = ps->particles().capacity();
        int most = 0;
        for (float t = 0; t < 3 * c.lifetime + 1; t += c.dt) {
            if (!ps->isEmitting()) ps->Play();
            most = std::max(most, ps->particleCount());
            w.Step();
        }
        EXPECT_GT(most, c.burst) << c.duration << " / " << c.lifetime << ": bursts overlap";
        EXPECT_EQ(ps->particles().capacity(), room) << c.duration << " / " << c.lifetime;
    }
}

TEST(RenderParticles, ParticlesFlyFromTheEmitterWithinItsConeFallAndStayWhereEmitted) {
    TestWorld w(0.05f);
    GameObject* go = w.Create("fx");
    go->transform().SetPosition({10, 5, 0});
    go->transform().SetRotation(Quaternion::Euler(-90, 0, 0));  // forward points up
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->Stop();
    ps->Clear();
    ps->emission = {true, 0, 50};
    ps->startSpeed = 10;
    ps->startLifetime = 3;
    ps->shapeAngle = 30;
    ps->gravityModifier = 1;
    ps->loop = false;
    ps->Play();
    ASSERT_EQ(ps->particleCount(), 50);
    const float randomBefore = Random::value();
    float widest = 0;
    for (const Particle& p : ps->particles()) {
        EXPECT_EQ(p.position, (Vector3{10, 5, 0}));
        EXPECT_NEAR(p.velocity.magnitude(), 10, 1e-3f);
        widest = std::max(widest, Vector3::Angle(p.velocity, Vector3::up()));
    }
    EXPECT_LE(widest, 30.01f) << "outside the cone";
    EXPECT_GT(widest, 15) << "a spray, not a jet";
    w.Step(2);  // 0.1 s
    for (const Particle& p : ps->particles()) EXPECT_GT(p.position.y, 5.5f);
    w.StepSeconds(1.5f);  // gravity has turned them round
    for (const Particle& p : ps->particles()) EXPECT_LT(p.velocity.y, 0);

    // Moving the emitter leaves emitted particles where they are; a system that moves its particles with it
    // carries them along.
    const Vector3 before = ps->WorldPosition(ps->particles().front());
    go->transform().SetPosition({40, 5, 0});
    EXPECT_EQ(ps->WorldPosition(ps->particles().front()), before);
    ps->worldSpace = false;
    ps->Clear();
    ps->Play();
    w.Step();
    const Vector3 carried = ps->WorldPosition(ps->particles().front());
    go->transform().SetPosition({60, 5, 0});
    EXPECT_NEAR(ps->WorldPosition(ps->particles().front()).x - carried.x, 20, 1e-3f);

    // Effects draw from a generator of their own: the game's random sequence is untouched.
    TestWorld other(0.05f);
    EXPECT_EQ(Random::value(), randomBefore) << "a fresh world's first value equals the one the effect left alone";
}

TEST(RenderAnimator, ParametersAndTriggerLog) {
    TestWorld w;
    auto* a = w.Create("anim")->AddComponent<Animator>();
    EXPECT_EQ(a->GetInteger("AniIndex"), 0) << "never set";
    a->SetInteger("AniIndex", 3);
    a->SetBool("IsOpen", true);
    a->SetFloat("Speed", 0.25f);
    EXPECT_EQ(a->GetInteger("AniIndex"), 3);
    EXPECT_TRUE(a->GetBool("IsOpen"));
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.25f);
    a->SetTrigger("WinStar2");
    a->SetTrigger("Hide");
    a->SetTrigger("WinStar2");
    a->ResetTrigger("Hide");
    EXPECT_EQ(a->triggerLog(), (std::vector<std::string>{"WinStar2", "Hide", "WinStar2"}));
    EXPECT_TRUE(a->IsTriggerSet("WinStar2"));
    EXPECT_FALSE(a->IsTriggerSet("Hide"));
    EXPECT_EQ(Reflect::Get(*a, "triggerLog"), Json::array({"WinStar2", "Hide", "WinStar2"}));
}

TEST(RenderLegacyAnimation, ClipEndsRaiseEventsAndFollowScaledTime) {
    EventRecorder events;
    s_events = &events;
    TestWorld w(0.125f);  // exact binary fractions: clip ends fall on whole frames
    w.Load(R"({ "objects": [
        { "id": "panel", "components": [
          { "type": "RenderTestClipListener" },
          { "type": "LegacyAnimation", "clips": [
              { "name": "Show", "length": 0.5, "endMethod": "ShowDone" },
              { "name": "Pulse", "length": 0.25, "wrapMode": "Loop",
                "onEnd": [ { "target": "#panel/RenderTestClipListener", "method": "Noted" } ] },
              { "name": "Hold", "length": 0.25, "wrapMode": "ClampForever", "endMethod": "Held" } ] } ] } ] })");
    auto* anim = w.Find<LegacyAnimation>("panel");
    ASSERT_TRUE(anim->Play("Show"));
    EXPECT_FLOAT_EQ(anim->GetNormalizedTime("Show"), 0.0f);
    w.Step();
    EXPECT_FLOAT_EQ(anim->GetNormalizedTime("Show"), 0.25f);
    EXPECT_TRUE(anim->IsPlaying("Show"));
    w.Step(3);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(events.events(), std::vector<std::string>{"ShowDone"});

    // Paused game time holds the clip.
    anim->Play("Show");
    Time::SetTimeScale(0);
    w.Step(10);
    EXPECT_TRUE(anim->IsPlaying("Show"));
    EXPECT_EQ(events.Count("ShowDone"), 1);
    Time::SetTimeScale(1);
    // Jumping to the end finishes it at the next update.
    anim->SetNormalizedTime("Show", 1.0f);
    w.Step();
    EXPECT_EQ(events.Count("ShowDone"), 2);

    // A looping clip raises its end event each time round and keeps playing.
    anim->Play("Pulse");
    w.StepSeconds(1.0f);
    EXPECT_EQ(events.Count("Noted"), 4);
    EXPECT_TRUE(anim->IsPlaying("Pulse"));

    // A clamped clip reports its end once and holds there; jumping to the end again reports it again.
    anim->Play("Hold");
    w.Step(5);
    EXPECT_EQ(events.Count("Held"), 1);
    EXPECT_TRUE(anim->IsPlaying("Hold"));
    EXPECT_FLOAT_EQ(anim->GetNormalizedTime("Hold"), 1.0f);
    anim->SetNormalizedTime("Hold", 1.0f);
    w.Step();
    EXPECT_EQ(events.Count("Held"), 2);

    EXPECT_FALSE(anim->Play("Missing"));
    EXPECT_THROW(anim->GetNormalizedTime("Missing"), EngineError);
    s_events = nullptr;
}

TEST(RenderLegacyAnimation, AnEndHandlerMayDestroyTheObjectAtOnce) {
    EventRecorder events;
    s_events = &events;
    TestWorld w(0.125f);
    w.Load(R"({ "objects": [
        { "id": "popup", "components": [
          { "type": "LegacyAnimation", "clip": "Fade", "playAutomatically": true,
            "clips": [ { "name": "Fade", "length": 0.25, "endMethod": "Vanish" } ] },
          { "type": "RenderTestClipListener" }, { "type": "RenderTestClipListener" } ] } ] })");
    Ref<GameObject> popup = w.Find<LegacyAnimation>("popup")->gameObject();
    w.Step(3);
    EXPECT_FALSE(popup);
    EXPECT_EQ(events.events(), std::vector<std::string>{"Vanish"});
    EXPECT_EQ(w->UncaughtErrorCount(), 0u);
    s_events = nullptr;
}

TEST(RenderTrail, PointsExpireAfterTimeAndClear) {
    TestWorld w(0.1f);
    GameObject* go = w.Create("comet");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.35f;
    for (int i = 0; i < 10; ++i) {
        go->transform().SetPosition({static_cast<float>(i), 0, 0});
        w.Step();
    }
    EXPECT_EQ(trail->positionCount(), 4) << "the points of the last 0.35 s";
    EXPECT_EQ(trail->GetPosition(trail->positionCount() - 1), Vector3(9, 0, 0));
    w.Step(2);
    EXPECT_EQ(trail->positionCount(), 2) << "standing still adds no points";
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
    EXPECT_THROW(trail->GetPosition(0), EngineError);
}

// Long after its storage first filled, a moving trail still holds exactly the points of its last `time`
// seconds, oldest first, with ages counted from each one's frame.
TEST(RenderTrail, LongRunKeepsTheLatestPointsInOrder) {
    TestWorld w(0.1f);
    GameObject* go = w.Create("comet");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.35f;
    for (int i = 0; i < 200; ++i) {
        go->transform().SetPosition({static_cast<float>(i), 0, 0});
        w.Step();
        const int expected = std::min(i + 1, 4);
        ASSERT_EQ(trail->positionCount(), expected) << "frame " << i;
        for (int k = 0; k < expected; ++k) {
            EXPECT_EQ(trail->GetPosition(k), Vector3(static_cast<float>(i - expected + 1 + k), 0, 0));
            EXPECT_NEAR(trail->AgeOf(trail->points()[static_cast<std::size_t>(k)]), 0.1f * static_cast<float>(expected - 1 - k), 1e-4f);
        }
    }
}

}  // namespace
