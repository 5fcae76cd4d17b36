// The physics world's step: what moved or changed goes into Bullet, Bullet steps, dynamic bodies come back out.
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

void PhysicsWorld::Impl::FitBox(btCollisionObject& o, const btVector3& motion, bool refit) {
    btBroadphaseProxy* proxy = o.getBroadphaseHandle();
    if (!proxy) return;
    // The box Bullet would give it: the shape's, padded by the distance contacts are kept within, and for a
    // dynamic body also where it is heading this step.
    const btCollisionShape* shape = o.getCollisionShape();
    btVector3 lo, hi;
    shape->getAabb(o.getWorldTransform(), lo, hi);
    if (dynamics.getDispatchInfo().m_useContinuous && o.getInternalType() == btCollisionObject::CO_RIGID_BODY &&
        !o.isStaticOrKinematicObject()) {
        btVector3 nextLo, nextHi;
        shape->getAabb(o.getInterpolationWorldTransform(), nextLo, nextHi);
        lo.setMin(nextLo);
        hi.setMax(nextHi);
    }
    const btVector3 pad(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= pad;
    hi += pad;
    const btVector3& haveLo = proxy->m_aabbMin;
    const btVector3& haveHi = proxy->m_aabbMax;
    if (!refit && haveLo.x() <= lo.x() && haveLo.y() <= lo.y() && haveLo.z() <= lo.z() && hi.x() <= haveHi.x() &&
        hi.y() <= haveHi.y() && hi.z() <= haveHi.z()) {
        // Handed the box it has all the same: Bullet moves an object that went two steps without a box into
        // its tree of still objects (and back when it gets one), making and freeing tree nodes each time.
        const btVector3 keepLo = haveLo, keepHi = haveHi;
        broadphase.setAabb(proxy, keepLo, keepHi, &dispatcher);
        return;
    }
    const btVector3 margin(k_fatMargin, k_fatMargin, k_fatMargin);
    lo -= margin;
    hi += margin;
    const btScalar step = motion.length();
    if (step > 0 && step <= k_fatMaxStep) {
        const btVector3 ahead = motion * (std::min(step * k_fatSteps, k_fatReach) / step);
        for (int a = 0; a < 3; ++a) {
            if (ahead[a] < 0) lo[a] += ahead[a];
            else hi[a] += ahead[a];
        }
    }
    broadphase.setAabb(proxy, lo, hi, &dispatcher);
}

void PhysicsWorld::Impl::SyncColliderIn(int slot, bool placing) {
    ColliderEntry& e = colliders[slot];
    Collider& c = *e.collider;
    const bool edited = e.edited || placing;
    e.edited = false;
    if (edited && c.isTrigger() != e.trigger) {
        RebuildCollider(c);
        return;
    }
    std::uint32_t version = e.transform->worldPoseVersion();
    if (version == e.poseVersion && (!edited || c.shapeSettings() == e.settings)) return;
    e.poseVersion = version;
    e.top = &e.transform->root();
    if (edited) e.settings = c.shapeSettings();
    const ShapeSettings& settings = e.settings;
    ScaledShape s = DescribeShape(settings, e.transform->lossyScale());
    Vector3 p;
    Quaternion q;
    e.shape.offset = s.offset;
    TransformPose(e, p, q);
    bool shapeChanged = !(s == e.shape);
    bool displaced = !(p == e.position) || !(q == e.rotation);
    if (!shapeChanged && !displaced) return;
    const Vector3 before = e.position;
    std::unique_ptr<btCollisionShape> old;
    if (shapeChanged) {
        old = std::move(e.btShape);
        e.shape = s;
        e.btShape = MakeShape(s);
    }
    e.position = p;
    e.rotation = q;
    if (e.child) {
        RebuildCompound(e.bodySlot);
        return;
    }
    btCollisionObject& o = *e.object;
    if (shapeChanged) {
        o.setCollisionShape(e.btShape.get());
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(o.getBroadphaseHandle(), &dispatcher);
    }
    o.setWorldTransform(Pose(p, q));
    if (displaced && e.bodySlot < 0 && !e.moving && !placing) {
        e.moving = true;
        o.setCollisionFlags((o.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                            btCollisionObject::CF_KINEMATIC_OBJECT);
        // Its pairs with static colliders were refused while it was static: look them up in the tree.
        FitBox(o, ToBt(p - before), true);
        FindPairs(&o);
    } else if (e.moving || e.bodySlot >= 0) {
        FitBox(o, ToBt(p - before), shapeChanged || placing);
    } else {
        dynamics.updateSingleAabb(&o);  // static: its own box
    }
}

void PhysicsWorld::Impl::SyncBodyIn(int slot) {
    BodyEntry& b = bodies[slot];
    Rigidbody& rb = *b.rb;
    ApplySettings(slot);
    btRigidBody& body = *b.body;
    Transform& t = rb.transform();
    if (rb.m_hasMoveTarget) t.SetPosition(rb.m_movePosition);
    if (rb.m_hasMoveRotation) t.SetRotation(rb.m_moveRotation);
    rb.m_hasMoveTarget = rb.m_hasMoveRotation = false;
    std::uint32_t version = t.worldPoseVersion();
    Vector3 p;
    Quaternion q;
    bool moved = false;
    if (version != rb.m_syncedVersion) {
        rb.m_syncedVersion = version;
        p = t.position();
        q = t.rotation();
        moved = !(p == rb.m_syncedPosition) || !(q == rb.m_syncedRotation);
    }
    if (moved) {
        btTransform pose = Pose(p, q);
        body.setWorldTransform(pose);
        // A kinematic body keeps its previous pose so Bullet derives its velocity from the move.
        if (!rb.isKinematic) body.setInterpolationWorldTransform(pose);
        body.activate(true);
        // Moved by its transform: a kinematic body steps along, a dynamic one jumps.
        FitBox(body, ToBt(p - rb.m_syncedPosition), !rb.isKinematic);
        rb.m_syncedPosition = p;
        rb.m_syncedRotation = q;
    }
    if (!(rb.m_pendingForce == Vector3::zero()) || !(rb.m_pendingTorque == Vector3::zero())) {
        if (!rb.isKinematic) {
            body.applyCentralForce(ToBt(rb.m_pendingForce));
            body.applyTorque(ToBt(rb.m_pendingTorque));
            body.activate(true);
        }
        rb.m_pendingForce = rb.m_pendingTorque = Vector3::zero();
    }
    b.preStepVelocity = FromBt(body.getLinearVelocity());
}

void PhysicsWorld::Impl::SyncBodyOut(int slot) {
    BodyEntry& b = bodies[slot];
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    if (!rb.isKinematic && body.isActive()) {
        const btTransform& pose = body.getWorldTransform();
        Transform& t = rb.transform();
        t.SetPosition(FromBt(pose.getOrigin()));
        t.SetRotation(FromBt(pose.getRotation()));
        rb.m_syncedPosition = t.position();
        rb.m_syncedRotation = t.rotation();
        rb.m_syncedVersion = t.worldPoseVersion();
        // The body carried its colliders: their poses relative to it are unchanged, so the move it just
        // wrote is no news to them.
        for (int s : b.children) colliders[s].poseVersion = colliders[s].transform->worldPoseVersion();
    }
    for (int s : b.followers) {
        ColliderEntry& e = colliders[s];
        if (e.off) continue;
        const Vector3 before = e.position;
        TransformPose(e, e.position, e.rotation);
        e.poseVersion = e.transform->worldPoseVersion();
        e.object->setWorldTransform(Pose(e.position, e.rotation));
        FitBox(*e.object, ToBt(e.position - before));
    }
}

void PhysicsWorld::Impl::Step(float dt) {
    stepSeconds = dt;
    // Colliders whose transform moved or whose settings changed (each said so), and those whose transform
    // cannot tell: a collider that did neither costs nothing.
    ReviewBodies();
    for (int slot : polled) Queue(slot);
    syncing.swap(moved);
    for (int slot : syncing) {
        if (slot >= static_cast<int>(colliders.size()) || !colliders[slot].collider) continue;
        ColliderEntry& e = colliders[slot];
        e.queued = false;
        if (e.edited && LayerOf(*e.collider) != e.layer) LayerChanged(slot);
        // A switched-off collider is placed when it comes back.
        if (!colliders[slot].off) SyncColliderIn(slot);
    }
    syncing.clear();
    for (std::size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i].rb && !bodies[i].off) SyncBodyIn(static_cast<int>(i));
    ClearTriggerContacts();
    dynamics.stepSimulation(dt, 0);
    for (std::size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i].rb && !bodies[i].off) SyncBodyOut(static_cast<int>(i));
    CollectTouching();
    QueueReports();
    Deliver();
}

}  // namespace engine
