// The physics world's colliders and bodies: entering and leaving Bullet, compounds, body settings, and the
// lists of colliders each transform carries (so a moved transform names the colliders to sync).
#include <cmath>

#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

// Sizes arrive already scaled. Each one that could make the shape flat is raised to k_minExtent,
// so a zero scale still gives Bullet a solid shape.
std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::MakeShape(const ScaledShape& s) {
    switch (s.kind) {
        case ShapeKind::Box: {
            Vector3 h = Vector3::Max(s.halfExtents, Vector3::one() * k_minExtent);
            auto box = std::make_unique<btBoxShape>(ToBt(h));
            // Bullet keeps the margin inside the box, so it may not use up the thinnest side. With
            // a smallest half extent of 0.02 the margin is at most 0.01.
            box->setMargin(std::min(k_boxMargin, 0.5f * std::min({h.x, h.y, h.z})));
            return box;
        }
        case ShapeKind::Sphere: return std::make_unique<btSphereShape>(std::max(s.radius, k_minExtent));
        case ShapeKind::Capsule: {
            // Bullet measures a capsule's height between the centres of its two end spheres.
            // Radius 0.5 and halfSegment 0.5 give h = 1 and a capsule 2 long from tip to tip.
            float r = std::max(s.radius, k_minExtent), h = 2.0f * s.halfSegment;
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
    }
    return nullptr;
}

// Slots are reused, so a slot number alone may name a later collider. The serial tells them apart,
// and a slot that is out of range, free or under another serial gives null.
PhysicsWorld::Impl::ColliderEntry* PhysicsWorld::Impl::Live(int slot, std::uint32_t serial) {
    if (slot < 0 || slot >= static_cast<int>(colliders.size())) return nullptr;
    ColliderEntry& e = colliders[slot];
    return e.collider && e.serial == serial ? &e : nullptr;
}

// Finds the collider behind a Bullet object. For a body, index is the child's place in the
// compound, which matches its place in children because RebuildCompound adds the shapes in that
// order. Callers must handle null, which comes back when a body with no child or several children
// is hit without a usable index.
PhysicsWorld::Impl::ColliderEntry* PhysicsWorld::Impl::Resolve(const btCollisionObject* o, int index) {
    if (o->getUserIndex2() == k_kindCollider) return &colliders[o->getUserIndex()];
    const BodyEntry& b = bodies[o->getUserIndex()];
    if (index < 0 && b.children.size() == 1) return &colliders[b.children[0]];  // the body's own shape
    if (index < 0 || index >= static_cast<int>(b.children.size())) return nullptr;
    return &colliders[b.children[index]];
}

// A body counts as still only while it has no solid colliders. A lone collider is still until it
// is marked as moving, and one that follows a body is not.
bool PhysicsWorld::Impl::IsStill(const btCollisionObject* o) const {
    if (o->getUserIndex2() == k_kindBody) return bodies[o->getUserIndex()].children.empty();
    const ColliderEntry& e = colliders[o->getUserIndex()];
    return e.bodySlot < 0 && !e.moving;
}

bool PhysicsWorld::Impl::IsOff(const btCollisionObject* o) const {
    return o->getUserIndex2() == k_kindBody ? bodies[o->getUserIndex()].off : colliders[o->getUserIndex()].off;
}

// Gives -1 when there is no Rigidbody or it is not in this world. A switched-off body keeps its
// m_world and m_slot, so its colliders still find its slot.
int PhysicsWorld::Impl::BodySlotOf(const Collider& c) const {
    Rigidbody* rb = c.attachedRigidbody();
    return rb && rb->m_world == &owner ? rb->m_slot : -1;
}

// Triggers on a body are followers, not children, so they are not dynamic even when their body is.
bool PhysicsWorld::Impl::IsDynamic(const ColliderEntry& e) const {
    return e.child && bodies[e.bodySlot].rb && !bodies[e.bodySlot].isKinematic;
}

Vector3 PhysicsWorld::Impl::VelocityOf(const ColliderEntry& e) const {
    return e.bodySlot >= 0 ? bodies[e.bodySlot].preStepVelocity : Vector3::zero();
}

// The cheap tests come first. With a on layer 3 and b on layer 5, bit 5 of layerMatrix[3] must be
// set. The sorted pair list is searched only if both sides have at least one ignored pair, which
// is why the ignoreCount values must stay exact.
bool PhysicsWorld::Impl::CollidersMayTouch(const ColliderEntry& a, const ColliderEntry& b) const {
    if (a.off || b.off) return false;
    if (((layerMatrix[a.layer] >> b.layer) & 1u) == 0) return false;
    if (a.ignoreCount > 0 && b.ignoreCount > 0 && IsIgnored(a.serial, b.serial)) return false;
    // As soon as one side has a body, only the slots matter: 2 against 2 is the same body and is
    // refused, while 2 against -1 is a body against a lone collider and may touch.
    if (a.bodySlot >= 0 || b.bodySlot >= 0) return a.bodySlot != b.bodySlot;
    // Parts of one unmoved-by-physics hierarchy never touch each other.
    if (a.top != b.top) return true;
    // Sharing a root does not decide it: the pair is refused when one transform lies beneath the
    // other, while two separate branches under that root may touch.
    return !a.transform->IsChildOf(*b.transform) && !b.transform->IsChildOf(*a.transform);
}

// One permitted pair of colliders is enough for the two objects. The flag is needed because a
// return inside the lambda ends just that one call, not the walk.
bool PhysicsWorld::Impl::ObjectsMayTouch(const btCollisionObject* a, const btCollisionObject* b) {
    bool any = false;
    ForEachCollider(a, [&](const ColliderEntry& ea) {
        if (any) return;
        ForEachCollider(b, [&](const ColliderEntry& eb) {
            if (!any && CollidersMayTouch(ea, eb)) any = true;
        });
    });
    return any;
}

// A child has no Bullet object of its own, so work on its pairs or filter is done on the whole
// body.
btCollisionObject* PhysicsWorld::Impl::ObjectOf(const ColliderEntry& e) {
    return e.child ? static_cast<btCollisionObject*>(bodies[e.bodySlot].body.get()) : e.object.get();
}

// A child's position and rotation are kept relative to its body, so they are combined with the
// body's current Bullet pose to give world space.
btTransform PhysicsWorld::Impl::BulletPose(const ColliderEntry& e) {
    if (!e.child) return e.object->getWorldTransform();
    const BodyEntry& b = bodies[e.bodySlot];
    return b.body->getWorldTransform() * Pose(e.position, e.rotation);
}

// Computes the pose from the transforms, not from Bullet: in world space for an object of its own,
// relative to the body for a child. With an unrotated body at (10, 0, 0) and an unrotated collider
// at (12, 0, 0) with offset (0, 1, 0), the child pose is (2, 1, 0).
void PhysicsWorld::Impl::TransformPose(const ColliderEntry& e, Vector3& p, Quaternion& q) {
    const Transform& t = *e.transform;
    q = t.rotation();
    p = t.position() + q * e.shape.offset;
    if (e.child) {
        const Transform& bt = bodies[e.bodySlot].rb->transform();
        Quaternion inv = Quaternion::Inverse(bt.rotation());
        p = inv * (p - bt.position());
        // Normalizing keeps rounding in the product from leaving a quaternion that is not of unit
        // length.
        q = (inv * q).normalized();
    }
}

// Puts a collider in as one of three kinds: a solid child inside its body's shape, a trigger that
// follows a body as its own object, or a lone object without a body. A keepSerial of 0 asks for a
// new serial; a rebuild passes the old serial and ignore count so that contacts and ignored pairs
// survive.
void PhysicsWorld::Impl::AddCollider(Collider& c, std::uint32_t keepSerial, int keepIgnores) {
    int slot;
    if (!freeColliders.empty()) {
        slot = freeColliders.back();
        freeColliders.pop_back();
    } else {
        slot = static_cast<int>(colliders.size());
        colliders.emplace_back();
        // Room for every slot in the free list, so that removing a collider never allocates.
        if (freeColliders.capacity() < colliders.capacity()) freeColliders.reserve(colliders.capacity());
    }
    ColliderEntry& e = colliders[slot];
    // A reused slot must start from the defaults, since flags such as queued, off or polled would
    // otherwise carry over.
    e = ColliderEntry{};
    e.layer = LayerOf(c);
    e.collider = &c;
    e.serial = keepSerial ? keepSerial : nextSerial++;
    e.ignoreCount = keepIgnores;
    // The kept pairs still store the slot the collider had before.
    if (keepIgnores > 0) RebindIgnores(e.serial, slot);
    e.trigger = c.isTrigger();
    e.transform = &c.transform();
    e.poseVersion = e.transform->worldPoseVersion();
    e.top = &e.transform->root();
    Watch(slot);
    e.settings = c.shapeSettings();
    e.shape = DescribeShape(e.settings, e.transform->lossyScale());
    e.btShape = MakeShape(e.shape);
    c.m_world = &owner;
    c.m_slot = slot;
    e.bodySlot = BodySlotOf(c);
    // Joining a switched-off body: the next step sees whether the body comes back too.
    if (e.bodySlot >= 0 && bodies[e.bodySlot].off) Review(e.bodySlot);
    if (e.bodySlot >= 0 && !e.trigger) {
        e.child = true;
        TransformPose(e, e.position, e.rotation);
        // The entry must have its shape and its pose on the body by now, because RebuildCompound
        // reads both.
        bodies[e.bodySlot].children.push_back(slot);
        RebuildCompound(e.bodySlot);
        return;
    }
    TransformPose(e, e.position, e.rotation);
    e.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *e.object;
    o.setCollisionShape(e.btShape.get());
    // The filter functions and Resolve find the entry through these two indices, so they are set
    // before the object is added to the world.
    o.setUserIndex(slot);
    o.setUserIndex2(k_kindCollider);
    // A follower is moved along with its body, hence kinematic. Without a body the collider begins
    // as static.
    int flags = e.bodySlot >= 0 ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    o.setWorldTransform(Pose(e.position, e.rotation));
    o.forceActivationState(DISABLE_DEACTIVATION);
    dynamics.addCollisionObject(&o, FilterGroup(&o), FilterMask(&o));
    if (e.bodySlot >= 0) bodies[e.bodySlot].followers.push_back(slot);
}

// fromBody leaves the body's lists and compound alone, for a caller that is taking the whole body
// apart. rebuilding keeps the ignored pairs, because the same serial is about to return.
void PhysicsWorld::Impl::RemoveCollider(Collider& c, bool fromBody, bool rebuilding) {
    int slot = c.m_slot;
    ColliderEntry& e = colliders[slot];
    // Its touching pairs end without a report (the tracker finds the entry gone); ignored pairs go now.
    if (!rebuilding && e.ignoreCount > 0) ForgetIgnores(e.serial);
    if (e.off) --offColliders;
    // Unlinking reads the entry's transform and list link, so it has to precede the reset below.
    Unwatch(slot);
    if (e.child) {
        if (!fromBody) {
            auto& list = bodies[e.bodySlot].children;
            list.erase(std::find(list.begin(), list.end(), slot));
            // The compound is rebuilt while this collider's shape still exists, so Bullet lets go
            // of the pointer before the reset destroys the shape.
            RebuildCompound(e.bodySlot);
        }
    } else {
        if (e.bodySlot >= 0 && !fromBody) {
            auto& list = bodies[e.bodySlot].followers;
            list.erase(std::find(list.begin(), list.end(), slot));
        }
        dynamics.removeCollisionObject(e.object.get());
    }
    // This destroys the Bullet object and shape, so the object must already be out of the world.
    e = ColliderEntry{};
    freeColliders.push_back(slot);
    c.m_world = nullptr;
    c.m_slot = -1;
}

// Takes the collider out and puts it back under the same serial, so that its shape, layer and body
// are read afresh while its identity stays. The serial and ignore count are copied first because
// the removal clears the entry.
void PhysicsWorld::Impl::RebuildCollider(Collider& c, bool fromBody) {
    ColliderEntry& e = colliders[c.m_slot];
    std::uint32_t serial = e.serial;
    int ignores = e.ignoreCount;
    RemoveCollider(c, fromBody, true);
    AddCollider(c, serial, ignores);
    contacts.Rebind(serial, c.m_slot);
}

namespace {
bool IgnoredPairBefore(const PhysicsWorld::Impl::IgnoredPair& p, std::uint64_t key) { return p.key < key; }
}  // namespace

// ignoredPairs is sorted by key, which allows a binary search. The key holds the lower serial in
// its upper 32 bits, so serials 7 and 3 give the same key in either order.
bool PhysicsWorld::Impl::IsIgnored(std::uint32_t serialA, std::uint32_t serialB) const {
    std::uint64_t key = PairKey(serialA, serialB);
    auto it = std::lower_bound(ignoredPairs.begin(), ignoredPairs.end(), key, IgnoredPairBefore);
    return it != ignoredPairs.end() && it->key == key;
}

// Returns true only if the list changed, so repeating a request does not count a pair twice.
bool PhysicsWorld::Impl::SetIgnored(ColliderEntry& a, int slotA, ColliderEntry& b, int slotB, bool ignore) {
    std::uint64_t key = PairKey(a.serial, b.serial);
    auto it = std::lower_bound(ignoredPairs.begin(), ignoredPairs.end(), key, IgnoredPairBefore);
    bool present = it != ignoredPairs.end() && it->key == key;
    if (present == ignore) return false;
    if (ignore) {
        bool aLow = a.serial < b.serial;
        // Inserting at the lower bound keeps the list sorted, and the slots are stored in the
        // order of their serials to match the halves of the key.
        ignoredPairs.insert(it, IgnoredPair{key, aLow ? slotA : slotB, aLow ? slotB : slotA});
        ++a.ignoreCount;
        ++b.ignoreCount;
    } else {
        ignoredPairs.erase(it);
        --a.ignoreCount;
        --b.ignoreCount;
    }
    return true;
}

// Drops the pairs that name this serial and lowers the count of each partner still alive. The
// collider's own count is left to the caller, which clears it or the whole entry. remove_if keeps
// the order of the rest, so the list stays sorted.
void PhysicsWorld::Impl::ForgetIgnores(std::uint32_t serial) {
    auto end = std::remove_if(ignoredPairs.begin(), ignoredPairs.end(), [&](const IgnoredPair& p) {
        auto low = static_cast<std::uint32_t>(p.key >> 32), high = static_cast<std::uint32_t>(p.key & 0xffffffffu);
        if (low != serial && high != serial) return false;
        if (ColliderEntry* other = low == serial ? Live(p.slotHigh, high) : Live(p.slotLow, low)) --other->ignoreCount;
        return true;
    });
    ignoredPairs.erase(end, ignoredPairs.end());
}

// Only slots change here, not keys, so the list needs no sorting.
void PhysicsWorld::Impl::RebindIgnores(std::uint32_t serial, int slot) {
    for (IgnoredPair& p : ignoredPairs) {
        if (static_cast<std::uint32_t>(p.key >> 32) == serial) p.slotLow = slot;
        if (static_cast<std::uint32_t>(p.key & 0xffffffffu) == serial) p.slotHigh = slot;
    }
}

// Removing and adding gives the object a new broadphase proxy with a fresh box and filter bits.
void PhysicsWorld::Impl::Readd(btCollisionObject* o) {
    if (auto* rb = btRigidBody::upcast(o)) {
        dynamics.removeRigidBody(rb);
        dynamics.addRigidBody(rb, FilterGroup(rb), FilterMask(rb));
        // Bullet puts a body of zero mass to sleep when it is added, which would stop a kinematic
        // one, so the activation state is set again.
        ApplyActivation(*rb, bodies[o->getUserIndex()].isKinematic);
    } else {
        dynamics.removeCollisionObject(o);
        dynamics.addCollisionObject(o, FilterGroup(o), FilterMask(o));
    }
}

// A body's group is the union over its children: layers 2 and 5 give 4 | 32 = 36. Without children
// it is 0. The union is only a coarse filter; CollidersMayTouch decides for each pair of
// colliders.
int PhysicsWorld::Impl::FilterGroup(const btCollisionObject* o) const {
    std::uint32_t bits = 0;
    if (o->getUserIndex2() == k_kindCollider)
        bits = 1u << colliders[o->getUserIndex()].layer;
    else
        for (int s : bodies[o->getUserIndex()].children) bits |= 1u << colliders[s].layer;
    return static_cast<int>(bits);
}

int PhysicsWorld::Impl::FilterMask(const btCollisionObject* o) const {
    std::uint32_t bits = 0;
    if (o->getUserIndex2() == k_kindCollider)
        bits = layerMatrix[colliders[o->getUserIndex()].layer];
    else
        for (int s : bodies[o->getUserIndex()].children) bits |= layerMatrix[colliders[s].layer];
    return static_cast<int>(bits);
}

// Only the bits on the proxy change. Pairs that exist stay and new ones are not looked for, so
// callers that allow more contacts must also call FindPairs.
void PhysicsWorld::Impl::ApplyFilter(btCollisionObject* o) {
    if (btBroadphaseProxy* proxy = o->getBroadphaseHandle()) {
        proxy->m_collisionFilterGroup = FilterGroup(o);
        proxy->m_collisionFilterMask = FilterMask(o);
    }
}

// For a child, the filter and the search for pairs cover the whole body, since its bits are the
// union of its children's layers.
void PhysicsWorld::Impl::LayerChanged(int slot) {
    ColliderEntry& e = colliders[slot];
    e.layer = LayerOf(*e.collider);
    btCollisionObject* o = ObjectOf(e);
    ApplyFilter(o);
    // Pairs the old layer refused may be due now; pairs it allowed are filtered until they end.
    if (!IsOff(o)) FindPairs(o);
}

void PhysicsWorld::Impl::MatrixChanged(int a, int b, bool ignore) {
    // Children are skipped because the loop over the bodies refreshes their shared object.
    for (auto& e : colliders)
        if (e.collider && !e.child) ApplyFilter(e.object.get());
    for (auto& body : bodies)
        if (body.rb) ApplyFilter(body.body.get());
    if (ignore) return;
    // Objects of the two layers look for the pairs refused until now.
    for (auto& e : colliders)
        if (e.collider && !e.off && (e.layer == a || e.layer == b)) FindPairs(ObjectOf(e));
}

// Enters the body with an empty shape first, then lets its colliders join one by one through
// RebuildCollider, which moves them from lone objects to children or followers.
void PhysicsWorld::Impl::AddBody(Rigidbody& rb) {
    int slot;
    if (!freeBodies.empty()) {
        slot = freeBodies.back();
        freeBodies.pop_back();
    } else {
        slot = static_cast<int>(bodies.size());
        bodies.emplace_back();
        if (freeBodies.capacity() < bodies.capacity()) freeBodies.reserve(bodies.capacity());  // as for colliders
    }
    BodyEntry& b = bodies[slot];
    b = BodyEntry{};
    b.rb = &rb;
    b.compound = std::make_unique<btCompoundShape>(false);
    b.empty = std::make_unique<btEmptyShape>();
    // The mass of 1 is a placeholder that ApplySettings replaces.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b.empty.get());
    b.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *b.body;
    body.setUserIndex(slot);
    body.setUserIndex2(k_kindBody);
    // The pose is set before the body is added, so that its first broadphase box lies in the right
    // place.
    PlaceBody(rb, body);
    rb.m_body = &body;
    rb.m_world = &owner;
    rb.m_slot = slot;
    dynamics.addRigidBody(&body, FilterGroup(&body), FilterMask(&body));
    // The fresh entry has applied false, so this writes all the settings instead of returning
    // early.
    ApplySettings(slot);
    body.setLinearVelocity(ToBt(rb.m_velocity));
    body.setAngularVelocity(ToBt(rb.m_angularVelocity));
    // Colliders enabled before the body join it.
    // (Switched-off ones join when they come back.)
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(true))
        if (c->m_world == &owner && !colliders[c->m_slot].off && c->attachedRigidbody() == &rb) RebuildCollider(*c);
}

