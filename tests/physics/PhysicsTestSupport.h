/*
 * Builds collider objects in a test world and turns their contact callbacks into short text lines
 * that tests can count or compare in order. ContactLog components write through one static
 * recorder, which the fixture points at its own list in SetUp and detaches in TearDown. A test
 * without the fixture has to set that recorder itself, or nothing is written down.
 */
#pragma once
// Small builders, a contact recorder and a trigger-volume fixture shared by the physics tests.
#include <gtest/gtest.h>

#include <string>

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

namespace physics_test {

// One fixed step per frame.
constexpr float k_dt = 0.02f;

// Records "<object>.<Hook>:<other object>" for every report its object receives.
class ContactLog : public engine::Component {
public:
    // Shared by all logs, so reports from different objects land in one list in the order they
    // happen. It is not owned here, and null turns recording off.
    static testing_support::EventRecorder* s_recorder;
    // Copy of the latest hit on any ContactLog, kept even with no recorder set. The fixture
    // doesn't reset it, so read it only after a hit in the same test.
    static engine::Collision s_lastCollision;

    void OnTriggerEnter(engine::Collider& other) override { Note("Enter", other); }
    void OnTriggerExit(engine::Collider& other) override { Note("Exit", other); }
    void OnCollisionEnter(engine::Collision& c) override {
        s_lastCollision = c;
        Note("Hit", *c.collider);
    }

private:
    // A thing entering the fixture's volume gives "volume.Enter:thing" from the volume's log, and
    // "thing.Enter:volume" if the thing carries a log too.
    void Note(const char* hook, engine::Collider& other) {
        if (s_recorder) s_recorder->Record(gameObject().name() + "." + hook + ":" + other.gameObject().name());
    }
};

// size is the full edge length, so {2, 2, 2} reaches 1 m from the centre. No Rigidbody is added;
// callers that need a body add one to the returned object.
inline engine::GameObject* MakeBox(testing_support::TestWorld& w, const std::string& name, engine::Vector3 pos,
                                   engine::Vector3 size, bool trigger = false, int layer = 0) {
    engine::GameObject* go = w.Create(name);
    go->SetLayer(layer);
    go->transform().SetPosition(pos);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return go;
}

inline engine::GameObject* MakeSphere(testing_support::TestWorld& w, const std::string& name, engine::Vector3 pos,
                                      float radius, bool trigger = false, int layer = 0) {
    engine::GameObject* go = w.Create(name);
    go->SetLayer(layer);
    // Placed before the collider is added, so the collider never exists at the default position.
    go->transform().SetPosition(pos);
    auto* sphere = go->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(radius);
    sphere->SetIsTrigger(trigger);
    return go;
}

// A world with a 2 m trigger box "volume" at the origin whose ContactLog records into `events`.
struct TriggerVolumeTest : ::testing::Test {
    testing_support::TestWorld w{k_dt};
    testing_support::EventRecorder events;
    engine::GameObject* volume = nullptr;

    // A derived fixture with its own SetUp must call this one, or volume stays null and nothing is
    // recorded.
    void SetUp() override {
        ContactLog::s_recorder = &events;
        volume = MakeBox(w, "volume", {0, 0, 0}, {2, 2, 2}, true);
        volume->AddComponent<ContactLog>();
    }
    // events is declared after w and so is destroyed first; clearing the pointer here keeps a late
    // callback from writing into a dead recorder.
    void TearDown() override { ContactLog::s_recorder = nullptr; }
};

}  // namespace physics_test
