// The physics world's step: what moved or changed goes into Bullet, Bullet steps, dynamic bodies come back out.
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

void PhysicsWorld::Impl::SyncColliderIn(int slot, bool placing) {
    ColliderEntry& e = colliders[slot];
    Collider& c = *e.collider;
    if (c.isTrigger() != e.trigger) {
        RebuildCollider(c);
        return;
    }
    const ShapeSettings& settings = c.shapeSettings();
    std::uint32_t version = e.transform->worldPoseVersion();
    if (version == e.poseVersion && settings == e.settings) return;
    e.poseVersion = version;
    e.settings = settings;
    ScaledShape s = DescribeShape(settings, e.transform->lossyScale());
    Vector3 p;
    Quaternion q;
    e.shape.offset = s.offset;
    TransformPose(e, p, q);
    bool shapeChanged = !(s == e.shape);
    bool displaced = !(p == e.position) || !(q == e.rotation);
    if (!shapeChanged && !displaced) return;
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
        dynamics.updateSingleAabb(&o);
        FindPairs(&o);
    } else {
        dynamics.updateSingleAabb(&o);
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
        dynamics.updateSingleAabb(&body);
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
        TransformPose(e, e.position, e.rotation);
        e.poseVersion = e.transform->worldPoseVersion();
        e.object->setWorldTransform(Pose(e.position, e.rotation));
        dynamics.updateSingleAabb(e.object.get());
    }
}

void PhysicsWorld::Impl::Step(float dt) {
    // Colliders whose transform moved or whose settings changed (each said so), and those whose transform
    // cannot tell: a collider that did neither costs nothing.
    ReviewBodies();
    for (int slot : polled) Queue(slot);
    syncing.swap(moved);
    for (int slot : syncing) {
        if (slot >= static_cast<int>(colliders.size()) || !colliders[slot].collider) continue;
        ColliderEntry& e = colliders[slot];
        e.queued = false;
        if (LayerOf(*e.collider) != e.layer) LayerChanged(slot);
        // A switched-off collider is placed when it comes back.
        if (!colliders[slot].off) SyncColliderIn(slot);
    }
    syncing.clear();
    for (std::size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i].rb && !bodies[i].off) SyncBodyIn(static_cast<int>(i));
    dynamics.stepSimulation(dt, 0);
    for (std::size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i].rb && !bodies[i].off) SyncBodyOut(static_cast<int>(i));
    CollectTouching();
    QueueReports();
    Deliver();
}

}  // namespace engine
