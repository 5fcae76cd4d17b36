/*
 * Lays out the tunnel segments in one pass at the start and then, while the game is Playing,
 * swings posX back and forth between two limits. CreateRoad moves posBegin forward as it builds,
 * so the cursor ends where the segment after the last one would go. The direction of the swing
 * lives in flagX, which each step method flips once posX has passed its limit.
 */
#include "runner/RoadManager.h"

#include <string>

#include "runner/GameManager.h"
#include "runner/PlaneController.h"

namespace Skylane {

namespace {
constexpr int k_EmptySegments = 6;      // the first segments stay free of coins and enemies
constexpr float k_SegmentLength = 10;   // spacing while building
constexpr float k_OffsetStepSeconds = 0.03f;
}  // namespace

void RoadManager::OnCreate() {
    if (!TakeInstance()) engine::World::Current().DestroyImmediate(&gameObject());
}

void RoadManager::OnStart() {
    // Replaces whatever the posBegin setting held, so the layout does not depend on the scene's
    // value.
    posBegin = engine::Vector3{0, 0, -5};
    CreateRoad();
}

void RoadManager::CreateRoad() {
    if (!partOfRoad) throw engine::EngineError("[RUNNER] RoadManager has no segment template (partOfRoad)");
    posX = static_cast<float>(engine::Random::Range(-20, 20));
    posY = 5;
    engine::World& world = engine::World::Current();
    for (int k = 0; k < lenghtRoad; ++k) {
        engine::GameObject* segment = world.Instantiate(*partOfRoad, posBegin, engine::Quaternion::identity(), &transform());
        segment->SetName("partOfRoad_" + std::to_string(k));
        // k counts from 0, so the first filled segment is k = 6, at z = -5 + 6 * 10 = 55.
        if (k >= k_EmptySegments) {
            // The child count is checked before GetChild(0), so a template without children ends
            // in the error below that names the cause.
            auto* plane = segment->transform().childCount() > 0
                              ? segment->transform().GetChild(0).gameObject().GetComponent<PlaneController>()
                              : nullptr;
            if (!plane) throw engine::EngineError("[RUNNER] the segment template has no PlaneController on child 0");
            plane->Fill(1.01f);
        }
        // With lenghtRoad = 10 the cursor ends at z = -5 + 10 * 10 = 95.
        posBegin.z += k_SegmentLength;
    }
}

void RoadManager::OnUpdate() {
    if (!GameManager::IsPlaying()) return;
    const float now = engine::Time::time();
    // Limits how often a step runs, while the step itself is one frame's deltaTime. At 50 frames
    // per second (0.02 s) every second frame steps by 0.02, about 0.5 units per second.
    if (now - timeLast < k_OffsetStepSeconds) return;
    timeLast = now;
    // Both tests read flagX afresh: when the left step passes -20 and sets the flag, the right
    // step runs in the same frame and takes the same amount back.
    if (!flagX) MovePosXLeft();
    if (flagX) MovePosXRight();
}

void RoadManager::MovePosXLeft() {
    posX -= engine::Time::deltaTime();
    if (posX < -20) flagX = true;
}

void RoadManager::MovePosXRight() {
    posX += engine::Time::deltaTime();
    if (posX > 20) flagX = false;
}

void RoadManager::MovePosYTop() {
    posY += engine::Time::deltaTime();
    if (posY > 3) flagY = true;
}

void RoadManager::MovePosYDow() {
    posY -= engine::Time::deltaTime();
    if (posY < -4) flagY = false;
}

BW_COMPONENT(RoadManager, "RoadManager") {
    t.Setting("partOfRoad", &RoadManager::partOfRoad);
    t.Setting("lenghtRoad", &RoadManager::lenghtRoad);
    t.Setting("tunnelWidth", &RoadManager::tunnelWidth);
    t.Setting("tunnelHeight", &RoadManager::tunnelHeight);
    t.Setting("posX", &RoadManager::posX);
    t.Setting("posY", &RoadManager::posY);
    t.Setting("posBegin", &RoadManager::posBegin);
    t.Setting("flagX", &RoadManager::flagX);
    t.Setting("flagY", &RoadManager::flagY);
    t.Setting("timeLast", &RoadManager::timeLast);
    t.Method("CreateRoad", &RoadManager::CreateRoad);
    t.Method("MovePosXLeft", &RoadManager::MovePosXLeft);
    t.Method("MovePosXRight", &RoadManager::MovePosXRight);
    t.Method("MovePosYTop", &RoadManager::MovePosYTop);
    t.Method("MovePosYDow", &RoadManager::MovePosYDow);
}

}  // namespace Skylane
