/*
 * Forwards static physics calls to the PhysicsWorld of the current World, which is looked up
 * afresh on each call, so no world pointer is cached here. Single-hit queries pass the caller's
 * hit straight through, while the list-returning ones fill a buffer of a first-guess size and
 * query again when the reported total exceeds what was written. The NonAlloc forms write into the
 * caller's buffer and never retry.
 */
#include "platform/physics/Physics.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {

// Throws EngineError when the world has no PhysicsWorld, so callers can use the reference without
// a null check.
PhysicsWorld& Current() {
    auto* physics = World::Current().System<PhysicsWorld>();
    if (!physics) throw EngineError("the world has no physics");
    return *physics;
}

}  // namespace

// A default-constructed hit has no collider; both accessors then give nullptr instead of
// dereferencing it.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

Vector3 Physics::gravity() { return Current().gravity(); }
void Physics::SetGravity(Vector3 g) { Current().SetGravity(g); }
bool Physics::queriesHitTriggers() { return Current().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { Current().queriesHitTriggers = hit; }

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Current().Raycast(origin, direction, maxDistance, layerMask, triggers, &hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // The null hit pointer means that only the yes-or-no answer is wanted.
    return Current().Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Current().Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers, &hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    PhysicsWorld& physics = Current();
    // Tries room for 16 hits first. If total comes back as 20, the buffer grows to 20 and the
    // second call collects them all; with 16 or fewer, one query is enough.
    std::vector<RaycastHit> hits(16);
    int total = 0;
    int n = physics.RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers, hits.data(),
                               static_cast<int>(hits.size()), &total);
    if (total > n) {
        hits.resize(total);
        n = physics.RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers, hits.data(), total,
                               &total);
    }
    // Cuts off the unused default entries: 3 hits leave 3 of the 16, and none leaves an empty
    // vector.
    hits.resize(n);
    return hits;
}

// Returns the number written and discards total, so a result equal to capacity may mean that
// farther hits were dropped.
int Physics::RaycastNonAlloc(const Ray& ray, RaycastHit* results, int capacity, float maxDistance, int layerMask,
                             QueryTriggerInteraction triggers) {
    int total = 0;
    if (!results) capacity = 0;  // no buffer: nothing can be written
    return Current().RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers, results, capacity,
                                &total);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
    return Current().SphereCast(origin, radius, direction, maxDistance, layerMask, triggers, &hit);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers) {
    return Current().SphereCast(ray.origin, radius, ray.direction, maxDistance, layerMask, triggers, &hit);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    PhysicsWorld& physics = Current();
    // Same two-pass scheme as RaycastAll, starting at 32 entries: 40 overlaps cause one resize to
    // 40 and a second query.
    std::vector<Collider*> found(32);
    int total = 0;
    int n = physics.OverlapSphere(center, radius, layerMask, triggers, found.data(), static_cast<int>(found.size()),
                                  &total);
    if (total > n) {
        found.resize(total);
        n = physics.OverlapSphere(center, radius, layerMask, triggers, found.data(), total, &total);
    }
    found.resize(n);
    return found;
}

int Physics::OverlapSphereNonAlloc(Vector3 center, float radius, Collider** results, int capacity, int layerMask,
                                   QueryTriggerInteraction triggers) {
    // A null buffer counts as one with no room, whatever capacity the caller passed.
    if (!results) capacity = 0;
    return Current().OverlapSphere(center, radius, layerMask, triggers, results, capacity);
}

bool Physics::CheckSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction triggers) {
    int total = 0;
    // With no buffer the fill count stays 0 even when something overlaps, so the answer has to
    // come from total.
    Current().OverlapSphere(center, radius, layerMask, triggers, nullptr, 0, &total);
    return total > 0;
}

// Asks the collider directly, without Current(), so the check for a world without physics is not
// made here.
Vector3 Physics::ClosestPoint(Vector3 point, const Collider& collider) { return collider.ClosestPoint(point); }

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) { Current().IgnoreCollision(a, b, ignore); }
bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) { return Current().GetIgnoreCollision(a, b); }
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { Current().IgnoreLayerCollision(a, b, ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return Current().GetIgnoreLayerCollision(a, b); }

}  // namespace engine
