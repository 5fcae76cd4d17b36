#pragma once
// What a change of health carried (HealthChangeInfo) and where a hit landed (HitInfo).
#include <cmath>

#include "platform/math/Geometry.h"

namespace Core::Health {

class Damageable;
class IAlignmentProvider;

struct HealthChangeInfo {
    Damageable* damageable = nullptr;  // valid while the event is raised
    float oldHealth = 0;
    float newHealth = 0;
    const IAlignmentProvider* damageAlignment = nullptr;  // null: the source has no alignment

    float healthDifference() const { return newHealth - oldHealth; }
    float absHealthDifference() const { return std::fabs(healthDifference()); }
};

struct HitInfo {
    HealthChangeInfo m_HealthChangeInfo;
    engine::Vector3 m_DamagePoint;

    HitInfo() = default;
    HitInfo(const HealthChangeInfo& info, engine::Vector3 damagePoint) : m_HealthChangeInfo(info), m_DamagePoint(damagePoint) {}
    const HealthChangeInfo& healthChangeInfo() const { return m_HealthChangeInfo; }
    engine::Vector3 damagePoint() const { return m_DamagePoint; }
};

}  // namespace Core::Health
