#pragma once
// The inside of PhysicsWorld, shared by its sources (bodies, sync, reports, queries); only they include it.
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

struct PhysicsWorld::Impl : TransformWatcher {
    // Contact points closer than this count as touching (Bullet keeps points up to its breaking threshold).
    static constexpr float k_touchDistance = 0.005f;
    // An infinite ray is cast this far.
    static constexpr float k_maxRayLength = 100000.0f;
    static constexpr float k_minExtent = 0.001f;
    // Bullet rounds box edges by the margin; kept small so casts graze edges where the box really ends.
    static constexpr float k_boxMargin = 0.01f;
    // Bullet user index 2 marks what a collision object stands for.
    static constexpr int k_kindCollider = 0;
    static constexpr int k_kindBody = 1;
    // Moving objects keep a broadphase box larger than their shape's: a margin all round, stretched ahead along
    // their motion. Bullet moves an object in its broadphase tree, and looks through both trees for its pairs,
    // each time its box leaves the box it had; with the larger box a walker does that every few steps instead
    // of every step. Pairs come from the boxes and contacts from the shapes, so only the pairs looked at change.
    static constexpr float k_fatMargin = 0.1f;
    static constexpr float k_fatSteps = 4.0f;      // steps of motion the box reaches ahead
    static constexpr float k_fatReach = 1.0f;      // at most this far
    static constexpr float k_fatMaxStep = 2.0f;    // a move longer than this is a jump: nothing ahead

    static btVector3 ToBt(Vector3 v) { return bullet::ToBt(v); }
    static btQuaternion ToBt(Quaternion q) { return bullet::ToBt(q); }
    static Vector3 FromBt(const btVector3& v) { return bullet::FromBt(v); }
    static Quaternion FromBt(const btQuaternion& q) { return bullet::FromBt(q); }
    static btTransform Pose(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }
    static bool SamePosition(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
    static std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
        if (a > b) std::swap(a, b);
        return (static_cast<std::uint64_t>(a) << 32) | b;
    }
    static int LayerOf(const Collider& c) {
        return std::clamp(c.gameObject().layer(), 0, LayerMask::k_layerCount - 1);
    }
    static std::unique_ptr<btCollisionShape> MakeShape(const ScaledShape& s);

    // The fields every step reads of an entry that moved, and the pair tests of every pair, come first and share
    // one cache line (entries start on one): at a thousand moving colliders the walks are bound by memory.
    struct alignas(64) ColliderEntry {
        Collider* collider = nullptr;  // null: free slot
        Transform* transform = nullptr;
        // The top of its transform's hierarchy as of the last sync. Colliders under different tops are never one
        // another's parent or child, which the pair tests ask of every pair each step; a re-parent of the
        // transform or of a parent makes the pose stale, so the next sync sees it.
        const Transform* top = nullptr;
        std::uint32_t serial = 0;      // enable order; never reused
        std::uint32_t poseVersion = 0;  // the transform's worldPoseVersion when last synced
        int bodySlot = -1;     // the body it is a child of, or the body a standalone trigger follows
        int layer = 0;         // its object's layer as of the last step (what pairing and reports go by)
        int ignoreCount = 0;   // entries of the ignored-pair list naming it
        int nextOnTransform = -1;  // the next entry watching the same transform
        bool child = false;
        bool moving = false;   // a standalone collider without a body that has moved: kinematic from then on
        bool trigger = false;
        bool queued = false;   // in `moved`, to be synced at the next step
        // Its settings, trigger flag or layer changed since the last sync. They change only through the
        // collider's and object's accessors, which say so: a collider that only moved is synced from its
        // transform, without reading the collider or its object.
        bool edited = false;
        bool off = false;      // switched off (disabled, deactivated): kept in Bullet, but pairs with nothing
        bool polled = false;   // its transform has another watcher: looked at every step (in `polled`)
        std::unique_ptr<btCollisionObject> object;  // when standalone (not a child of a body's compound)
        Vector3 position;      // world pose (standalone) or pose relative to the body (child) at the last sync
        Quaternion rotation;
        ScaledShape shape;
        ShapeSettings settings;  // the collider's settings the Bullet shape was built from
        std::unique_ptr<btCollisionShape> btShape;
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
        CollisionDetectionMode detection = CollisionDetectionMode::Discrete;
        bool applied = false;
        bool off = false;        // switched off: kept in Bullet asleep, without pairs; its velocity kept in the rb
        bool inReview = false;   // in `review`
        Vector3 preStepVelocity;
    };

