#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {

using bullet::FromBt;
using bullet::ToBt;
btTransform Pose(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }

// Contact points closer than this count as touching (Bullet keeps points up to its breaking threshold).
constexpr float k_touchDistance = 0.005f;
// An infinite ray is cast this far.
constexpr float k_maxRayLength = 100000.0f;
constexpr float k_minExtent = 0.001f;
// Bullet rounds box edges by the margin; kept small so casts graze edges where the box really ends.
constexpr float k_boxMargin = 0.01f;
// Bullet user index 2 marks what a collision object stands for.
constexpr int k_kindCollider = 0;
constexpr int k_kindBody = 1;

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

std::unique_ptr<btCollisionShape> MakeShape(const ScaledShape& s) {
    switch (s.kind) {
        case ShapeKind::Box: {
            Vector3 h = Vector3::Max(s.halfExtents, Vector3::one() * k_minExtent);
            auto box = std::make_unique<btBoxShape>(ToBt(h));
            box->setMargin(std::min(k_boxMargin, 0.5f * std::min({h.x, h.y, h.z})));
            return box;
        }
        case ShapeKind::Sphere: return std::make_unique<btSphereShape>(std::max(s.radius, k_minExtent));
        case ShapeKind::Capsule: {
            float r = std::max(s.radius, k_minExtent), h = 2.0f * s.halfSegment;
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
    }
    return nullptr;
}

int LayerOf(const Collider& c) { return std::clamp(c.gameObject().layer, 0, LayerMask::k_layerCount - 1); }

}  // namespace

struct ColliderEntry {
    Collider* collider = nullptr;  // null: free slot
    std::uint32_t serial = 0;      // enable order; never reused
    const Transform* transform = nullptr;
    std::uint32_t poseVersion = 0;  // the transform's worldPoseVersion when last synced
    ShapeSettings settings;         // the collider's settings the shape was built from
    ScaledShape shape;
    std::unique_ptr<btCollisionShape> btShape;
    std::unique_ptr<btCollisionObject> object;  // when standalone (not a child of a body's compound)
    int bodySlot = -1;     // the body it is a child of, or the body a standalone trigger follows
    bool child = false;
    bool moving = false;   // a standalone collider without a body that has moved: kinematic from then on
    bool trigger = false;
    Vector3 position;      // world pose (standalone) or pose relative to the body (child) at the last sync
    Quaternion rotation;
    int ignoreCount = 0;   // entries of the ignored-pair set naming it
};

struct BodyEntry {
    Rigidbody* rb = nullptr;  // null: free slot
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::vector<int> children;   // collider slots in compound order
    std::vector<int> followers;  // trigger collider slots moved with the body
    // Settings as last applied to Bullet.
    float mass = -1, drag = -1, angularDrag = -1;
    bool useGravity = false, isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    bool applied = false;
    Vector3 preStepVelocity;
};

// A touching collider pair; A is the collider enabled first.
struct TouchPair {
    std::uint32_t serialA = 0, serialB = 0;
    int slotA = -1, slotB = -1;
    bool trigger = false;
    const btPersistentManifold* manifold = nullptr;
    std::uint64_t key() const { return (static_cast<std::uint64_t>(serialA) << 32) | serialB; }
};

enum class ReportKind { TriggerEnter, TriggerExit, CollisionEnter };

struct Report {
    ReportKind kind = ReportKind::TriggerEnter;
    std::uint32_t serialA = 0, serialB = 0;
    int slotA = -1, slotB = -1;
    // Collision data as seen from A.
    std::array<ContactPoint, Collision::k_maxContacts> points{};
    int pointCount = 0;
    Vector3 relativeVelocity;
};

