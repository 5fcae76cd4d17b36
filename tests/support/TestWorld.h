#pragma once
// Test fixture: a World stepped at a fixed delta, built in code or from a scene file, and an event recorder.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace testing_support {

class TestWorld {
public:
    explicit TestWorld(float dt = 1.0f / 60.0f, engine::WorldOptions options = {});

    engine::World& world() { return m_world; }
    engine::World* operator->() { return &m_world; }

    // Steps `frames` frames of the fixed delta.
    void Step(int frames = 1);
    // Steps until `seconds` of unscaled time have passed.
    void StepSeconds(float seconds);

    engine::GameObject* Create(const std::string& name = "GameObject", engine::Transform* parent = nullptr) {
        return m_world.CreateObject(name, parent);
    }
    // Loads a scene from JSON text (as a file would be) and makes it live now.
    void Load(const std::string& jsonText, const std::string& name = "Test") { m_world.LoadSceneFromText(name, jsonText); }
    // Loads tests/fixtures/NAME (a path relative to the fixtures folder).
    void LoadFixture(const std::string& relativePath);
    engine::GameObject* Find(const std::string& id) const { return m_world.FindById(id); }
    template <typename T>
    T* Find(const std::string& id) const {
        engine::GameObject* go = Find(id);
        return go ? go->GetComponent<T>() : nullptr;
    }

    float dt() const { return m_dt; }

private:
    float m_dt;
    engine::World m_world;
};

// Records labelled events in order, for asserting order and counts.
class EventRecorder {
public:
    void Record(std::string label) { m_events.push_back(std::move(label)); }
    const std::vector<std::string>& events() const { return m_events; }
    int Count(const std::string& label) const;
    void Clear() { m_events.clear(); }

private:
    std::vector<std::string> m_events;
};

std::string FixturePath(const std::string& relativePath);

// The names of the game's shipped scenes (data/scenes/*.json), sorted.
std::vector<std::string> ShippedSceneNames();

}  // namespace testing_support
