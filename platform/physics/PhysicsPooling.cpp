// The physics world's colliders and bodies switched off and on (disabled and enabled again, as pools do): kept
// in Bullet asleep and without pairs, so that coming back costs a few tree lookups and allocates nothing.
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

struct PhysicsWorld::Impl::ProxyPairer : btDbvt::ICollide {
    Impl& impl;
    btBroadphaseProxy* self;
    bool add;
    ProxyPairer(Impl& i, btBroadphaseProxy* s, bool a) : impl(i), self(s), add(a) {}
    void Process(const btDbvtNode* leaf) override {
        auto* other = static_cast<btBroadphaseProxy*>(leaf->data);
        if (other == self) return;
        btOverlappingPairCache* cache = impl.broadphase.getOverlappingPairCache();
        if (add)
            cache->addOverlappingPair(self, other);  // the world's filter decides, as for any new pair
        else
            cache->removeOverlappingPair(self, other, &impl.dispatcher);
    }
};

void PhysicsWorld::Impl::DropPairs(btCollisionObject* o) {
    btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    if (!proxy) return;
    // Pairs are made where boxes overlap; one that outlived its overlap holds no contact point near enough
    // to count and ends with Bullet's own clean-up.
    ProxyPairer pairer(*this, proxy, false);
    btDbvtVolume volume = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
    for (btDbvt& set : broadphase.m_sets) set.collideTVNoStackAlloc(set.m_root, volume, queryStack, pairer);
}

void PhysicsWorld::Impl::FindPairs(btCollisionObject* o) {
    btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    if (!proxy) return;
    ProxyPairer pairer(*this, proxy, true);
    btDbvtVolume volume = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
    for (btDbvt& set : broadphase.m_sets) set.collideTVNoStackAlloc(set.m_root, volume, queryStack, pairer);
}

void PhysicsWorld::Impl::Review(int bodySlot) {
    BodyEntry& b = bodies[bodySlot];
    if (b.inReview) return;
    b.inReview = true;
    review.push_back(bodySlot);
}

void PhysicsWorld::Impl::ReviewBodies() {
    // Handlers and removals below may queue more; they are looked at in this pass too.
    for (std::size_t i = 0; i < review.size(); ++i) {
        BodyEntry& b = bodies[review[i]];
        b.inReview = false;
        if (!b.rb) continue;
        if (b.off) {
            // Parts that came back without their body carry on alone, as when a body leaves the world.
            bool anyOn = false;
            for (const auto* list : {&b.children, &b.followers})
                for (int s : *list) anyOn = anyOn || !colliders[s].off;
            if (anyOn) RemoveBody(*b.rb);
        } else {
            // Parts left off while the body came back leave it.
            for (int k = static_cast<int>(b.children.size()) - 1; k >= 0; --k) {
                if (k >= static_cast<int>(b.children.size())) continue;
                ColliderEntry& e = colliders[b.children[static_cast<std::size_t>(k)]];
                if (e.off) RemoveCollider(*e.collider);
            }
        }
    }
    review.clear();
}

void PhysicsWorld::Impl::DisableCollider(Collider& c) {
    int slot = c.m_slot;
    ColliderEntry& e = colliders[slot];
    if (e.off) return;
    // A part of a body that stays in the world leaves it for good (the body's shape changes).
    if (e.child) {
        const BodyEntry& b = bodies[e.bodySlot];
        if (!b.off && b.rb->isActiveAndEnabled()) {
            RemoveCollider(c);
            return;
        }
    }
    e.off = true;
    ++offColliders;
    if (e.ignoreCount > 0) {
        ForgetIgnores(e.serial);
        e.ignoreCount = 0;
    }
    // No serial: every report and touching pair naming the old one is dead.
    e.serial = 0;
    // A part of a body going off with it goes with the body's pairs.
    if (!e.child) DropPairs(e.object.get());
}

void PhysicsWorld::Impl::SwitchOnCollider(Collider& c) {
    int slot = c.m_slot;
    ColliderEntry& e = colliders[slot];
    if (!e.off) return;
    // Its body changed while it was off (re-parented, the body gone or come), or it became or stopped being a
    // trigger: it joins afresh.
    if (BodySlotOf(c) != e.bodySlot || c.isTrigger() != e.trigger) {
        RemoveCollider(c);
        AddCollider(c);
        return;
    }
    e.off = false;
    --offColliders;
    e.serial = nextSerial++;
    if (e.child) {
        SyncColliderIn(slot, true);  // its place on the body
        Review(e.bodySlot);          // whether the body comes back too
        return;
    }
    btCollisionObject& o = *e.object;
    // Back as a newly enabled collider would be: static until it moves, if it has no body.
    if (e.bodySlot < 0 && e.moving) {
        e.moving = false;
        o.setCollisionFlags((o.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT) |
                            btCollisionObject::CF_STATIC_OBJECT);
    }
    SyncColliderIn(slot, true);
    FindPairs(&o);
    if (e.bodySlot >= 0) Review(e.bodySlot);
}

void PhysicsWorld::Impl::DisableBody(Rigidbody& rb) {
    int slot = rb.m_slot;
    BodyEntry& b = bodies[slot];
    if (b.off) return;
    // Parts that stay enabled (only the Rigidbody was disabled) carry on without it: the full remove.
    for (const auto* list : {&b.children, &b.followers})
        for (int s : *list) {
            const ColliderEntry& e = colliders[s];
            if (!e.off && e.collider->isActiveAndEnabled()) {
                RemoveBody(rb);
                return;
            }
        }
    btRigidBody& body = *b.body;
    rb.m_velocity = FromBt(body.getLinearVelocity());
    rb.m_angularVelocity = FromBt(body.getAngularVelocity());
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.clearForces();
    // Asleep, Bullet neither moves it nor tests it against anything; without pairs nothing wakes it.
    body.forceActivationState(ISLAND_SLEEPING);
    DropPairs(&body);
    b.off = true;
    rb.m_body = nullptr;
}

void PhysicsWorld::Impl::SwitchOnBody(Rigidbody& rb) {
    int slot = rb.m_slot;
    BodyEntry& b = bodies[slot];
    if (!b.off) return;
    b.off = false;
    btRigidBody& body = *b.body;
    rb.m_body = &body;
    PlaceBody(rb, body);
    ApplySettings(slot);
    ApplyActivation(body, rb.isKinematic);
    body.setLinearVelocity(ToBt(rb.m_velocity));
    body.setAngularVelocity(ToBt(rb.m_angularVelocity));
    FitBox(body, btVector3(0, 0, 0), true);
    FindPairs(&body);
    Review(slot);
}

}  // namespace engine
