#include "towerdefense/towers/Targetter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/pools/PoolManager.h"

namespace TowerDefense::Towers {

namespace {
float TargetterWrap180(float angle) {
    angle = std::fmod(angle, 360.0f);
    if (angle < -180) angle += 360;
    else if (angle > 180) angle -= 360;
    return angle;
}

// The rotation that turns by `yaw` degrees about the vertical, after tilting by `pitch` degrees about the
// horizontal (Quaternion::Euler(pitch, yaw, 0), from two half-angle sines and cosines).
engine::Quaternion TargetterYawPitch(float yaw, float pitch) {
    const float hy = yaw * engine::Mathf::Deg2Rad * 0.5f;
    const float hx = pitch * engine::Mathf::Deg2Rad * 0.5f;
    const float sy = std::sin(hy), cy = std::cos(hy), sx = std::sin(hx), cx = std::cos(hx);
    return {cy * sx, sy * cx, -sy * sx, cy * cx};
}
}  // namespace

float Targetter::effectRadius() const {
    const engine::Collider* c = attachedCollider.get();
    if (auto* sphere = dynamic_cast<const engine::SphereCollider*>(c)) return sphere->radius();
    if (auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(c)) return capsule->radius();
    return 0;
}

bool Targetter::IsTargetableValid(const Core::Health::Targetable* targetable) const {
    if (!targetable) return false;
    const Core::Health::IAlignmentProvider* targetAlignment = targetable->alignmentProvider();
    if (!targetAlignment || !alignment) return true;
    return alignment->CanHarm(targetAlignment);
}

void Targetter::ResetTargetter() {
    ForgetTargets();
    targetEntersRange.Clear();
    targetExitsRange.Clear();
    acquiredTarget.Clear();
    lostTarget.Clear();
}

void Targetter::ForgetTargets() {
    m_TargetsInRange.clear();
    m_CurrrentTargetable.Reset();
    m_IdleAnglesKnown = false;
    if (turret) turret->SetLocalRotation(engine::Quaternion::identity());
}

void Targetter::OnTriggerEnter(engine::Collider& other) {
    auto* targetable = other.GetComponent<Core::Health::Targetable>();
    if (!IsTargetableValid(targetable)) return;
    m_TargetsInRange.emplace_back(targetable);
    targetEntersRange.Raise(targetable);
}

void Targetter::OnTriggerExit(engine::Collider& other) {
    auto* targetable = other.GetComponent<Core::Health::Targetable>();
    if (!IsTargetableValid(targetable)) return;
    auto it = std::find_if(m_TargetsInRange.begin(), m_TargetsInRange.end(),
                           [targetable](const Core::Health::LifeRef<Core::Health::Targetable>& t) { return t.get() == targetable; });
    if (it != m_TargetsInRange.end()) m_TargetsInRange.erase(it);
    targetExitsRange.Raise(targetable);
    if (targetable == m_CurrrentTargetable.get()) OnTargetRemoved(targetable);
}

void Targetter::OnTargetRemoved(Core::Health::DamageableBehaviour* target) {
    if (!target) return;
    // The same health record: the same object (the record is a member of its component).
    auto sameRecord = [target](const Core::Health::LifeRef<Core::Health::Targetable>& t) { return t.object() == target; };
    const bool current = m_CurrrentTargetable.object() == target;
    if (current) {
        lostTarget.Raise();
        m_HadTarget = false;
    }
    auto it = std::find_if(m_TargetsInRange.begin(), m_TargetsInRange.end(), sameRecord);
    if (it != m_TargetsInRange.end()) m_TargetsInRange.erase(it);
    if (current) ForgetCurrentTarget();
}

void Targetter::ForgetCurrentTarget() {
    m_CurrrentTargetable.Reset();
    m_XRotationCorrectionTime = 0;
}

void Targetter::DropRemovedTargets() {
    if (m_CurrrentTargetable.ended()) {
        lostTarget.Raise();
        m_HadTarget = false;
        ForgetCurrentTarget();
    }
    // Only the ended lives: a pooled target taken again and back in range has an entry of its own.
    std::erase_if(m_TargetsInRange, [](const Core::Health::LifeRef<Core::Health::Targetable>& t) { return t.ended(); });
}

// Room for a crowd in range and for the affectors that listen, made with the copy (a pooled attacker's or a
// stocked tower level's, before play), so enemies walking in and the affectors subscribing allocate nothing.
namespace {
constexpr std::size_t k_TargetterCrowdReserved = 32;
}

Targetter::Targetter() {
    constexpr std::size_t k_listenersReserved = 2;
    m_TargetsInRange.reserve(k_TargetterCrowdReserved);
    targetEntersRange.Reserve(k_listenersReserved);
    targetExitsRange.Reserve(k_listenersReserved);
    acquiredTarget.Reserve(k_listenersReserved);
    lostTarget.Reserve(k_listenersReserved);
}

void Targetter::OnCreate() { ReserveStorage(); }

void Targetter::ReserveStorage() {
    // However many of them walk into range at once.
    if (auto* pools = Core::Utilities::PoolManager::instance())
        m_TargetsInRange.reserve(std::max(k_TargetterCrowdReserved,
                                          static_cast<std::size_t>(pools->CopiesCarrying<Core::Health::Targetable>())));
}

void Targetter::OnStart() {
    m_SearchTimer = searchRate;
    m_WaitTimer = idleWaitTime;
}

void Targetter::OnEnable() { m_IdleAnglesKnown = false; }

void Targetter::OnUpdate() {
    DropRemovedTargets();
    m_SearchTimer -= engine::Time::deltaTime();
    if (m_SearchTimer <= 0 && !m_CurrrentTargetable && !m_TargetsInRange.empty()) {
        m_CurrrentTargetable = Core::Health::LifeRef<Core::Health::Targetable>(GetNearestTargetable());
        if (m_CurrrentTargetable) {
            acquiredTarget.Raise(m_CurrrentTargetable.get());
            m_SearchTimer = searchRate;
        }
    }
    AimTurret();
    m_HadTarget = static_cast<bool>(m_CurrrentTargetable);
}

Core::Health::Targetable* Targetter::GetNearestTargetable() {
    Core::Health::Targetable* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    const engine::Vector3 here = transform().position();
    for (int i = static_cast<int>(m_TargetsInRange.size()) - 1; i >= 0; --i) {
        Core::Health::Targetable* t = m_TargetsInRange[static_cast<std::size_t>(i)].get();
        if (!t || t->isDead()) {
            m_TargetsInRange.erase(m_TargetsInRange.begin() + i);
            continue;
        }
        const float distance = engine::Vector3::Distance(here, t->position());
        if (distance < best) {
            best = distance;
            nearest = t;
        }
    }
    return nearest;
}

void Targetter::AimTurret() {
    if (!turret) return;
    const float dt = engine::Time::deltaTime();
    if (m_CurrrentTargetable) {
        m_WaitTimer = idleWaitTime;
        m_IdleAnglesKnown = false;
        const engine::Vector3 from = turret->position();
        engine::Vector3 aim = m_CurrrentTargetable->position();
        if (onlyYTurretRotation) aim.y = from.y;
        const engine::Vector3 direction = aim - from;
        if (direction.sqrMagnitude() < 1e-8f) return;
        // Heading and tilt straight from the direction (a turret never rolls): no look rotation taken apart into
        // angles and built again.
        const float yaw = std::atan2(direction.x, direction.z) * engine::Mathf::Rad2Deg;
        const float pitch = std::atan2(-direction.y, std::sqrt(direction.x * direction.x + direction.z * direction.z)) *
                            engine::Mathf::Rad2Deg;
        const float x = std::clamp(pitch, turretXRotationRange.x, turretXRotationRange.y);
        turret->SetRotation(TargetterYawPitch(yaw, x));
        return;
    }
    if (m_WaitTimer > 0) {
        m_WaitTimer -= dt;
        if (m_WaitTimer <= 0) m_CurrentRotationSpeed = idleRotationSpeed * (2 * engine::Random::value() - 1);
        return;
    }
    // Idle: turning about the vertical while the tilt eases back to level. The angles are read from the turret
    // once, when it starts to idle, and kept from frame to frame after that.
    if (!m_IdleAnglesKnown) {
        m_IdleAngles = turret->eulerAngles();
        m_IdleAnglesKnown = true;
    }
    const float x = TargetterWrap180(m_IdleAngles.x);
    const float p = engine::Mathf::Clamp01(m_XRotationCorrectionTime);
    const float newX = x + (0 - x) * p;
    m_XRotationCorrectionTime = engine::Mathf::Clamp01((m_XRotationCorrectionTime + dt) / idleCorrectionTime);
    const float newY = engine::Mathf::Repeat(m_IdleAngles.y + m_CurrentRotationSpeed * dt, 360.0f);
    m_IdleAngles = {newX, newY, m_IdleAngles.z};
    turret->SetEulerAngles(m_IdleAngles);
}

BW_COMPONENT(Targetter, "Targetter") {
    t.Setting("turret", &Targetter::turret);
    t.Setting("turretXRotationRange", &Targetter::turretXRotationRange);
    t.Setting("onlyYTurretRotation", &Targetter::onlyYTurretRotation);
    t.Setting("searchRate", &Targetter::searchRate);
    t.Setting("idleRotationSpeed", &Targetter::idleRotationSpeed);
    t.Setting("idleCorrectionTime", &Targetter::idleCorrectionTime);
    t.Setting("idleWaitTime", &Targetter::idleWaitTime);
    t.Setting("attachedCollider", &Targetter::attachedCollider);
    t.Property("targetsInRange", &Targetter::targetsInRange);
    t.Property("hasTarget", &Targetter::hasTarget);
}

}  // namespace TowerDefense::Towers