    // A report to deliver, with the collision data (as seen from A) read while the contacts were current.
    struct Report {
        ReportKind kind = ReportKind::TriggerEnter;
        std::uint32_t serialA = 0, serialB = 0;
        int slotA = -1, slotB = -1;
        std::array<ContactPoint, Collision::k_maxContacts> points{};
        int pointCount = 0;
        Vector3 relativeVelocity;
    };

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
            // The layer matrix first: each proxy carries its layers as group bits and what they meet as mask.
            if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
                !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
                return false;
            auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
            auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
            return !impl->IsOff(a) && !impl->IsOff(b) && (!impl->IsStill(a) || !impl->IsStill(b));
        }
    };
    // Bullet recomputes the box of every active object each step, static ones included. Here only rigid
    // bodies need it: the world sets the box of every other object itself whenever it places or reshapes it
    // (adding, moving, resizing a collider, carrying a body's triggers).
    struct DynamicsWorld : btDiscreteDynamicsWorld {
        using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
        Impl* impl = nullptr;
        void updateAabbs() override {
            for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
                btRigidBody* body = m_nonStaticRigidBodies[i];
                if (body->isActive()) impl->FitBox(*body, body->getLinearVelocity() * impl->stepSeconds);
            }
        }
    };
    // Adds or drops the broadphase pairs of one object with everything its box overlaps (as Bullet does when
    // an object enters or leaves the world, without looking through the whole pair cache).
    struct ProxyPairer;
    struct RayCallback;
    struct SweepCallback;
    struct OverlapCollector;

    World& world;
    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config, this};
    btDbvtBroadphase broadphase;
    BroadphaseFilter filter{this};
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    Vector3 gravity{0, -9.81f, 0};
    float stepSeconds = 0.02f;  // the step being taken

    std::vector<ColliderEntry> colliders;
    std::vector<int> freeColliders;
    std::vector<BodyEntry> bodies;
    std::vector<int> freeBodies;
    std::uint32_t nextSerial = 1;
    // Entries whose transform moved or whose settings changed since the last step (each once: `queued`).
    std::vector<int> moved;
    // Entries whose transform another watcher has: they cannot hear of its moves, so each step looks.
    std::vector<int> polled;
    std::vector<int> syncing;
    int offColliders = 0;
    // Bodies switched on or off since the last step, looked at again before it: a part left off while its body
    // came back leaves the body, a body left off while parts came back lets them go on alone.
    std::vector<int> review;
    // RemoveBody's list of the body's colliders, kept from one removal to the next.
    struct RemovedMember {
        Collider* collider;
        std::uint32_t serial;
        int ignores;
        bool stays;
    };
    std::vector<RemovedMember> removedMembers;

    std::array<std::uint32_t, LayerMask::k_layerCount> layerMatrix{};
    // Pairs of colliders told to ignore each other (IgnoreCollision), by their serials' pair key, kept sorted;
    // each with the slots of its lower and higher serial, so forgetting a collider's pairs finds the others.
    struct IgnoredPair {
        std::uint64_t key = 0;
        int slotLow = -1, slotHigh = -1;
    };
    std::vector<IgnoredPair> ignoredPairs;

    ContactTracker contacts;
    std::vector<PairReport> pairReports;
    std::vector<Report> reports;
    btAlignedObjectArray<const btDbvtNode*> queryStack;

    Impl(World& w, PhysicsWorld& o);
    ~Impl();

    // ---- lookup (PhysicsBodies.cpp) ---------------------------------------------------------------------
    ColliderEntry* Live(int slot, std::uint32_t serial);
    ColliderEntry* Resolve(const btCollisionObject* o, int index);
    bool IsStill(const btCollisionObject* o) const;
    bool IsOff(const btCollisionObject* o) const;
    // Both colliders of a pair touching before are still in the world as they were.
    bool Alive(const TouchPair& p) { return Live(p.slotA, p.serialA) && Live(p.slotB, p.serialB); }
    // The body a collider joins (switched off or not), or -1.
    int BodySlotOf(const Collider& c) const;
    bool IsDynamic(const ColliderEntry& e) const;
    Vector3 VelocityOf(const ColliderEntry& e) const;
    bool CollidersMayTouch(const ColliderEntry& a, const ColliderEntry& b) const;
    bool ObjectsMayTouch(const btCollisionObject* a, const btCollisionObject* b);
    btCollisionObject* ObjectOf(const ColliderEntry& e);
    // The shape's world pose as Bullet has it.
    btTransform BulletPose(const ColliderEntry& e);
    // The shape's pose from the transforms: world for standalone entries, relative to the body for children.
    void TransformPose(const ColliderEntry& e, Vector3& p, Quaternion& q);

    template <typename F>
    void ForEachCollider(const btCollisionObject* o, F&& f) {
        if (o->getUserIndex2() == k_kindCollider) {
            f(colliders[o->getUserIndex()]);
        } else {
            for (int slot : bodies[o->getUserIndex()].children) f(colliders[slot]);
        }
    }

    // ---- colliders and bodies (PhysicsBodies.cpp) --------------------------------------------------------
    void AddCollider(Collider& c, std::uint32_t keepSerial = 0, int keepIgnores = 0);
    // Takes the entry out of Bullet and frees its slot; no report names it again unless `rebuilding`.
    void RemoveCollider(Collider& c, bool fromBody = false, bool rebuilding = false);
    // Builds the collider's Bullet side afresh (trigger flag changed, body joined or left) keeping its place in
    // the report order, its ignored pairs and its current contacts.
    void RebuildCollider(Collider& c, bool fromBody = false);
    bool IsIgnored(std::uint32_t serialA, std::uint32_t serialB) const;
    // Adds (true) or drops (false) the pair of two live entries; whether the list changed.
    bool SetIgnored(ColliderEntry& a, int slotA, ColliderEntry& b, int slotB, bool ignore);
    void ForgetIgnores(std::uint32_t serial);
    // The entry of `serial` moved to `slot` (rebuilt): its ignored pairs follow.
    void RebindIgnores(std::uint32_t serial, int slot);
    // Re-adding an object makes the broadphase look for its pairs afresh.
    void Readd(btCollisionObject* o);
    // The layer bits an object's broadphase proxy carries: the layers of its colliders, and the layers those
    // meet by the matrix (for a body, any of its colliders'); pairs the matrix forbids are never made.
    int FilterGroup(const btCollisionObject* o) const;
    int FilterMask(const btCollisionObject* o) const;
    void ApplyFilter(btCollisionObject* o);
    // A collider's object changed layer (seen at a step) or the matrix changed.
    void LayerChanged(int slot);
    void MatrixChanged(int a, int b, bool ignore);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);

    // ---- switching off and on (PhysicsPooling.cpp) ---------------------------------------------------------
    // A disabled collider or body stays in Bullet, asleep and without pairs, so that enabling it again (a pool
    // handing the object out) costs a few tree lookups and no allocation. It reports, blocks and answers
    // queries exactly as one that left the world: no exit for its pairs, a fresh enter (new serial) when it
    // comes back, ignored pairs forgotten. Anything off the cheap path (a body's part switched off while the
    // body stays, a body whose parts outlive it) takes the full remove.
    void DisableCollider(Collider& c);
    void SwitchOnCollider(Collider& c);
    void DisableBody(Rigidbody& rb);
    void SwitchOnBody(Rigidbody& rb);
    void DropPairs(btCollisionObject* o);
    void FindPairs(btCollisionObject* o);
    void Review(int bodySlot);
    void ReviewBodies();
    void RebuildCompound(int slot);
    void ApplyActivation(btRigidBody& body, bool kinematic);
    void ApplySettings(int slot);
    // Puts the body where its transform is (adding, teleporting, coming back).
    void PlaceBody(Rigidbody& rb, btRigidBody& body);
    // Entries on one transform form a list whose head is the transform's watch tag.
    void Watch(int slot);
    void Unwatch(int slot);
    void TransformMoved(int tag) override;
    // The entry is looked at at the next step (once however often it is queued).
    void Queue(int slot);
    // Its collider's settings, trigger flag or layer changed: looked at, with its pose, at the next step.
    void Edited(int slot);

    // ---- sync (PhysicsSync.cpp) ---------------------------------------------------------------------------
    // Gives a moving object a fresh broadphase box if its shape's box (as Bullet pads it) left the one it has,
    // or always (`refit`: placed, reshaped). `motion`: how far it moved in its last step.
    void FitBox(btCollisionObject& o, const btVector3& motion, bool refit = false);
    void Step(float dt);
    // `placing`: the collider is coming back (switched on), not moving: a static one stays static; its settings
    // are read afresh.
    void SyncColliderIn(int slot, bool placing = false);
    void SyncBodyIn(int slot);
    void SyncBodyOut(int slot);

    // ---- reports (PhysicsReports.cpp) ---------------------------------------------------------------------
    // A trigger pair touches when the step's narrowphase finds its shapes overlapping. Bullet keeps a pair's
    // contact points from step to step and drops one only once it separates along its normal or slides off
    // sideways: a point left by a shape that went on through the other only grows deeper, for as long as the
    // pair lasts. Nothing is solved for triggers, so their contacts start each step empty.
    void ClearTriggerContacts();
    void CollectTouching();
    void FillContacts(Report& r, const TouchPair& p);
    void QueueReports();
    void FillCollision(Collision& col, const Report& r, bool forA);
    void Deliver();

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

    // ---- filters (PhysicsWorld.cpp) -----------------------------------------------------------------------
    // Drops cached contacts of a pair so the solver stops using them at once.
    void ClearContacts(btCollisionObject* a, btCollisionObject* b);
    void ClearFilteredContacts();

    // ---- queries (PhysicsQueries.cpp) ---------------------------------------------------------------------
    static bool Passes(const ColliderEntry& e, int mask, bool triggers);
    // Whether a cast should look at the object behind a broadphase proxy at all.
    bool MayHit(const btBroadphaseProxy* proxy, int mask, bool triggers) const;
    bool Contains(ColliderEntry& e, Vector3 p);
    float DistanceTo(ColliderEntry& e, Vector3 p);
    // Keeps `out` sorted nearest first, at most `capacity` entries.
    static void InsertHit(RaycastHit* out, int capacity, int& count, const RaycastHit& hit);
};

}  // namespace engine
