#include "app/autoplay/RunnerPilot.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Screen.h"
#include "runner/GameManager.h"
#include "runner/InputManager.h"
#include "runner/ObstacleContrller.h"
#include "runner/PlayerController.h"
#include "runner/RoadManager.h"
#include "runner/RunnerTags.h"

namespace app {

namespace {

using engine::Vector2;
using engine::Vector3;

// The dragon's collider half-size across and up, allowing for its roll, plus a safety margin.
constexpr float k_HalfWidth = 0.32f, k_HalfHeight = 0.36f, k_Margin = 0.1f;
constexpr float k_HalfLength = 0.45f;
constexpr float k_Lookahead = 26.0f;  // units ahead the pilot looks for enemies and coins
constexpr float k_GroupDepth = 3.0f;  // enemies this close behind the nearest one are dodged together
constexpr float k_SettleFrames = 4;   // frames in which the dragon should reach its target
constexpr int k_MaxBlocks = 16;

struct Span {
    float from, to;
};

struct Danger {
    float zMin, zMax;
    Span x, y;
};

// The region an enemy may occupy while the dragon passes it: its box, or for a spinning one the circle its
// box sweeps.
Danger DangerOf(const engine::GameObject& enemy, const engine::Collider& collider) {
    const engine::Bounds b = collider.bounds();
    const Vector3 c = b.center, e = b.extents;
    Danger d{c.z - e.z, c.z + e.z, {c.x - e.x, c.x + e.x}, {c.y - e.y, c.y + e.y}};
    const auto* spin = enemy.GetComponent<Skylane::ObstacleContrller>();
    if (spin && spin->isRotate) {
        Vector3 half = e;
        if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider)) {
            const Vector3 s = enemy.transform().lossyScale();
            half = Vector3{box->size().x * s.x, box->size().y * s.y, box->size().z * s.z} * 0.5f;
        }
        const float r = std::sqrt(half.x * half.x + half.y * half.y);
        d.x = {c.x - r, c.x + r};
        d.y = {c.y - r, c.y + r};
    }
    return d;
}

// The point of [lo, hi] outside every blocked span that is nearest to `want` (`fallback` when none is free).
float NearestFree(float want, float lo, float hi, const std::array<Span, k_MaxBlocks>& blocks, int count,
                  float fallback) {
    std::array<float, 2 * k_MaxBlocks + 3> candidates{};
    int n = 0;
    candidates[n++] = std::clamp(want, lo, hi);
    candidates[n++] = lo;
    candidates[n++] = hi;
    for (int i = 0; i < count; ++i) {
        candidates[n++] = blocks[i].from - 0.01f;
        candidates[n++] = blocks[i].to + 0.01f;
    }
    float best = fallback, bestDistance = INFINITY;
    for (int i = 0; i < n; ++i) {
        const float x = candidates[i];
        if (x < lo || x > hi) continue;
        bool blocked = false;
        for (int k = 0; k < count && !blocked; ++k) blocked = x > blocks[k].from && x < blocks[k].to;
        if (!blocked && std::fabs(x - want) < bestDistance) {
            best = x;
            bestDistance = std::fabs(x - want);
        }
    }
    return best;
}

}  // namespace