// Makes Bullet match the transform and records the pose and version that were taken over.
void PhysicsWorld::Impl::PlaceBody(Rigidbody& rb, btRigidBody& body) {
    const Transform& t = rb.transform();
    rb.m_syncedPosition = t.position();
    rb.m_syncedRotation = t.rotation();
    rb.m_syncedVersion = t.worldPoseVersion();
    btTransform pose = Pose(rb.m_syncedPosition, rb.m_syncedRotation);
    body.setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the step between this pose and the world
    // transform, so leaving it behind would turn a placement into speed.
    body.setInterpolationWorldTransform(pose);
}

// Takes the body and its colliders out, then puts the enabled ones back without it. Its velocities
// are saved in rb, from where AddBody restores them.
void PhysicsWorld::Impl::RemoveBody(Rigidbody& rb) {
    int slot = rb.m_slot;
    BodyEntry& b = bodies[slot];
    if (!b.off) {  // a switched-off body keeps its velocity in `rb` already
        rb.m_velocity = FromBt(b.body->getLinearVelocity());
        rb.m_angularVelocity = FromBt(b.body->getAngularVelocity());
    }
    // The kept list (a removal started inside this one would make its own).
    std::vector<RemovedMember> members = std::move(removedMembers);
    members.clear();
    // Serials, counts and enabled states are copied out first, since RemoveCollider clears the
    // entries they come from.
    for (const auto* list : {&b.children, &b.followers})
        for (int s : *list) {
            const ColliderEntry& e = colliders[s];
            members.push_back({e.collider, e.serial, e.ignoreCount, e.collider->isActiveAndEnabled()});
        }
    // Members that stay are removed as in a rebuild, so their ignored pairs are kept; those of the
    // others are forgotten.
    for (const RemovedMember& m : members) RemoveCollider(*m.collider, true, m.stays);
    dynamics.removeRigidBody(b.body.get());
    bodies[slot] = BodyEntry{};
    freeBodies.push_back(slot);
    // These must be cleared before the colliders are added again, or BodySlotOf would still return
    // the freed slot and they would join it.
    rb.m_body = nullptr;
    rb.m_world = nullptr;
    rb.m_slot = -1;
    // Colliders that stay enabled carry on without the body, keeping their contacts.
    for (const RemovedMember& m : members) {
        if (!m.stays) continue;
        AddCollider(*m.collider, m.serial, m.ignores);
        contacts.Rebind(m.serial, m.collider->m_slot);
    }
    members.clear();
    // Hands the buffer back so that the next removal can reuse its capacity.
    removedMembers = std::move(members);
}