struct PhysicsWorld::Impl {
    struct Dispatcher : btCollisionDispatcher {
        Impl* impl;
        Dispatcher(btCollisionConfiguration* config, Impl* i) : btCollisionDispatcher(config), impl(i) {}
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
            return btCollisionDispatcher::needsCollision(a, b) && impl->ObjectsMayTouch(a, b);
        }
    };
    struct BroadphaseFilter : btOverlapFilterCallback {
        Impl* impl;
        explicit BroadphaseFilter(Impl* i) : impl(i) {}
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return !impl->IsStill(static_cast<const btCollisionObject*>(p0->m_clientObject)) ||
                   !impl->IsStill(static_cast<const btCollisionObject*>(p1->m_clientObject));
        }
    };

    World& world;
    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config, this};
    btDbvtBroadphase broadphase;
    BroadphaseFilter filter{this};
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    Vector3 gravity{0, -9.81f, 0};

    std::vector<ColliderEntry> colliders;
    std::vector<int> freeColliders;
    std::vector<BodyEntry> bodies;
    std::vector<int> freeBodies;
    std::uint32_t nextSerial = 1;

    std::array<std::uint32_t, LayerMask::k_layerCount> layerMatrix{};
    std::unordered_set<std::uint64_t> ignoredPairs;

    std::vector<TouchPair> touching;  // sorted by key
    std::vector<TouchPair> found;
    std::vector<Report> reports;
    btAlignedObjectArray<const btDbvtNode*> queryStack;

    Impl(World& w, PhysicsWorld& o) : world(w), owner(o) {
        layerMatrix.fill(~0u);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        dynamics.setGravity(ToBt(gravity));
        touching.reserve(256);
        found.reserve(256);
        reports.reserve(256);
    }

    ~Impl() {
        // Bullet objects leave the world before any of them is freed.
        for (auto& b : bodies)
            if (b.body) dynamics.removeRigidBody(b.body.get());
        for (auto& e : colliders)
            if (e.object) dynamics.removeCollisionObject(e.object.get());
        for (auto& e : colliders)
            if (e.collider) {
                e.collider->m_world = nullptr;
                e.collider->m_slot = -1;
            }
        for (auto& b : bodies)
            if (b.rb) {
                b.rb->m_world = nullptr;
                b.rb->m_body = nullptr;
            }
    }

    // ---- lookup -------------------------------------------------------------------------------------------

    ColliderEntry* Live(int slot, std::uint32_t serial) {
        if (slot < 0 || slot >= static_cast<int>(colliders.size())) return nullptr;
        ColliderEntry& e = colliders[slot];
        return e.collider && e.serial == serial ? &e : nullptr;
    }

    ColliderEntry* Resolve(const btCollisionObject* o, int index) {
        if (o->getUserIndex2() == k_kindCollider) return &colliders[o->getUserIndex()];
        const BodyEntry& b = bodies[o->getUserIndex()];
        if (index < 0 && b.children.size() == 1) return &colliders[b.children[0]];  // the body's own shape
        if (index < 0 || index >= static_cast<int>(b.children.size())) return nullptr;
        return &colliders[b.children[index]];
    }

    bool IsStill(const btCollisionObject* o) const {
        if (o->getUserIndex2() == k_kindBody) return bodies[o->getUserIndex()].children.empty();
        const ColliderEntry& e = colliders[o->getUserIndex()];
        return e.bodySlot < 0 && !e.moving;
    }

    bool IsDynamic(const ColliderEntry& e) const {
        return e.child && bodies[e.bodySlot].rb && !bodies[e.bodySlot].isKinematic;
    }

    Vector3 VelocityOf(const ColliderEntry& e) const {
        return e.bodySlot >= 0 ? bodies[e.bodySlot].preStepVelocity : Vector3::zero();
    }

    bool CollidersMayTouch(const ColliderEntry& a, const ColliderEntry& b) const {
        if (((layerMatrix[LayerOf(*a.collider)] >> LayerOf(*b.collider)) & 1u) == 0) return false;
        if (a.ignoreCount > 0 && b.ignoreCount > 0 && ignoredPairs.count(PairKey(a.serial, b.serial))) return false;
        if (a.bodySlot >= 0 || b.bodySlot >= 0) return a.bodySlot != b.bodySlot;
        // Parts of one unmoved-by-physics hierarchy never touch each other.
        const Transform& ta = a.collider->transform();
        const Transform& tb = b.collider->transform();
        return !ta.IsChildOf(tb) && !tb.IsChildOf(ta);
    }

    template <typename F>
    void ForEachCollider(const btCollisionObject* o, F&& f) {
        if (o->getUserIndex2() == k_kindCollider) {
            f(colliders[o->getUserIndex()]);
        } else {
            for (int slot : bodies[o->getUserIndex()].children) f(colliders[slot]);
        }
    }

    bool ObjectsMayTouch(const btCollisionObject* a, const btCollisionObject* b) {
        bool any = false;
        ForEachCollider(a, [&](const ColliderEntry& ea) {
            if (any) return;
            ForEachCollider(b, [&](const ColliderEntry& eb) {
                if (!any && CollidersMayTouch(ea, eb)) any = true;
            });
        });
        return any;
    }

    btCollisionObject* ObjectOf(const ColliderEntry& e) {
        return e.child ? static_cast<btCollisionObject*>(bodies[e.bodySlot].body.get()) : e.object.get();
    }

    // The shape's world pose as Bullet has it.
    btTransform BulletPose(const ColliderEntry& e) {
        if (!e.child) return e.object->getWorldTransform();
        const BodyEntry& b = bodies[e.bodySlot];
        return b.body->getWorldTransform() * Pose(e.position, e.rotation);
    }

    // The shape's pose from the transforms: world for standalone entries, relative to the body for children.
    void TransformPose(const ColliderEntry& e, Vector3& p, Quaternion& q) {
        const Transform& t = e.collider->transform();
        q = t.rotation();
        p = t.position() + q * e.shape.offset;
        if (e.child) {
            const Transform& bt = bodies[e.bodySlot].rb->transform();
            Quaternion inv = Quaternion::Inverse(bt.rotation());
            p = inv * (p - bt.position());
            q = (inv * q).normalized();
        }
    }

    // ---- colliders ----------------------------------------------------------------------------------------

    void AddCollider(Collider& c, std::uint32_t keepSerial = 0, int keepIgnores = 0) {
        int slot;
        if (!freeColliders.empty()) {
            slot = freeColliders.back();
            freeColliders.pop_back();
        } else {
            slot = static_cast<int>(colliders.size());
            colliders.emplace_back();
        }
        ColliderEntry& e = colliders[slot];
        e = ColliderEntry{};
        e.collider = &c;
        e.serial = keepSerial ? keepSerial : nextSerial++;
        e.ignoreCount = keepIgnores;
        e.trigger = c.isTrigger;
        e.transform = &c.transform();
        e.poseVersion = e.transform->worldPoseVersion();
        e.settings = SettingsOf(c);
        e.shape = DescribeShape(e.settings, e.transform->lossyScale());
        e.btShape = MakeShape(e.shape);
        c.m_world = &owner;
        c.m_slot = slot;
        if (Rigidbody* rb = c.attachedRigidbody(); rb && rb->m_body) e.bodySlot = rb->m_body->getUserIndex();
        if (e.bodySlot >= 0 && !e.trigger) {
            e.child = true;
            TransformPose(e, e.position, e.rotation);
            bodies[e.bodySlot].children.push_back(slot);
            RebuildCompound(e.bodySlot);
            return;
        }
        TransformPose(e, e.position, e.rotation);
        e.object = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *e.object;
        o.setCollisionShape(e.btShape.get());
        o.setUserIndex(slot);
        o.setUserIndex2(k_kindCollider);
        int flags = e.bodySlot >= 0 ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.setCollisionFlags(flags);
        o.setWorldTransform(Pose(e.position, e.rotation));
        o.forceActivationState(DISABLE_DEACTIVATION);
        dynamics.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        if (e.bodySlot >= 0) bodies[e.bodySlot].followers.push_back(slot);
    }

    // Takes the entry out of Bullet and frees its slot; no report names it again unless `rebuilding`.
    void RemoveCollider(Collider& c, bool fromBody = false, bool rebuilding = false) {
        int slot = c.m_slot;
        ColliderEntry& e = colliders[slot];
        if (!rebuilding) {
            ForgetPairs(e.serial);
            if (e.ignoreCount > 0) ForgetIgnores(e.serial);
        }
        if (e.child) {
            if (!fromBody) {
                auto& list = bodies[e.bodySlot].children;
                list.erase(std::find(list.begin(), list.end(), slot));
                RebuildCompound(e.bodySlot);
            }
        } else {
            if (e.bodySlot >= 0 && !fromBody) {
                auto& list = bodies[e.bodySlot].followers;
                list.erase(std::find(list.begin(), list.end(), slot));
            }
            dynamics.removeCollisionObject(e.object.get());
        }
        e = ColliderEntry{};
        freeColliders.push_back(slot);
        c.m_world = nullptr;
        c.m_slot = -1;
    }

    // Builds the collider's Bullet side afresh (trigger flag changed, body joined or left) keeping its place in
    // the report order, its ignored pairs and its current contacts.
    void RebuildCollider(Collider& c, bool fromBody = false) {
        ColliderEntry& e = colliders[c.m_slot];
        std::uint32_t serial = e.serial;
        int ignores = e.ignoreCount;
        RemoveCollider(c, fromBody, true);
        AddCollider(c, serial, ignores);
        for (TouchPair& p : touching) {
            if (p.serialA == serial) p.slotA = c.m_slot;
            if (p.serialB == serial) p.slotB = c.m_slot;
        }
    }

    void ForgetPairs(std::uint32_t serial) {
        auto gone = [serial](const TouchPair& p) { return p.serialA == serial || p.serialB == serial; };
        touching.erase(std::remove_if(touching.begin(), touching.end(), gone), touching.end());
    }

    void ForgetIgnores(std::uint32_t serial) {
        for (auto it = ignoredPairs.begin(); it != ignoredPairs.end();) {
            auto a = static_cast<std::uint32_t>(*it >> 32), b = static_cast<std::uint32_t>(*it & 0xffffffffu);
            if (a == serial || b == serial) {
                std::uint32_t other = a == serial ? b : a;
                for (auto& e : colliders)
                    if (e.collider && e.serial == other) --e.ignoreCount;
                it = ignoredPairs.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Re-adding an object makes the broadphase look for its pairs afresh.
    void Readd(btCollisionObject* o) {
        if (auto* rb = btRigidBody::upcast(o)) {
            dynamics.removeRigidBody(rb);
            dynamics.addRigidBody(rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
            ApplyActivation(*rb, bodies[o->getUserIndex()].isKinematic);
        } else {
            dynamics.removeCollisionObject(o);
            dynamics.addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        }
    }

    void SyncColliderIn(int slot) {
        ColliderEntry& e = colliders[slot];
        Collider& c = *e.collider;
        if (c.isTrigger != e.trigger) {
            RebuildCollider(c);
            return;
        }
        // Only a moved transform or edited settings cost more than these two comparisons.
        ShapeSettings settings = SettingsOf(c);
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
        bool moved = !(p == e.position) || !(q == e.rotation);
        if (!shapeChanged && !moved) return;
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
        if (moved && e.bodySlot < 0 && !e.moving) {
            e.moving = true;
            o.setCollisionFlags((o.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
            Readd(&o);
        } else {
            dynamics.updateSingleAabb(&o);
        }
    }

    // ---- bodies -------------------------------------------------------------------------------------------

    void AddBody(Rigidbody& rb) {
        int slot;
        if (!freeBodies.empty()) {
            slot = freeBodies.back();
            freeBodies.pop_back();
        } else {
            slot = static_cast<int>(bodies.size());
            bodies.emplace_back();
        }
        BodyEntry& b = bodies[slot];
        b = BodyEntry{};
        b.rb = &rb;
        b.compound = std::make_unique<btCompoundShape>(false);
        b.empty = std::make_unique<btEmptyShape>();
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b.empty.get());
        b.body = std::make_unique<btRigidBody>(info);
        btRigidBody& body = *b.body;
        body.setUserIndex(slot);
        body.setUserIndex2(k_kindBody);
        const Transform& t = rb.transform();
        rb.m_syncedPosition = t.position();
        rb.m_syncedRotation = t.rotation();
        rb.m_syncedVersion = t.worldPoseVersion();
        btTransform pose = Pose(rb.m_syncedPosition, rb.m_syncedRotation);
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        rb.m_body = &body;
        rb.m_world = &owner;
        dynamics.addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        ApplySettings(slot);
        body.setLinearVelocity(ToBt(rb.m_velocity));
        body.setAngularVelocity(ToBt(rb.m_angularVelocity));
        // Colliders enabled before the body join it.
        for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(true))
            if (c->m_world == &owner && c->attachedRigidbody() == &rb) RebuildCollider(*c);
    }

    void RemoveBody(Rigidbody& rb) {
        int slot = rb.m_body->getUserIndex();
        BodyEntry& b = bodies[slot];
        rb.m_velocity = FromBt(b.body->getLinearVelocity());
        rb.m_angularVelocity = FromBt(b.body->getAngularVelocity());
        struct Member {
            Collider* collider;
            std::uint32_t serial;
            int ignores;
            bool stays;
        };
        std::vector<Member> members;
        for (const auto* list : {&b.children, &b.followers})
            for (int s : *list) {
                const ColliderEntry& e = colliders[s];
                members.push_back({e.collider, e.serial, e.ignoreCount, e.collider->isActiveAndEnabled()});
            }
        for (const Member& m : members) RemoveCollider(*m.collider, true, m.stays);
        dynamics.removeRigidBody(b.body.get());
        bodies[slot] = BodyEntry{};
        freeBodies.push_back(slot);
        rb.m_body = nullptr;
        rb.m_world = nullptr;
        // Colliders that stay enabled carry on without the body, keeping their contacts.
        for (const Member& m : members) {
            if (!m.stays) continue;
            AddCollider(*m.collider, m.serial, m.ignores);
            for (TouchPair& p : touching) {
                if (p.serialA == m.serial) p.slotA = m.collider->m_slot;
                if (p.serialB == m.serial) p.slotB = m.collider->m_slot;
            }
        }
    }

    void RebuildCompound(int slot) {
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
        if (b.children.size() == 1) {
            const ColliderEntry& only = colliders[b.children[0]];
            if (only.position.sqrMagnitude() < 1e-12f && std::fabs(only.rotation.w) > 1.0f - 1e-6f)
                shape = only.btShape.get();
        }
        body.setCollisionShape(shape);
        if (body.getBroadphaseHandle()) {
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(body.getBroadphaseHandle(), &dispatcher);
            Readd(&body);
        }
        b.applied = false;
        ApplySettings(slot);
    }

    void ApplyActivation(btRigidBody& body, bool kinematic) {
        if (kinematic) {
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            body.forceActivationState(ACTIVE_TAG);
            body.activate(true);
        }
    }

    void ApplySettings(int slot) {
        BodyEntry& b = bodies[slot];
        const Rigidbody& rb = *b.rb;
        if (b.applied && b.mass == rb.mass && b.drag == rb.drag && b.angularDrag == rb.angularDrag &&
            b.useGravity == rb.useGravity && b.isKinematic == rb.isKinematic && b.constraints == rb.constraints)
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

        if (rb.isKinematic) {
            body.setMassProps(0, btVector3(0, 0, 0));
            body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            btScalar m = std::max(rb.mass, 1e-4f);
            btVector3 inertia(0, 0, 0);
            if (b.children.empty())
                inertia = btVector3(1, 1, 1) * (0.1f * m);
            else
                body.getCollisionShape()->calculateLocalInertia(m, inertia);
            body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setMassProps(m, inertia);
        }
        body.updateInertiaTensor();
        if (kinematicChanged && body.getBroadphaseHandle()) {
            dynamics.removeRigidBody(&body);
            dynamics.addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        }
        ApplyActivation(body, rb.isKinematic);
        if (rb.useGravity) {
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(ToBt(gravity));
        } else {
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
        body.setDamping(std::clamp(1.0f - std::exp(-std::max(rb.drag, 0.0f)), 0.0f, 1.0f),
                        std::clamp(1.0f - std::exp(-std::max(rb.angularDrag, 0.0f)), 0.0f, 1.0f));
        auto keep = [&](RigidbodyConstraints f) { return HasConstraint(rb.constraints, f) ? 0.0f : 1.0f; };
        body.setLinearFactor(btVector3(keep(RigidbodyConstraints::FreezePositionX),
                                       keep(RigidbodyConstraints::FreezePositionY),
                                       keep(RigidbodyConstraints::FreezePositionZ)));
        body.setAngularFactor(btVector3(keep(RigidbodyConstraints::FreezeRotationX),
                                        keep(RigidbodyConstraints::FreezeRotationY),
                                        keep(RigidbodyConstraints::FreezeRotationZ)));
        // Fast small bodies (projectiles) sweep so they do not pass through thin walls.
        if (!b.children.empty() && !rb.isKinematic) {
            btVector3 lo, hi;
            body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
            btVector3 size = hi - lo;
            float smallest = std::min({size.x(), size.y(), size.z()});
            body.setCcdMotionThreshold(0.5f * smallest);
            body.setCcdSweptSphereRadius(0.4f * smallest);
        } else {
            body.setCcdMotionThreshold(0);
        }
    }

    void SyncBodyIn(int slot) {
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

    void SyncBodyOut(int slot) {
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
            TransformPose(e, e.position, e.rotation);
            e.poseVersion = e.transform->worldPoseVersion();
            e.object->setWorldTransform(Pose(e.position, e.rotation));
            dynamics.updateSingleAabb(e.object.get());
        }
    }

    // ---- step and reports ---------------------------------------------------------------------------------

    void Step(float dt) {
        for (std::size_t i = 0; i < colliders.size(); ++i)
            if (colliders[i].collider) SyncColliderIn(static_cast<int>(i));
        for (std::size_t i = 0; i < bodies.size(); ++i)
            if (bodies[i].rb) SyncBodyIn(static_cast<int>(i));
        dynamics.stepSimulation(dt, 0);
        for (std::size_t i = 0; i < bodies.size(); ++i)
            if (bodies[i].rb) SyncBodyOut(static_cast<int>(i));
        CollectTouching();
        QueueReports();
        Deliver();
    }

    void CollectTouching() {
        found.clear();
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            for (int k = 0; k < m->getNumContacts(); ++k) {
                const btManifoldPoint& pt = m->getContactPoint(k);
                if (pt.getDistance() > k_touchDistance) continue;
                ColliderEntry* a = Resolve(m->getBody0(), pt.m_index0);
                ColliderEntry* b = Resolve(m->getBody1(), pt.m_index1);
                if (!a || !b || a == b || !CollidersMayTouch(*a, *b)) continue;
                TouchPair p;
                if (a->serial > b->serial) std::swap(a, b);
                p.serialA = a->serial;
                p.serialB = b->serial;
                p.slotA = a->collider->m_slot;
                p.slotB = b->collider->m_slot;
                p.trigger = a->trigger || b->trigger;
                // Solid pairs report only when something dynamic takes part.
                if (!p.trigger && !IsDynamic(*a) && !IsDynamic(*b)) continue;
                p.manifold = m;
                if (!found.empty() && found.back().key() == p.key()) continue;
                found.push_back(p);
            }
        }
        std::sort(found.begin(), found.end(), [](const TouchPair& x, const TouchPair& y) { return x.key() < y.key(); });
        found.erase(std::unique(found.begin(), found.end(),
                                [](const TouchPair& x, const TouchPair& y) { return x.key() == y.key(); }),
                    found.end());
    }

    void FillContacts(Report& r, const TouchPair& p) {
        const btPersistentManifold* m = p.manifold;
        for (int k = 0; k < m->getNumContacts() && r.pointCount < Collision::k_maxContacts; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > k_touchDistance) continue;
            ColliderEntry* a = Resolve(m->getBody0(), pt.m_index0);
            ColliderEntry* b = Resolve(m->getBody1(), pt.m_index1);
            if (!a || !b) continue;
            bool forward = a->serial == p.serialA && b->serial == p.serialB;
            bool backward = a->serial == p.serialB && b->serial == p.serialA;
            if (!forward && !backward) continue;
            ContactPoint& c = r.points[r.pointCount++];
            c.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from body 1 towards body 0.
            c.normal = forward ? FromBt(pt.m_normalWorldOnB) : -FromBt(pt.m_normalWorldOnB);
            c.separation = pt.getDistance();
        }
        r.relativeVelocity = VelocityOf(colliders[p.slotA]) - VelocityOf(colliders[p.slotB]);
    }

    void QueueReports() {
        reports.clear();
        auto ti = touching.begin(), fi = found.begin();
        while (ti != touching.end() || fi != found.end()) {
            if (fi == found.end() || (ti != touching.end() && ti->key() < fi->key())) {
                if (ti->trigger) {
                    Report r;
                    r.kind = ReportKind::TriggerExit;
                    r.serialA = ti->serialA;
                    r.serialB = ti->serialB;
                    r.slotA = ti->slotA;
                    r.slotB = ti->slotB;
                    reports.push_back(r);
                }
                ++ti;
            } else if (ti == touching.end() || fi->key() < ti->key()) {
                Report r;
                r.kind = fi->trigger ? ReportKind::TriggerEnter : ReportKind::CollisionEnter;
                r.serialA = fi->serialA;
                r.serialB = fi->serialB;
                r.slotA = fi->slotA;
                r.slotB = fi->slotB;
                if (!fi->trigger) FillContacts(r, *fi);
                reports.push_back(r);
                ++fi;
            } else {
                ++ti;
                ++fi;
            }
        }
        touching.swap(found);
        for (auto& p : touching) p.manifold = nullptr;
    }

    // Calls `hook` on every enabled component of `self`'s object while both colliders stay in the world.
    template <typename F>
    void Notify(int selfSlot, std::uint32_t selfSerial, int otherSlot, std::uint32_t otherSerial, const char* hook,
                F&& call) {
        ColliderEntry* self = Live(selfSlot, selfSerial);
        if (!self || !Live(otherSlot, otherSerial)) return;
        // A handler may destroy its own component, the object or either collider: the report goes on to the other
        // components while both colliders are still in the world.
        world.ForEachComponentOf(self->collider->gameObject(), hook, call,
                                 [&] { return Live(selfSlot, selfSerial) && Live(otherSlot, otherSerial); });
    }

    void FillCollision(Collision& col, const Report& r, bool forA) {
        ColliderEntry& self = colliders[forA ? r.slotA : r.slotB];
        ColliderEntry& other = colliders[forA ? r.slotB : r.slotA];
        col.collider = other.collider;
        col.gameObject = &other.collider->gameObject();
        col.transform = &other.collider->transform();
        col.rigidbody = other.bodySlot >= 0 ? bodies[other.bodySlot].rb : nullptr;
        col.relativeVelocity = forA ? r.relativeVelocity : -r.relativeVelocity;
        col.contactCount = r.pointCount;
        for (int k = 0; k < r.pointCount; ++k) {
            ContactPoint c = r.points[k];
            if (!forA) c.normal = -c.normal;
            c.thisCollider = self.collider;
            c.otherCollider = other.collider;
            col.contacts[k] = c;
        }
    }

    void Deliver() {
        // Handlers may enable colliders (which never touch `reports`) or disable them (checked per call).
        for (std::size_t i = 0; i < reports.size(); ++i) {
            const Report r = reports[i];
            for (int side = 0; side < 2; ++side) {
                bool forA = side == 0;
                int selfSlot = forA ? r.slotA : r.slotB, otherSlot = forA ? r.slotB : r.slotA;
                std::uint32_t selfSerial = forA ? r.serialA : r.serialB, otherSerial = forA ? r.serialB : r.serialA;
                if (!Live(selfSlot, selfSerial) || !Live(otherSlot, otherSerial)) break;
                switch (r.kind) {
                    case ReportKind::TriggerEnter:
                        Notify(selfSlot, selfSerial, otherSlot, otherSerial, "OnTriggerEnter", [&](Component& c) {
                            c.OnTriggerEnter(*colliders[otherSlot].collider);
                        });
                        break;
                    case ReportKind::TriggerExit:
                        Notify(selfSlot, selfSerial, otherSlot, otherSerial, "OnTriggerExit", [&](Component& c) {
                            c.OnTriggerExit(*colliders[otherSlot].collider);
                        });
                        break;
                    case ReportKind::CollisionEnter: {
                        Collision col;
                        FillCollision(col, r, forA);
                        Notify(selfSlot, selfSerial, otherSlot, otherSerial, "OnCollisionEnter",
                               [&](Component& c) { c.OnCollisionEnter(col); });
                        break;
                    }
                }
            }
        }
        reports.clear();
    }

    // ---- filters ------------------------------------------------------------------------------------------

    // Drops cached contacts of a pair so the solver stops using them at once.
    void ClearContacts(btCollisionObject* a, btCollisionObject* b) {
        if (!a->getBroadphaseHandle() || !b->getBroadphaseHandle()) return;
        btBroadphasePair* pair =
            broadphase.getOverlappingPairCache()->findPair(a->getBroadphaseHandle(), b->getBroadphaseHandle());
        if (!pair || !pair->m_algorithm) return;
        btManifoldArray manifolds;
        pair->m_algorithm->getAllContactManifolds(manifolds);
        for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
    }

    void ClearFilteredContacts() {
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (!ObjectsMayTouch(m->getBody0(), m->getBody1())) m->clearManifold();
        }
    }

    // ---- queries ------------------------------------------------------------------------------------------

    static bool Passes(const ColliderEntry& e, int mask, bool triggers) {
        return e.collider && ((static_cast<std::uint32_t>(mask) >> LayerOf(*e.collider)) & 1u) &&
               (triggers || !e.trigger);
    }

    bool Contains(ColliderEntry& e, Vector3 p) {
        btTransform pose = BulletPose(e);
        Vector3 c = FromBt(pose.getOrigin());
        return (ShapeClosestPoint(e.shape, c, FromBt(pose.getRotation()), p) - p).sqrMagnitude() < 1e-10f;
    }

    float DistanceTo(ColliderEntry& e, Vector3 p) {
        btTransform pose = BulletPose(e);
        Vector3 c = FromBt(pose.getOrigin());
        return (ShapeClosestPoint(e.shape, c, FromBt(pose.getRotation()), p) - p).magnitude();
    }

    // Keeps `out` sorted nearest first, at most `capacity` entries.
    static void InsertHit(RaycastHit* out, int capacity, int& count, const RaycastHit& hit) {
        if (capacity <= 0) return;
        if (count == capacity && out[count - 1].distance <= hit.distance) return;
        int i = count < capacity ? count++ : count - 1;
        while (i > 0 && out[i - 1].distance > hit.distance) {
            out[i] = out[i - 1];
            --i;
        }
        out[i] = hit;
    }

    struct RayCallback : btCollisionWorld::RayResultCallback {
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

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (o->getUserIndex2() == k_kindBody) return !impl.bodies[o->getUserIndex()].children.empty();
            return Passes(impl.colliders[o->getUserIndex()], mask, triggers);
        }

        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            ColliderEntry* e = impl.Resolve(r.m_collisionObject, index);
            if (!e || !Passes(*e, mask, triggers)) return m_closestHitFraction;
            Vector3 origin = FromBt(from);
            // A ray that starts inside a shape does not hit it.
            if (r.m_hitFraction <= 1e-6f && impl.Contains(*e, origin)) return m_closestHitFraction;
            RaycastHit hit;
            hit.collider = e->collider;
            hit.distance = r.m_hitFraction * length;
            hit.point = FromBt(from.lerp(to, r.m_hitFraction));
            btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                             : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            hit.normal = FromBt(n.safeNormalize());
            if (all) {
                ++total;
                InsertHit(out, capacity, count, hit);
                return m_closestHitFraction;
            }
            if (r.m_hitFraction < m_closestHitFraction || count == 0) {
                m_closestHitFraction = r.m_hitFraction;
                m_collisionObject = r.m_collisionObject;
                out[0] = hit;
                count = total = 1;
            }
            return m_closestHitFraction;
        }
    };

    struct SweepCallback : btCollisionWorld::ConvexResultCallback {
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

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (o->getUserIndex2() == k_kindBody) return !impl.bodies[o->getUserIndex()].children.empty();
            return Passes(impl.colliders[o->getUserIndex()], mask, triggers);
        }

        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            ColliderEntry* e = impl.Resolve(r.m_hitCollisionObject, index);
            if (!e || !Passes(*e, mask, triggers)) return m_closestHitFraction;
            // Shapes the sphere overlaps where it starts are not hit.
            if (r.m_hitFraction <= 1e-6f && impl.DistanceTo(*e, origin) < radius) return m_closestHitFraction;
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

    struct OverlapCollector : btDbvt::ICollide {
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
};

