// Trigger enter/exit reports for moving bodies, the layer matrix, ignored pairs, deactivation and destruction.
#include <gtest/gtest.h>

#include <vector>

#include "PhysicsTestSupport.h"

using namespace engine;
using namespace physics_test;
using testing_support::EventRecorder;

namespace physics_test {
EventRecorder* ContactLog::s_recorder = nullptr;
Collision ContactLog::s_lastCollision;
BW_COMPONENT(ContactLog, "PhysicsTestContactLog") {}
}  // namespace physics_test

namespace {

enum class Mover { Kinematic, Dynamic, BareCollider };

struct PhysicsTriggers : TriggerVolumeTest {
    // A small sphere at x = -3 that crosses the volume along +x at 5 units per second.
    GameObject* MakeMover(Mover kind, int layer = 0) {
        GameObject* go = MakeSphere(w, "mover", {-3, 0, 0}, 0.25f, false, layer);
        go->AddComponent<ContactLog>();
        if (kind != Mover::BareCollider) {
            auto* rb = go->AddComponent<Rigidbody>();
            rb->useGravity = false;
            rb->isKinematic = kind == Mover::Kinematic;
            if (kind == Mover::Dynamic) rb->SetVelocity({5, 0, 0});
        }
        return go;
    }

    void Advance(GameObject* go, int frames) {
        for (int i = 0; i < frames; ++i) {
            Vector3 next = go->transform().position() + Vector3{5 * k_dt, 0, 0};
            if (auto* rb = go->GetComponent<Rigidbody>()) {
                if (rb->isKinematic) rb->MovePosition(next);
            } else {
                go->transform().SetPosition(next);
            }
            w.Step();
        }
    }
};

TEST_F(PhysicsTriggers, ReportsOneEnterAndOneExitPerCrossingForEveryKindOfMover) {
    const std::vector<std::string> crossing = {"volume.Enter:mover", "mover.Enter:volume", "volume.Exit:mover",
                                               "mover.Exit:volume"};
    for (Mover kind : {Mover::Kinematic, Mover::Dynamic, Mover::BareCollider}) {
        SCOPED_TRACE(static_cast<int>(kind));
        events.Clear();
        GameObject* mover = MakeMover(kind);
        // 1.75 units of travel reach the volume's face (-1) with the sphere's radius: enter on the way, not before.
        Advance(mover, 16);
        EXPECT_TRUE(events.events().empty());
        Advance(mover, 4);
        ASSERT_EQ(events.events().size(), 2u);
        Advance(mover, 60);
        EXPECT_EQ(events.events(), crossing);
        EXPECT_GT(mover->transform().position().x, 1.5f);
        w->DestroyImmediate(mover);
    }
}

TEST_F(PhysicsTriggers, AMoverReportsByItsShapeHoweverItMoves) {
    // A bare sphere (radius 0.25) creeping up to the volume's face at x = -1, touching it, backing off, jumping in
    // and out: each report comes at the step its shape starts or stops touching, never from nearness alone.
    GameObject* mover = MakeMover(Mover::BareCollider);
    struct Move {
        const char* name;
        Vector3 step;  // per frame, or where it jumps to (`jump`)
        int frames;
        bool jump;
        int enters, exits;  // the volume's counts after the move
    };
    const Move moves[] = {
        {"creep to 5 cm off the face", {0.05f, 0, 0}, 34, false, 0, 0},
        {"touch", {0.1f, 0, 0}, 1, false, 1, 0},
        {"back off 10 cm", {-0.05f, 0, 0}, 2, false, 1, 1},
        {"creep sideways, still clear", {0, 0, 0.05f}, 6, false, 1, 1},
        {"jump into the middle", {0, 0, 0}, 1, true, 2, 1},
        {"jump far away", {10, 0, 0}, 1, true, 2, 2},
        {"jump back beside the face", {-1.3f, 0, 0}, 1, true, 2, 2},
        {"touch from there", {0.1f, 0, 0}, 1, false, 3, 2},
        {"cross quickly", {0.5f, 0, 0}, 6, false, 3, 3},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        for (int i = 0; i < m.frames; ++i) {
            mover->transform().SetPosition(m.jump ? m.step : mover->transform().position() + m.step);
            w.Step();
        }
        EXPECT_EQ(events.Count("volume.Enter:mover"), m.enters);
        EXPECT_EQ(events.Count("volume.Exit:mover"), m.exits);
        EXPECT_EQ(events.Count("mover.Enter:volume"), m.enters);
    }
}

TEST_F(PhysicsTriggers, LayerMatrixAndIgnoredPairsSilenceTriggersUntilRestored) {
    struct Case {
        const char* name;
        bool ignoreLayers;
        bool ignorePair;
    };
    for (Case c : {Case{"both collide", false, false}, Case{"layers ignored", true, false},
                   Case{"pair ignored", false, true}}) {
        SCOPED_TRACE(c.name);
        events.Clear();
        GameObject* mover = MakeMover(Mover::Kinematic, 8);
        Physics::IgnoreLayerCollision(8, 0, c.ignoreLayers);
        Physics::IgnoreCollision(*mover->GetComponent<Collider>(), *volume->GetComponent<Collider>(), c.ignorePair);
        Advance(mover, 30);  // now inside the volume
        bool silenced = c.ignoreLayers || c.ignorePair;
        EXPECT_EQ(events.Count("volume.Enter:mover"), silenced ? 0 : 1);
        // Restoring inside the volume reports the overlap at the next step.
        Physics::IgnoreLayerCollision(8, 0, false);
        Physics::IgnoreCollision(*mover->GetComponent<Collider>(), *volume->GetComponent<Collider>(), false);
        Advance(mover, 1);
        EXPECT_EQ(events.Count("volume.Enter:mover"), 1);
        Advance(mover, 30);
        EXPECT_EQ(events.Count("volume.Exit:mover"), 1);
        w->DestroyImmediate(mover);
    }
}

TEST_F(PhysicsTriggers, AnObjectChangingLayerPairsByItsNewLayerFromTheNextStep) {
    // Nothing moves: only the layer decides, each step, whether the still pair touches.
    Physics::IgnoreLayerCollision(8, 0, true);
    GameObject* mover = MakeMover(Mover::Kinematic, 8);
    mover->GetComponent<Rigidbody>()->SetPosition({0, 0, 0});
    w.Step(2);
    EXPECT_EQ(events.Count("volume.Enter:mover"), 0);
    struct Step {
        int layer;
        int enters, exits;  // counts so far
    };
    for (Step s : {Step{0, 1, 0}, Step{8, 1, 1}, Step{0, 2, 1}, Step{3, 2, 1}}) {
        SCOPED_TRACE(s.layer);
        mover->SetLayer(s.layer);
        w.Step();
        EXPECT_EQ(events.Count("volume.Enter:mover"), s.enters);
        EXPECT_EQ(events.Count("volume.Exit:mover"), s.exits);
    }
    Physics::IgnoreLayerCollision(8, 0, false);
}

TEST_F(PhysicsTriggers, ACollidersOwnParentsAndChildrenNeverTouchItHoweverItIsReparented) {
    // A bare sphere resting inside the volume, re-parented (keeping its place) into and out of the volume's
    // hierarchy, directly and through a stand it hangs from: inside it no longer touches the volume.
    GameObject* mover = MakeMover(Mover::BareCollider);
    mover->transform().SetPosition({0, 0, 0});
    GameObject* stand = w->CreateObject("stand");
    w.Step();
    ASSERT_EQ(events.Count("volume.Enter:mover"), 1);
    struct Change {
        const char* name;
        Transform* child;
        Transform* parent;
        int enters, exits;  // counts so far
    };
    const Change changes[] = {
        {"the sphere under the volume", &mover->transform(), &volume->transform(), 1, 1},
        {"the sphere under the stand", &mover->transform(), &stand->transform(), 2, 1},
        {"the stand under the volume", &stand->transform(), &volume->transform(), 2, 2},
        {"the stand on its own", &stand->transform(), nullptr, 3, 2},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.child->SetParent(c.parent);
        w.Step();
        EXPECT_EQ(events.Count("volume.Enter:mover"), c.enters);
        EXPECT_EQ(events.Count("volume.Exit:mover"), c.exits);
    }
}

TEST_F(PhysicsTriggers, LeavingTheWorldInsideAVolumeReportsNothingFurther) {
    // Destroyed (end of frame or at once) or deactivated inside: no exit either way; reactivation enters again.
    struct Case {
        const char* name;
        int how;  // 0 destroy, 1 destroy immediately, 2 deactivate
    };
    for (Case c : {Case{"destroy", 0}, Case{"destroy immediately", 1}, Case{"deactivate", 2}}) {
        SCOPED_TRACE(c.name);
        events.Clear();
        GameObject* mover = MakeMover(Mover::Kinematic);
        Advance(mover, 30);
        ASSERT_EQ(events.Count("volume.Enter:mover"), 1);
        if (c.how == 0) w->Destroy(mover);
        if (c.how == 1) w->DestroyImmediate(mover);
        if (c.how == 2) mover->SetActive(false);
        w.Step(3);
        EXPECT_EQ(events.Count("volume.Exit:mover"), 0);
        EXPECT_EQ(events.Count("mover.Exit:volume"), 0);
        if (c.how == 2) {
            mover->SetActive(true);
            w.Step();
            EXPECT_EQ(events.Count("volume.Enter:mover"), 2);
            w->DestroyImmediate(mover);
        }
        EXPECT_EQ(w->System<PhysicsWorld>()->touchingPairCount(), 0);
    }
}

// Destroys whatever enters its volume at once, inside the report.
class Shredder : public Component {
public:
    void OnTriggerEnter(Collider& other) override { World::Current().DestroyImmediate(&other.gameObject()); }
};
BW_COMPONENT(Shredder, "PhysicsTestShredder") {}

TEST_F(PhysicsTriggers, AHandlerDestroyingTheOtherObjectEndsTheReportSafely) {
    volume->AddComponent<Shredder>();
    // Two movers entering in the same step: both are shredded, neither hears of the volume.
    Ref<GameObject> a = MakeMover(Mover::Kinematic);
    Ref<GameObject> b = MakeMover(Mover::Kinematic);
    b->SetName("other");
    for (int i = 0; i < 20; ++i) {
        for (GameObject* go : {a.get(), b.get()})
            if (go) go->GetComponent<Rigidbody>()->MovePosition(go->transform().position() + Vector3{5 * k_dt, 0, 0});
        w.Step();
    }
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(events.events(), (std::vector<std::string>{"volume.Enter:mover", "volume.Enter:other"}));
    EXPECT_EQ(w->System<PhysicsWorld>()->colliderCount(), 1);
}

// Destroys its own object at once when it enters a volume.
class SelfDestruct : public Component {
public:
    void OnTriggerEnter(Collider&) override { World::Current().DestroyImmediate(&gameObject()); }
};
BW_COMPONENT(SelfDestruct, "PhysicsTestSelfDestruct") {}

TEST_F(PhysicsTriggers, AHandlerDestroyingItsOwnObjectEndsTheReportSafely) {
    // A probe inside the volume destroys itself on entering: its later components go unheard.
    Ref<GameObject> probe = MakeSphere(w, "probe", {0, 0, 0}, 0.25f);
    probe->AddComponent<Rigidbody>()->isKinematic = true;
    probe->AddComponent<SelfDestruct>();
    probe->AddComponent<ContactLog>();
    w.Step(2);
    EXPECT_FALSE(probe);
    EXPECT_EQ(events.events(), std::vector<std::string>{"volume.Enter:probe"});
    EXPECT_EQ(w->System<PhysicsWorld>()->colliderCount(), 1);
}

}  // namespace

namespace {

// Destroys only itself (its object stays) on entering a trigger.
class DestroysItselfOnEnter : public Component {
public:
    void OnTriggerEnter(Collider&) override { World::Current().DestroyImmediate(this); }
};
BW_COMPONENT(DestroysItselfOnEnter, "PhysicsTestDestroysItselfOnEnter") {}

TEST_F(PhysicsTriggers, AComponentDestroyingItselfDoesNotMakeTheNextOneMissTheReport) {
    Ref<GameObject> probe = MakeSphere(w, "probe", {0, 0, 0}, 0.25f);
    probe->AddComponent<Rigidbody>()->isKinematic = true;
    probe->AddComponent<DestroysItselfOnEnter>();
    probe->AddComponent<ContactLog>();
    w.Step(2);
    ASSERT_TRUE(probe);
    EXPECT_FALSE(probe->GetComponent<DestroysItselfOnEnter>());
    EXPECT_EQ(events.Count("probe.Enter:volume"), 1) << "the component after the destroyed one still heard it";
    EXPECT_EQ(events.Count("volume.Enter:probe"), 1);
}

}  // namespace
