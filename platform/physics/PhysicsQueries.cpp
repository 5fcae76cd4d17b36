// The physics world's queries: ray casts, sphere casts and sphere overlaps with layer masks and triggers.
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

// The layer is read from the collider itself, not from the stored e.layer. The mask is made
// unsigned before the shift, so -1 lets every layer through.
bool PhysicsWorld::Impl::Passes(const ColliderEntry& e, int mask, bool triggers) {
    return e.collider && !e.off && ((static_cast<std::uint32_t>(mask) >> LayerOf(*e.collider)) & 1u) &&
           (triggers || !e.trigger);
}

// The closest point of a shape to a point inside it is that point itself. The limit of 1e-10 is a
// squared length, so points within 1e-5 of the surface count as inside too.
bool PhysicsWorld::Impl::Contains(ColliderEntry& e, Vector3 p) {
    btTransform pose = BulletPose(e);
    Vector3 c = FromBt(pose.getOrigin());
    return (ShapeClosestPoint(e.shape, c, FromBt(pose.getRotation()), p) - p).sqrMagnitude() < 1e-10f;
}

// Measured to the surface, and about 0 for a point inside.
float PhysicsWorld::Impl::DistanceTo(ColliderEntry& e, Vector3 p) {
    btTransform pose = BulletPose(e);
    Vector3 c = FromBt(pose.getOrigin());
    return (ShapeClosestPoint(e.shape, c, FromBt(pose.getRotation()), p) - p).magnitude();
}

// A first, coarse test on the broadphase proxy. A body passes whatever the mask says, since its
// children may lie on different layers; addSingleResult applies Passes to the child that was hit.
bool PhysicsWorld::Impl::MayHit(const btBroadphaseProxy* proxy, int mask, bool triggers) const {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex2() == k_kindBody) {
        const BodyEntry& b = bodies[o->getUserIndex()];
        return !b.off && !b.children.empty();  // its colliders are tested one by one on a hit
    }
    return Passes(colliders[o->getUserIndex()], mask, triggers);
}

// Keeps the nearest hits in rising order of distance. With capacity 3 and distances 1, 4, 6, a hit
// at 2 pushes out 6, moves 4 up and leaves 1, 2, 4. When the list is full, a hit no nearer than
// the last one is dropped.
void PhysicsWorld::Impl::InsertHit(RaycastHit* out, int capacity, int& count, const RaycastHit& hit) {
    if (capacity <= 0) return;
    if (count == capacity && out[count - 1].distance <= hit.distance) return;
    int i = count < capacity ? count++ : count - 1;
    while (i > 0 && out[i - 1].distance > hit.distance) {
        out[i] = out[i - 1];
        --i;
    }
    out[i] = hit;
}

// Serves both kinds of ray query. Bullet skips whatever lies beyond m_closestHitFraction, so
// lowering it gives the closest hit, and leaving it alone while all is set lets every hit come in.
struct PhysicsWorld::Impl::RayCallback : btCollisionWorld::RayResultCallback {
    Impl& impl;
    int mask;
    bool triggers;
    btVector3 from, to;
    float length;
    bool all;
    RaycastHit* out;
    int capacity;
    int count = 0;
    int total = 0;

    RayCallback(Impl& i, int m, bool t, btVector3 f, btVector3 e, float len, bool a, RaycastHit* o, int cap)
        : impl(i), mask(m), triggers(t), from(f), to(e), length(len), all(a), out(o), capacity(cap) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return impl.MayHit(proxy, mask, triggers); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderEntry* e = impl.Resolve(r.m_collisionObject, index);
        // Returning the fraction unchanged rejects the hit without shortening the ray, so shapes
        // behind it can still be found.
        if (!e || !Passes(*e, mask, triggers)) return m_closestHitFraction;
        Vector3 origin = FromBt(from);
        // A ray that starts inside a shape does not hit it.
        if (r.m_hitFraction <= 1e-6f && impl.Contains(*e, origin)) return m_closestHitFraction;
        RaycastHit hit;
        hit.collider = e->collider;
        hit.distance = r.m_hitFraction * length;
        hit.point = FromBt(from.lerp(to, r.m_hitFraction));
        // Despite its name, the normal may already be in world space; the flag tells whether it
        // still has to be turned.
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hit.normal = FromBt(n.safeNormalize());
        if (all) {
            // total also counts the hits that InsertHit drops, so the caller can see that its
            // array was too small.
            ++total;
            InsertHit(out, capacity, count, hit);
            return m_closestHitFraction;
        }
        // The fraction starts at 1, so a hit at the very end of the ray is not below it; count ==
        // 0 lets that first one in.
        if (r.m_hitFraction < m_closestHitFraction || count == 0) {
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            out[0] = hit;
            count = total = 1;
        }
        return m_closestHitFraction;
    }
};

// Keeps only the first thing the moving sphere meets. Its distance is how far the centre travels,
// not how far away the touched point is.
struct PhysicsWorld::Impl::SweepCallback : btCollisionWorld::ConvexResultCallback {
    Impl& impl;
    int mask;
    bool triggers;
    Vector3 origin;
    float radius;
    float length;
    RaycastHit* out;
    bool hitAny = false;