// Must run after each change to children. It refills the compound, picks the shape to use and
// makes Bullet forget what it cached for the old one.
void PhysicsWorld::Impl::RebuildCompound(int slot) {
    BodyEntry& b = bodies[slot];
    btCompoundShape& compound = *b.compound;
    while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    for (int s : b.children) {
        const ColliderEntry& e = colliders[s];
        compound.addChildShape(Pose(e.position, e.rotation), e.btShape.get());
    }
    btRigidBody& body = *b.body;
    // One collider centred on the body (a projectile) is the body's shape itself: Bullet's compound
    // algorithms allocate on every contact, a plain shape does not.
    btCollisionShape* shape = b.children.empty() ? static_cast<btCollisionShape*>(b.empty.get()) : &compound;
    // The child's pose is lost when its shape is used directly, so it must be almost the identity:
    // within 1e-6 of the centre and turned by less than about 0.16 degrees. The absolute value is
    // there because q and -q are the same rotation.
    if (b.children.size() == 1) {
        const ColliderEntry& only = colliders[b.children[0]];
        if (only.position.sqrMagnitude() < 1e-12f && std::fabs(only.rotation.w) > 1.0f - 1e-6f)
            shape = only.btShape.get();
    }
    body.setCollisionShape(shape);
    ApplyFilter(&body);
    if (b.off) {
        // Asleep without pairs; pairs that linger lose their algorithms made for the old shape. Its settings
        // (mass, inertia) are applied afresh when it comes back.
        if (body.getBroadphaseHandle())
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(body.getBroadphaseHandle(), &dispatcher);
        b.applied = false;
        return;
    }
    if (body.getBroadphaseHandle()) {
        // Contact algorithms are made for a given shape type, so the cached ones must go before
        // the body is used with its new shape.
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(body.getBroadphaseHandle(), &dispatcher);
        Readd(&body);
    }
    // Inertia depends on the shape, so the settings are applied again even if no setting changed.
    b.applied = false;
    ApplySettings(slot);
}