float RunnerPilot::ChooseTarget(const Skylane::PlayerController& dragon) {
    const Vector3 p = dragon.transform().position();
    const float limit = dragon.sizeXRoad / 2 - dragon.sizeX / 2 - 0.02f;
    Skylane::RoadManager* road = Skylane::RoadManager::Instance();
    if (!road) return p.x;

    // The nearest enemies not yet passed, and the nearest coin ahead of them.
    std::array<Danger, k_MaxBlocks> dangers{};
    int dangerCount = 0;
    float nearest = INFINITY;
    bool coinAhead = false;
    float coinX = 0, coinZ = INFINITY;
    for (engine::Transform* segment : road->transform().children()) {
        if (segment->childCount() == 0) continue;
        for (engine::Transform* item : segment->GetChild(0).children()) {
            engine::GameObject& thing = item->gameObject();
            if (!thing.activeInHierarchy()) continue;
            const Vector3 at = item->position();
            if (thing.CompareTag(Skylane::Tags::Gold)) {
                if (at.z > p.z + k_HalfLength && at.z < p.z + k_Lookahead && at.z < coinZ) {
                    coinAhead = true;
                    coinX = at.x;
                    coinZ = at.z;
                }
                continue;
            }
            if (!thing.CompareTag(Skylane::Tags::Enemy)) continue;
            const auto* collider = thing.GetComponent<engine::Collider>();
            if (!collider || collider->isTrigger()) continue;
            Danger d = DangerOf(thing, *collider);
            if (d.zMax + k_HalfLength < p.z || d.zMin - k_HalfLength > p.z + k_Lookahead) continue;
            if (dangerCount < k_MaxBlocks) dangers[static_cast<std::size_t>(dangerCount++)] = d;
            nearest = std::min(nearest, d.zMin);
        }
    }
    std::array<Span, k_MaxBlocks> blocks{};
    int blockCount = 0;
    for (int i = 0; i < dangerCount; ++i) {
        const Danger& d = dangers[static_cast<std::size_t>(i)];
        if (d.zMin > nearest + k_GroupDepth) continue;
        if (p.y < d.y.from - k_HalfHeight - k_Margin || p.y > d.y.to + k_HalfHeight + k_Margin) continue;
        blocks[static_cast<std::size_t>(blockCount++)] = {d.x.from - k_HalfWidth - k_Margin, d.x.to + k_HalfWidth + k_Margin};
    }
    // A coin before the next enemy (or beside its free side) is worth the detour.
    const float want = coinAhead && coinZ < nearest + k_GroupDepth ? coinX : p.x;
    return NearestFree(want, -limit, limit, blocks, blockCount, p.x);
}

void RunnerPilot::Drag(float dx) {
    const float w = static_cast<float>(engine::Screen::width());
    const float margin = w * 0.08f;
    const float next = m_Position.x + dx;
    // A finger near the screen's edge is lifted and put down again in the middle, as a player would.
    if (next < margin || next > w - margin || (std::fabs(dx) < 0.5f && std::fabs(m_Position.x - w / 2) > w * 0.25f)) {
        Release();
        return;
    }
    if (dx == 0) return;
    m_Position.x = next;
    engine::Input::FeedTouchMove(m_Finger, m_Position);
}

void RunnerPilot::Release() {
    if (m_Finger < 0) return;
    engine::Input::FeedTouchUp(m_Finger, m_Position);
    m_Finger = -1;
}

void RunnerPilot::Act() {
    Skylane::GameManager* gm = Skylane::GameManager::Instance();
    Skylane::PlayerController* dragon = Skylane::PlayerController::Instance();
    Skylane::InputManager* input = Skylane::InputManager::Instance();
    if (!gm || !dragon || !input || dragon->crashed()) {
        Release();
        return;
    }
    if (m_Finger < 0) {
        // Down in the lower middle of the screen, away from the buttons.
        m_Finger = engine::Input::FreeFingerId();
        m_Position = Vector2{static_cast<float>(engine::Screen::width()) * 0.5f,
                             static_cast<float>(engine::Screen::height()) * 0.25f};
        engine::Input::FeedTouchDown(m_Finger, m_Position);
        return;
    }
    if (gm->GetGameState() != Skylane::GameState::Playing) {
        // The first drag starts the flight: a small wiggle that leaves the dragon where it is.
        Drag(++m_StartFrames % 2 ? 6.0f : -6.0f);
        return;
    }
    m_TargetX = ChooseTarget(*dragon);
    const float x = dragon->transform().position().x;
    const float dt = engine::World::Current().time().deltaTime;
    const float speed = std::max(dragon->speed, 0.1f);
    float steer = 0;
    if (std::fabs(m_TargetX - x) > 0.005f && dt > 0)
        steer = std::clamp((m_TargetX - x) / (k_SettleFrames * dt * speed), -1.0f, 1.0f);
    Drag(steer * input->sensitivityX);
}

}  // namespace app
