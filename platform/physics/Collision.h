#pragma once
// What OnCollisionEnter receives: the other collider, the contact points and the relative velocity.
//
// Pointers are valid for the duration of the callback only; keep a Ref<> to hold on to anything.
#include <array>

#include "platform/math/Geometry.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;           // world space, midway between the two surfaces
    Vector3 normal;          // from the other collider towards this one
    float separation = 0;    // negative when penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    static constexpr int k_maxContacts = 4;

    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other collider's rigid body, if any
    GameObject* gameObject = nullptr;  // the other collider's object
    Transform* transform = nullptr;    // the other collider's transform
    Vector3 relativeVelocity;          // this object's velocity minus the other's at the first contact
    std::array<ContactPoint, k_maxContacts> contacts{};
    int contactCount = 0;

    // Throws EngineError for an index outside 0..contactCount-1.
    const ContactPoint& GetContact(int index) const;
};

}  // namespace engine