// ---- PhysicsWorld -----------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : m(std::make_unique<Impl>(world, *this)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float dt) { m->Step(dt); }

Vector3 PhysicsWorld::gravity() const { return m->gravity; }

void PhysicsWorld::SetGravity(Vector3 g) {
    m->gravity = g;
    m->dynamics.setGravity(ToBt(g));
    for (auto& b : m->bodies)
        if (b.rb && b.useGravity) b.body->activate(true);
}

static void CheckLayer(int layer) {
    if (layer < 0 || layer >= LayerMask::k_layerCount) throw EngineError("layer numbers must be between 0 and 31");
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    CheckLayer(a);
    CheckLayer(b);
    auto set = [&](int x, int y) {
        if (ignore)
            m->layerMatrix[x] &= ~(1u << y);
        else
            m->layerMatrix[x] |= (1u << y);
    };
    set(a, b);
    set(b, a);
    if (ignore) m->ClearFilteredContacts();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    CheckLayer(a);
    CheckLayer(b);
    return ((m->layerMatrix[a] >> b) & 1u) == 0;
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (a.m_world != this || b.m_world != this || &a == &b) return;
    ColliderEntry& ea = m->colliders[a.m_slot];
    ColliderEntry& eb = m->colliders[b.m_slot];
    std::uint64_t key = PairKey(ea.serial, eb.serial);
    if (ignore) {
        if (!m->ignoredPairs.insert(key).second) return;
        ++ea.ignoreCount;
        ++eb.ignoreCount;
        m->ClearContacts(m->ObjectOf(ea), m->ObjectOf(eb));
    } else if (m->ignoredPairs.erase(key)) {
        --ea.ignoreCount;
        --eb.ignoreCount;
    }
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    if (a.m_world != this || b.m_world != this) return false;
    return m->ignoredPairs.count(PairKey(m->colliders[a.m_slot].serial, m->colliders[b.m_slot].serial)) > 0;
}