// A kinematic body is never put to sleep; a dynamic one is woken and may fall asleep later. The
// state is forced because Bullet ignores an ordinary change away from DISABLE_DEACTIVATION.
void PhysicsWorld::Impl::ApplyActivation(btRigidBody& body, bool kinematic) {
    if (kinematic) {
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
}

// Compares the Rigidbody with the values last applied and returns if they are equal. This matters
// because applying them also wakes the body.
void PhysicsWorld::Impl::ApplySettings(int slot) {
    BodyEntry& b = bodies[slot];
    const Rigidbody& rb = *b.rb;
    if (b.applied && b.mass == rb.mass && b.drag == rb.drag && b.angularDrag == rb.angularDrag &&
        b.useGravity == rb.useGravity && b.isKinematic == rb.isKinematic && b.constraints == rb.constraints &&
        b.detection == rb.collisionDetectionMode)
        return;
    btRigidBody& body = *b.body;
    bool kinematicChanged = !b.applied || b.isKinematic != rb.isKinematic;
    b.applied = true;
    b.mass = rb.mass;
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.useGravity = rb.useGravity;
    b.isKinematic = rb.isKinematic;
    b.constraints = rb.constraints;
    b.detection = rb.collisionDetectionMode;

    if (rb.isKinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        // Bullet takes a mass of 0 as static, so a dynamic body keeps at least 1e-4.
        btScalar m = std::max(rb.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        // An empty body has no shape to compute inertia from, so it gets a tenth of its mass on
        // each axis: mass 2 gives 0.2.
        if (b.children.empty())
            inertia = btVector3(1, 1, 1) * (0.1f * m);
        else
            body.getCollisionShape()->calculateLocalInertia(m, inertia);
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(m, inertia);
    }
    body.updateInertiaTensor();
    // Bullet sorts bodies into static and non-static when they are added, so a switch between
    // kinematic and dynamic takes effect only by adding the body again.
    if (kinematicChanged && body.getBroadphaseHandle()) {
        dynamics.removeRigidBody(&body);
        dynamics.addRigidBody(&body, FilterGroup(&body), FilterMask(&body));
    }
    ApplyActivation(body, rb.isKinematic);
    if (rb.useGravity) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(gravity));
    } else {
        // The flag keeps Bullet from giving the body the world's gravity again whenever it is
        // added.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    // Bullet scales velocity by (1 - damping) to the power of the time step, so this damping gives
    // a decay of exp(-drag * dt). Drag 1 becomes about 0.63 and leaves some 37% of the speed after
    // a second. Negative drag counts as 0.
    body.setDamping(std::clamp(1.0f - std::exp(-std::max(rb.drag, 0.0f)), 0.0f, 1.0f),
                    std::clamp(1.0f - std::exp(-std::max(rb.angularDrag, 0.0f)), 0.0f, 1.0f));
    // A factor of 0 cancels motion on a frozen axis; 1 leaves it free.
    auto keep = [&](RigidbodyConstraints f) { return HasConstraint(rb.constraints, f) ? 0.0f : 1.0f; };
    body.setLinearFactor(btVector3(keep(RigidbodyConstraints::FreezePositionX),
                                   keep(RigidbodyConstraints::FreezePositionY),
                                   keep(RigidbodyConstraints::FreezePositionZ)));
    body.setAngularFactor(btVector3(keep(RigidbodyConstraints::FreezeRotationX),
                                    keep(RigidbodyConstraints::FreezeRotationY),
                                    keep(RigidbodyConstraints::FreezeRotationZ)));
    // Continuous bodies (fast small projectiles) sweep so they do not pass through thin walls: once a step moves
    // one further than half its thinnest extent, Bullet casts its sphere along the motion.
    if (!b.children.empty() && !rb.isKinematic && rb.collisionDetectionMode == CollisionDetectionMode::Continuous) {
        btVector3 lo, hi;
        body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 size = hi - lo;
        float smallest = std::min({size.x(), size.y(), size.z()});
        // A thinnest side of 0.2 gives a threshold of 0.1 and a sphere of radius 0.08, which fits
        // inside the shape.
        body.setCcdMotionThreshold(0.5f * smallest);
        body.setCcdSweptSphereRadius(0.4f * smallest);
    } else {
        // A threshold of 0 turns the sweep off.
        body.setCcdMotionThreshold(0);
    }
}

// A transform has room for one watcher and one tag, so its colliders form a linked list through
// nextOnTransform with the newest slot as the tag. Watching slot 4 and then 7 gives tag 7, with 7
// pointing to 4 and 4 to -1.
void PhysicsWorld::Impl::Watch(int slot) {
    ColliderEntry& e = colliders[slot];
    Transform& t = *e.transform;
    if (t.watcher() && t.watcher() != this) {
        // Someone else watches it: looked at every step instead.
        e.polled = true;
        polled.push_back(slot);
        return;
    }
    // The old head must be read before SetWatcher replaces the tag.
    e.nextOnTransform = t.watcher() == this ? t.watchTag() : -1;
    t.SetWatcher(this, slot);
}

void PhysicsWorld::Impl::Unwatch(int slot) {
    ColliderEntry& e = colliders[slot];
    Transform& t = *e.transform;
    if (e.polled) {
        polled.erase(std::find(polled.begin(), polled.end(), slot));
        e.polled = false;
        return;
    }
    // If another watcher has taken over, the transform no longer holds this list's head.
    if (t.watcher() != this) return;
    int head = t.watchTag();
    if (head == slot) {
        head = e.nextOnTransform;
    } else {
        for (int s = head; s >= 0; s = colliders[s].nextOnTransform)
            if (colliders[s].nextOnTransform == slot) {
                colliders[s].nextOnTransform = e.nextOnTransform;
                break;
            }
    }
    // A new head replaces the tag; when the list is empty the transform is released.
    t.SetWatcher(head >= 0 ? this : nullptr, head);
}

// The tag is the head of the transform's list, so each collider linked there is queued.
void PhysicsWorld::Impl::TransformMoved(int tag) {
    for (int s = tag; s >= 0; s = colliders[s].nextOnTransform) Queue(s);
}

// The queued flag keeps a slot from entering the list twice, however often its transform moves.
void PhysicsWorld::Impl::Queue(int slot) {
    ColliderEntry& e = colliders[slot];
    if (e.queued) return;
    e.queued = true;
    moved.push_back(slot);
}

// The edited mark is set even when the slot is already queued for a move.
void PhysicsWorld::Impl::Edited(int slot) {
    colliders[slot].edited = true;
    Queue(slot);
}

}  // namespace engine