    SweepCallback(Impl& i, int m, bool t, Vector3 o, float r, float len, RaycastHit* h)
        : impl(i), mask(m), triggers(t), origin(o), radius(r), length(len), out(h) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return impl.MayHit(proxy, mask, triggers); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderEntry* e = impl.Resolve(r.m_hitCollisionObject, index);
        if (!e || !Passes(*e, mask, triggers)) return m_closestHitFraction;
        // Shapes the sphere overlaps where it starts are not hit.
        if (r.m_hitFraction <= 1e-6f && impl.DistanceTo(*e, origin) < radius) return m_closestHitFraction;
        // The first hit is taken at any fraction, later ones only if they come strictly earlier on
        // the path.
        if (hitAny && r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        hitAny = true;
        m_closestHitFraction = r.m_hitFraction;
        out->collider = e->collider;
        out->distance = r.m_hitFraction * length;
        out->point = FromBt(r.m_hitPointLocal);
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        out->normal = FromBt(n.safeNormalize());
        return m_closestHitFraction;
    }
};

// Receives the tree leaves whose boxes meet the query volume and tests the exact shapes. Followers
// have objects of their own, so expanding a body into its children does not report a collider
// twice.
struct PhysicsWorld::Impl::OverlapCollector : btDbvt::ICollide {
    Impl& impl;
    Vector3 center;
    float radius;
    int mask;
    bool triggers;
    Collider** out;
    int capacity;
    int count = 0;
    int total = 0;

    OverlapCollector(Impl& i, Vector3 c, float r, int m, bool t, Collider** o, int cap)
        : impl(i), center(c), radius(r), mask(m), triggers(t), out(o), capacity(cap) {}

    void Test(ColliderEntry& e) {
        if (!Passes(e, mask, triggers) || impl.DistanceTo(e, center) > radius) return;
        // Matches beyond the capacity are still counted, just not stored.
        ++total;
        if (count < capacity) out[count++] = e.collider;
    }

    void Process(const btDbvtNode* leaf) override {
        auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex2() == k_kindCollider) {
            Test(impl.colliders[o->getUserIndex()]);
        } else {
            for (int slot : impl.bodies[o->getUserIndex()].children) Test(impl.colliders[slot]);
        }
    }
};

static bool PhysicsQueriesHitTriggers(const PhysicsWorld& w, QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && w.queriesHitTriggers);
}

// Passing no total selects the closest-hit search, and the local hit stands in when the caller
// wants only a yes or no.
bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                           QueryTriggerInteraction q, RaycastHit* hit) {
    RaycastHit local;
    return RaycastAll(origin, direction, maxDistance, layerMask, q, hit ? hit : &local, 1, nullptr) > 0;
}

// Returns how many hits were written to out. Whether totalHits is given also chooses the search:
// without it at most one hit comes back, whatever the capacity.
int PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                             QueryTriggerInteraction q, RaycastHit* out, int capacity, int* totalHits) {
    if (totalHits) *totalHits = 0;
    float len = direction.magnitude();
    // Written as !(maxDistance > 0) so that NaN is refused along with zero and negative values.
    if (len <= 0 || !(maxDistance > 0) || capacity <= 0) return 0;
    // An infinite maxDistance would give an end point that cannot be computed with, so the length
    // is capped.
    float distance = std::min(maxDistance, Impl::k_maxRayLength);
    // The direction need not have unit length: (0, 0, 2) with distance 10 is scaled by 5 and ends
    // 10 away.
    btVector3 from = Impl::ToBt(origin), to = Impl::ToBt(origin + direction * (distance / len));
    // A single best hit is a closest-hit query; a list keeps looking past each hit.
    Impl::RayCallback cb(*m, layerMask, PhysicsQueriesHitTriggers(*this, q), from, to, distance, totalHits != nullptr, out,
                         capacity);
    m->dynamics.rayTest(from, to, cb);
    if (totalHits) *totalHits = cb.total;
    return cb.count;
}

// Works like a closest-hit ray with a thick tip. A zero or negative radius is refused instead of
// being treated as a ray.
bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, int layerMask,
                              QueryTriggerInteraction q, RaycastHit* hit) {
    float len = direction.magnitude();
    if (len <= 0 || !(maxDistance > 0) || !(radius > 0)) return false;
    float distance = std::min(maxDistance, Impl::k_maxRayLength);
    Vector3 end = origin + direction * (distance / len);
    btSphereShape sphere(radius);
    btTransform from = Impl::Pose(origin, Quaternion::identity()), to = Impl::Pose(end, Quaternion::identity());
    RaycastHit local;
    Impl::SweepCallback cb(*m, layerMask, PhysicsQueriesHitTriggers(*this, q), origin, radius, distance, hit ? hit : &local);
    m->dynamics.convexSweepTest(&sphere, from, to, cb, 0);
    return cb.hitAny;
}

int PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction q,
                                Collider** out, int capacity, int* total) {
    if (total) *total = 0;
    // A radius of 0 is allowed and asks what lies at the point; negative values and NaN find
    // nothing.
    if (!(radius >= 0)) return 0;
    // A negative capacity becomes 0, which still allows counting through total.
    Impl::OverlapCollector collector(*m, center, radius, layerMask, PhysicsQueriesHitTriggers(*this, q), out,
                                     std::max(capacity, 0));
    btDbvtVolume volume = btDbvtVolume::FromCR(Impl::ToBt(center), radius);
    // The broadphase keeps moving and resting proxies in separate trees, so both are searched. A
    // proxy is in one of them at a time and is not seen twice.
    for (btDbvt& set : m->broadphase.m_sets) set.collideTVNoStackAlloc(set.m_root, volume, m->queryStack, collector);
    if (total) *total = collector.total;
    return collector.count;
}

}  // namespace engine