static bool HitsTriggers(const PhysicsWorld& w, QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && w.queriesHitTriggers);
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                           QueryTriggerInteraction q, RaycastHit* hit) {
    RaycastHit local;
    return RaycastAll(origin, direction, maxDistance, layerMask, q, hit ? hit : &local, 1, nullptr) > 0;
}

int PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                             QueryTriggerInteraction q, RaycastHit* out, int capacity, int* totalHits) {
    if (totalHits) *totalHits = 0;
    float len = direction.magnitude();
    if (len <= 0 || !(maxDistance > 0) || capacity <= 0) return 0;
    float distance = std::min(maxDistance, k_maxRayLength);
    btVector3 from = ToBt(origin), to = ToBt(origin + direction * (distance / len));
    // A single best hit is a closest-hit query; a list keeps looking past each hit.
    Impl::RayCallback cb(*m, layerMask, HitsTriggers(*this, q), from, to, distance, totalHits != nullptr, out,
                         capacity);
    m->dynamics.rayTest(from, to, cb);
    if (totalHits) *totalHits = cb.total;
    return cb.count;
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, int layerMask,
                              QueryTriggerInteraction q, RaycastHit* hit) {
    float len = direction.magnitude();
    if (len <= 0 || !(maxDistance > 0) || !(radius > 0)) return false;
    float distance = std::min(maxDistance, k_maxRayLength);
    Vector3 end = origin + direction * (distance / len);
    btSphereShape sphere(radius);
    btTransform from = Pose(origin, Quaternion::identity()), to = Pose(end, Quaternion::identity());
    RaycastHit local;
    Impl::SweepCallback cb(*m, layerMask, HitsTriggers(*this, q), origin, radius, distance, hit ? hit : &local);
    m->dynamics.convexSweepTest(&sphere, from, to, cb, 0);
    return cb.hitAny;
}

int PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction q,
                                Collider** out, int capacity, int* total) {
    if (total) *total = 0;
    if (!(radius >= 0)) return 0;
    Impl::OverlapCollector collector(*m, center, radius, layerMask, HitsTriggers(*this, q), out,
                                     std::max(capacity, 0));
    btDbvtVolume volume = btDbvtVolume::FromCR(ToBt(center), radius);
    for (btDbvt& set : m->broadphase.m_sets) set.collideTVNoStackAlloc(set.m_root, volume, m->queryStack, collector);
    if (total) *total = collector.total;
    return collector.count;
}

void PhysicsWorld::AddCollider(Collider& c) { m->AddCollider(c); }
void PhysicsWorld::RemoveCollider(Collider& c) {
    if (c.m_world == this) m->RemoveCollider(c);
}
void PhysicsWorld::AddBody(Rigidbody& rb) { m->AddBody(rb); }
void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    if (rb.m_world == this) m->RemoveBody(rb);
}
void PhysicsWorld::TeleportBody(Rigidbody& rb) {
    if (rb.m_world != this) return;
    Transform& t = rb.transform();
    btTransform pose = Pose(t.position(), t.rotation());
    rb.m_body->setWorldTransform(pose);
    rb.m_body->setInterpolationWorldTransform(pose);
    rb.m_body->activate(true);
    m->dynamics.updateSingleAabb(rb.m_body);
    rb.m_syncedPosition = t.position();
    rb.m_syncedRotation = t.rotation();
    rb.m_syncedVersion = t.worldPoseVersion();
}

int PhysicsWorld::colliderCount() const {
    return static_cast<int>(m->colliders.size() - m->freeColliders.size());
}
int PhysicsWorld::touchingPairCount() const { return static_cast<int>(m->touching.size()); }

BW_WORLD_SYSTEM(PhysicsWorld, 100);

}  // namespace engine
