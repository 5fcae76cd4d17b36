/*
 * Launches a shell and then turns it along its path, while the physics body does the flying. A
 * fire call places the shell with MoveTo, settles a velocity, solved by Ballistics when aiming at
 * a point, and passes it to Fire, which sets rotation and velocity and raises the event.
 * IgnoreCollision belongs after the fire call: Fire empties the list that OnUpdate later needs to
 * switch the collisions back on. Without a Rigidbody the transform is placed and turned, but
 * nothing here moves it.
 */
#include "towerdefense/projectiles/BallisticProjectile.h"

#include <algorithm>
#include <cmath>

#include "core/collections/Errors.h"
#include "platform/physics/Physics.h"

namespace ActionGameFramework::Projectiles {

void BallisticProjectile::OnCreate() {
    m_Rigidbody = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>());
    // Colliders that are disabled at this moment stay out of m_Colliders, so enabling one later
    // does not add it to the ignored pairs.
    for (engine::Collider* c : gameObject().GetComponentsInChildren<engine::Collider>())
        if (c->enabled()) m_Colliders.emplace_back(c);
    m_CollidersIgnoring.reserve(16);
}

void BallisticProjectile::MoveTo(engine::Vector3 startPoint) {
    if (m_Rigidbody) m_Rigidbody->SetPosition(startPoint);
    else transform().SetPosition(startPoint);
}

void BallisticProjectile::FireAtPoint(engine::Vector3 startPoint, engine::Vector3 targetPoint) {
    MoveTo(startPoint);
    const float g = std::fabs(engine::Physics::gravity().y);
    switch (fireMode) {
        case BallisticFireMode::UseLaunchAngle: {
            const engine::Vector3 v = Ballistics::CalculateBallisticFireVectorFromAngle(startPoint, targetPoint, firingAngle, g);
            // The solved speed is kept, so a later FireInDirection launches with it.
            startSpeed = v.magnitude();
            Fire(v);
            break;
        }
        case BallisticFireMode::UseLaunchSpeed: {
            const engine::Vector3 v =
                Ballistics::CalculateBallisticFireVectorFromVelocity(startPoint, targetPoint, startSpeed, arcPreference, g);
            // Solved separately because the fire vector does not carry the angle; it is NaN when
            // the target is out of reach.
            firingAngle = Ballistics::CalculateBallisticFireAngle(startPoint, targetPoint, startSpeed, arcPreference, g);
            Fire(v);
            break;
        }
        default:
            throw Core::Utilities::ArgumentError("fireMode", "Specified argument was out of the range of valid values. (Parameter 'fireMode')");
    }
}

void BallisticProjectile::FireInDirection(engine::Vector3 startPoint, engine::Vector3 fireVector) {
    MoveTo(startPoint);
    Fire(Ballistics::Normalize(fireVector) * startSpeed);
}

void BallisticProjectile::FireAtVelocity(engine::Vector3 startPoint, engine::Vector3 fireVelocity) {
    MoveTo(startPoint);
    startSpeed = fireVelocity.magnitude();
    Fire(fireVelocity);
}

void BallisticProjectile::Fire(engine::Vector3 firingVector) {
    // A zero vector, as from an out-of-reach shot, gives no direction to look along, so the
    // present rotation stays.
    const engine::Quaternion look =
        firingVector.sqrMagnitude() > 1e-12f ? engine::Quaternion::LookRotation(firingVector) : transform().rotation();
    if (m_Rigidbody) {
        m_Rigidbody->SetRotation(look);
        m_Rigidbody->SetVelocity(firingVector);
    } else {
        transform().SetRotation(look);
    }
    // Set before the event is raised, so a listener that reads isFired gets true.
    m_Fired = true;
    m_CollidersIgnoring.clear();
    fired.Raise();
}

void BallisticProjectile::IgnoreCollision(const std::vector<engine::Ref<engine::Collider>>& collidersToIgnore) {
    if (collisionIgnoreTime <= 0) return;
    // One timer serves the whole list, so a second call within the window also prolongs the pairs
    // from the first.
    m_CollisionIgnoreCount = 0;
    m_IgnoringCollsions = true;
    for (const engine::Ref<engine::Collider>& other : collidersToIgnore) {
        if (!other || std::find(m_CollidersIgnoring.begin(), m_CollidersIgnoring.end(), other) != m_CollidersIgnoring.end())
            continue;
        for (const engine::Ref<engine::Collider>& own : m_Colliders)
            if (own) engine::Physics::IgnoreCollision(*other, *own, true);
        m_CollidersIgnoring.push_back(other);
    }
}

void BallisticProjectile::OnUpdate() {
    if (!m_Fired) return;
    if (m_IgnoringCollsions) {
        m_CollisionIgnoreCount += engine::Time::deltaTime();
        // With updates of 0.1 s and the default 0.35 s, the collisions return on the fourth
        // update, at 0.4 s.
        if (m_CollisionIgnoreCount >= collisionIgnoreTime) {
            m_IgnoringCollsions = false;
            for (const engine::Ref<engine::Collider>& other : m_CollidersIgnoring)
                for (const engine::Ref<engine::Collider>& own : m_Colliders)
                    if (other && own) engine::Physics::IgnoreCollision(*other, *own, false);
            m_CollidersIgnoring.clear();
        }
    }
    if (m_Rigidbody) {
        const engine::Vector3 v = m_Rigidbody->velocity();
        if (v.sqrMagnitude() > 1e-12f) m_Rigidbody->SetRotation(engine::Quaternion::LookRotation(v));
    }
}

// Settings bind data members, while properties bind const getters and so offer no way to write the
// flags.
BW_COMPONENT(BallisticProjectile, "BallisticProjectile") {
    t.Setting("arcPreference", &BallisticProjectile::arcPreference);
    t.Setting("fireMode", &BallisticProjectile::fireMode);
    t.Setting("firingAngle", &BallisticProjectile::firingAngle);
    t.Setting("startSpeed", &BallisticProjectile::startSpeed);
    t.Setting("collisionIgnoreTime", &BallisticProjectile::collisionIgnoreTime);
    t.Property("isFired", &BallisticProjectile::isFired);
    t.Property("isIgnoringCollisions", &BallisticProjectile::isIgnoringCollisions);
}

}  // namespace ActionGameFramework::Projectiles
