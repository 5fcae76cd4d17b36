/*
 * Sets up and tears down the Bullet world and answers the calls made on physics from outside the
 * step. Calls on a collider or body first check which world it belongs to, then hand over to Impl;
 * adding one this world already holds switches it back on. Ignoring a layer or a pair changes the
 * filter data first and then empties contacts already cached, so the solver does not go on using
 * them. Teleports and turns put a body's placement into Bullet at once instead of at the next
 * step.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

PhysicsWorld::Impl::Impl(World& w, PhysicsWorld& o) : world(w), owner(o) {
    // All bits set: every layer meets every layer until IgnoreLayerCollision clears some.
    layerMatrix.fill(~0u);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // The box update of each step goes through this pointer, so it must be set before the first
    // step.
    dynamics.impl = this;
    dynamics.setGravity(ToBt(gravity));
    // Room to start with, not limits: these lists can still grow.
    moved.reserve(256);
    review.reserve(256);
    removedMembers.reserve(64);
    syncing.reserve(256);
    pairReports.reserve(256);
    reports.reserve(256);
    ignoredPairs.reserve(256);
}

PhysicsWorld::Impl::~Impl() {
    // Bullet objects leave the world before any of them is freed.
    for (auto& b : bodies)
        if (b.body) dynamics.removeRigidBody(b.body.get());
    // Null for free slots and for children of a body's compound, which left with their body.
    for (auto& e : colliders)
        if (e.object) dynamics.removeCollisionObject(e.object.get());
    for (std::size_t i = 0; i < colliders.size(); ++i)
        if (ColliderEntry& e = colliders[i]; e.collider) {
            // Only a watch still held by this world is cleared; a polled entry's transform belongs
            // to another watcher.
            if (!e.polled && e.transform->watcher() == this) e.transform->SetWatcher(nullptr, -1);
            // Colliders and bodies can outlive the world, so their links back are reset and they
            // count as being in none.
            e.collider->m_world = nullptr;
            e.collider->m_slot = -1;
        }
    for (auto& b : bodies)
        if (b.rb) {
            b.rb->m_world = nullptr;
            b.rb->m_body = nullptr;
            b.rb->m_slot = -1;
        }
}

// Works on whole objects: between two bodies it also empties contacts of their other colliders,
// which the next narrowphase finds again if they still touch. Without a broadphase pair or an
// algorithm there is nothing cached.
void PhysicsWorld::Impl::ClearContacts(btCollisionObject* a, btCollisionObject* b) {
    if (!a->getBroadphaseHandle() || !b->getBroadphaseHandle()) return;
    btBroadphasePair* pair =
        broadphase.getOverlappingPairCache()->findPair(a->getBroadphaseHandle(), b->getBroadphaseHandle());
    if (!pair || !pair->m_algorithm) return;
    btManifoldArray manifolds;
    pair->m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
}

void PhysicsWorld::Impl::ClearFilteredContacts() {
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (!ObjectsMayTouch(m->getBody0(), m->getBody1())) m->clearManifold();
    }
}

// ---- PhysicsWorld -----------------------------------------------------------------------------------------


PhysicsWorld::PhysicsWorld(World& world) : m(std::make_unique<Impl>(world, *this)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float dt) { m->Step(dt); }

Vector3 PhysicsWorld::gravity() const { return m->gravity; }

void PhysicsWorld::SetGravity(Vector3 g) {
    m->gravity = g;
    m->dynamics.setGravity(Impl::ToBt(g));
    // Bodies switched off are left out, as they must stay asleep until enabled.
    for (auto& b : m->bodies)
        if (b.rb && b.useGravity && !b.off) b.body->activate(true);
}

static void PhysicsCheckLayer(int layer) {
    if (layer < 0 || layer >= LayerMask::k_layerCount) throw EngineError("layer numbers must be between 0 and 31");
}

// Both layers are checked before anything is written, so a bad number throws with the matrix
// unchanged. The matrix is kept symmetric: ignoring 3 and 5 clears bit 5 of row 3 and bit 3 of row
// 5, which is why GetIgnoreLayerCollision reads one row only.
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    PhysicsCheckLayer(a);
    PhysicsCheckLayer(b);
    auto set = [&](int x, int y) {
        if (ignore)
            m->layerMatrix[x] &= ~(1u << y);
        else
            m->layerMatrix[x] |= (1u << y);
    };
    set(a, b);
    set(b, a);
    // Must follow the matrix writes, since the proxies' masks are derived from the matrix.
    m->MatrixChanged(a, b, ignore);
    if (ignore) m->ClearFilteredContacts();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    PhysicsCheckLayer(a);
    PhysicsCheckLayer(b);
    return ((m->layerMatrix[a] >> b) & 1u) == 0;
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (a.m_world != this || b.m_world != this || &a == &b) return;
    Impl::ColliderEntry& ea = m->colliders[a.m_slot];
    Impl::ColliderEntry& eb = m->colliders[b.m_slot];
    if (ea.off || eb.off) return;  // as for a collider out of the world
    // Contacts are cleared only when the pair is newly ignored; repeating the call or lifting the
    // ignore leaves them alone.
    if (m->SetIgnored(ea, a.m_slot, eb, b.m_slot, ignore) && ignore) m->ClearContacts(m->ObjectOf(ea), m->ObjectOf(eb));
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    if (a.m_world != this || b.m_world != this) return false;
    // Looked up by serial, so a collider that came back with a new serial no longer matches its
    // old pairs.
    return m->IsIgnored(m->colliders[a.m_slot].serial, m->colliders[b.m_slot].serial);
}

// A collider held by another world is left untouched.
void PhysicsWorld::AddCollider(Collider& c) {
    if (c.m_world == this)
        m->SwitchOnCollider(c);
    else if (!c.m_world)
        m->AddCollider(c);
}
void PhysicsWorld::DisableCollider(Collider& c) {
    if (c.m_world == this) m->DisableCollider(c);
}
void PhysicsWorld::RemoveCollider(Collider& c) {
    if (c.m_world == this) m->RemoveCollider(c);
}
void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.m_world == this)
        m->SwitchOnBody(rb);
    else if (!rb.m_world)
        m->AddBody(rb);
}
void PhysicsWorld::DisableBody(Rigidbody& rb) {
    if (rb.m_world == this) m->DisableBody(rb);
}
void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    if (rb.m_world == this) m->RemoveBody(rb);
}
void PhysicsWorld::ColliderEdited(Collider& c) {
    if (c.m_world == this) m->Edited(c.m_slot);
}
void PhysicsWorld::TeleportBody(Rigidbody& rb) {
    if (rb.m_world != this || !rb.m_body) return;  // a switched-off body is placed when it comes back
    m->PlaceBody(rb, *rb.m_body);
    rb.m_body->activate(true);
    // Zero motion and a forced refit: the box is fitted at the new place without being stretched
    // along the jump.
    m->FitBox(*rb.m_body, btVector3(0, 0, 0), true);
}

void PhysicsWorld::TurnBody(Rigidbody& rb) {
    if (rb.m_world != this || !rb.m_body) return;
    const Transform& t = rb.transform();
    const Vector3 p = t.position();
    // Compared exactly, so the slightest move since the last sync takes the teleport path.
    if (!Impl::SamePosition(p, rb.m_syncedPosition)) {
        TeleportBody(rb);
        return;
    }
    const Quaternion q = t.rotation();
    btRigidBody& body = *rb.m_body;
    btTransform pose = body.getWorldTransform();
    pose.setRotation(Impl::ToBt(q));
    body.setWorldTransform(pose);
    // Only the rotation of the previous pose is replaced. With both poses turned alike, Bullet
    // does not derive spin from the turn, while the previous origin is kept.
    btTransform previous = body.getInterpolationWorldTransform();
    previous.setRotation(Impl::ToBt(q));
    body.setInterpolationWorldTransform(previous);
    body.activate(true);
    rb.m_syncedRotation = q;
    // With the version recorded, SyncBodyIn does not take this turn for a new move at the next
    // step.
    rb.m_syncedVersion = t.worldPoseVersion();
}

int PhysicsWorld::colliderCount() const {
    // Ten slots with three free and two switched off count as five.
    return static_cast<int>(m->colliders.size() - m->freeColliders.size()) - m->offColliders;
}
int PhysicsWorld::touchingPairCount() const {
    const auto& pairs = m->contacts.touching();
    // The tracker's pairs date from the last step, so those whose collider has left since are not
    // counted.
    return static_cast<int>(std::count_if(pairs.begin(), pairs.end(), [&](const TouchPair& p) { return m->Alive(p); }));
}

const btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() const { return m->dynamics; }

BW_WORLD_SYSTEM(PhysicsWorld, 100);

}  // namespace engine
