#pragma once
// The world's physics system: owns the Bullet world, keeps bodies and transforms in sync, steps the simulation
// and reports trigger and collision contacts.
//
// Each fixed step (after every OnFixedUpdate):
//  1. sync in: a collider or body whose transform (or shape setting, layer, rigid-body setting) changed since the
//     last sync is updated in Bullet; a collider without a Rigidbody that moves becomes kinematic for good.
//     Transforms and colliders say when they change, so colliders that did not cost nothing;
//  2. Bullet steps once by the fixed delta;
//  3. sync out: each dynamic body writes its position and rotation to its transform;
//  4. reports: the touching collider pairs are compared with those of the previous step. New pairs report
//     OnTriggerEnter (a pair with a trigger) or OnCollisionEnter (two solid colliders); vanished trigger pairs
//     report OnTriggerExit. Pairs are reported in a fixed order (by the order their colliders were enabled),
//     first to every enabled component of the first collider's object, then of the second's.
// A collider that leaves the world (disabled, deactivated, destroyed) drops its pairs without any report, even
// mid-delivery: no exit is ever sent for it and later reports naming it are skipped. A disabled one is only
// switched off inside (so pooled objects come and go without allocating), which changes none of this. Pairs of two static
// colliders are never reported. Callbacks may create, move, disable and destroy objects freely.
#include <memory>

#include "platform/engine/World.h"
#include "platform/math/Geometry.h"

class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class Rigidbody;

struct RaycastHit;
enum class QueryTriggerInteraction;

class PhysicsWorld : public WorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    void FixedStep(float dt) override;

    Vector3 gravity() const;
    void SetGravity(Vector3 g);
    bool queriesHitTriggers = true;

    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction q,
                 RaycastHit* hit);
    // Hits sorted nearest first; at most `capacity`; returns the count. `out` may be a vector's storage.
    int RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction q,
                   RaycastHit* out, int capacity, int* totalHits = nullptr);
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, int layerMask,
                    QueryTriggerInteraction q, RaycastHit* hit);
    // Fills at most `capacity` colliders; returns the count filled; `total` (if given) gets the count found.
    int OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction q, Collider** out,
                      int capacity, int* total = nullptr);

    // Engine plumbing for Collider and Rigidbody: Add* on enable (also bringing back a switched-off one),
    // Disable* on disable (switched off: kept in Bullet without pairs, so a pooled object comes back cheaply),
    // Remove* on destroy.
    void AddCollider(Collider& c);
    void DisableCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& rb);
    void DisableBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    // A collider's setting (trigger, shape, its object's layer) changed: looked at again at the next step.
    void ColliderEdited(Collider& c);
    // Moves the body to its transform's placement now (a teleport).
    void TeleportBody(Rigidbody& rb);
    // Turns the body to its transform's rotation now; its position and broadphase box stay as they are (the
    // step brings the box up to date before it looks for contacts). A transform moved as well teleports.
    void TurnBody(Rigidbody& rb);

    // Counts for tests and benchmarks.
    int colliderCount() const;
    int touchingPairCount() const;
    // The Bullet world inside, for benchmarks that count what it holds and does (read only).
    const btDiscreteDynamicsWorld& bulletWorld() const;

    struct Impl;

private:
    std::unique_ptr<Impl> m;
};

}  // namespace engine
