// What a Bullet world holds and what its steps do, counted the same way for the game's world and a bare one, so a
// benchmark can show both sides doing the same work: objects by kind, broadphase trees and pairs, narrowphase
// pairs, manifolds and contact points, broadphase box updates per step and the filter groups and masks in use.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

namespace bench {

struct BulletCounts {
    int staticObjects = 0, kinematicObjects = 0;  // plain collision objects (not rigid bodies)
    int staticBodies = 0, kinematicBodies = 0, dynamicBodies = 0;
    int triggers = 0;  // objects without contact response (of any kind above)
    int active = 0, asleep = 0;
    int dynamicTreeLeaves = 0, fixedTreeLeaves = 0;
    int pairs = 0;            // in the broadphase pair cache
    int narrowphasePairs = 0; // pairs the dispatcher lets through to a collision algorithm
    // Pairs kept after their objects' broadphase boxes (as handed to Bullet) parted, and after their tree
    // leaves (those boxes as Bullet enlarged them) parted: Bullet drops a parted pair lazily, a tenth of the
    // pairs looked at per step.
    int boxesApart = 0, leavesApart = 0;
    int manifolds = 0, touchingManifolds = 0, contactPoints = 0;
    // (object kind, filter group, filter mask) -> objects
    std::map<std::pair<int, std::pair<int, int>>, int> filters;
    // (lower filter group, higher filter group) -> pairs, manifolds with contact points
    std::map<std::pair<int, int>, std::pair<int, int>> pairsByGroups;
};

inline BulletCounts CountBullet(const btDiscreteDynamicsWorld& world) {
    BulletCounts c;
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject* o = objects[i];
        const btRigidBody* body = btRigidBody::upcast(o);
        int kind;
        if (body) {
            if (o->isStaticObject() && !o->isKinematicObject()) kind = 2, ++c.staticBodies;
            else if (o->isKinematicObject()) kind = 3, ++c.kinematicBodies;
            else kind = 4, ++c.dynamicBodies;
        } else if (o->isKinematicObject()) {
            kind = 1, ++c.kinematicObjects;
        } else {
            kind = 0, ++c.staticObjects;
        }
        if (!o->hasContactResponse()) ++c.triggers;
        if (o->isActive()) ++c.active;
        else ++c.asleep;
        if (const btBroadphaseProxy* p = o->getBroadphaseHandle())
            ++c.filters[{kind, {p->m_collisionFilterGroup, p->m_collisionFilterMask}}];
    }
    auto* broadphase = const_cast<btDbvtBroadphase*>(dynamic_cast<const btDbvtBroadphase*>(world.getBroadphase()));
    auto* dispatcher = const_cast<btDispatcher*>(world.getDispatcher());
    if (broadphase) {
        c.dynamicTreeLeaves = broadphase->m_sets[0].m_leaves;
        c.fixedTreeLeaves = broadphase->m_sets[1].m_leaves;
        const btBroadphasePairArray& pairs = broadphase->getOverlappingPairCache()->getOverlappingPairArray();
        c.pairs = pairs.size();
        for (int i = 0; i < pairs.size(); ++i) {
            auto* a = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
            auto* b = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
            if (dispatcher->needsCollision(a, b)) ++c.narrowphasePairs;
            const auto* pa = static_cast<const btDbvtProxy*>(pairs[i].m_pProxy0);
            const auto* pb = static_cast<const btDbvtProxy*>(pairs[i].m_pProxy1);
            if (!TestAabbAgainstAabb2(pa->m_aabbMin, pa->m_aabbMax, pb->m_aabbMin, pb->m_aabbMax)) ++c.boxesApart;
            if (!Intersect(pa->leaf->volume, pb->leaf->volume)) ++c.leavesApart;
            int ga = pairs[i].m_pProxy0->m_collisionFilterGroup, gb = pairs[i].m_pProxy1->m_collisionFilterGroup;
            ++c.pairsByGroups[{std::min(ga, gb), std::max(ga, gb)}].first;
        }
    }
    c.manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < c.manifolds; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        c.contactPoints += n;
        c.touchingManifolds += n > 0 ? 1 : 0;
        int ga = m->getBody0()->getBroadphaseHandle()->m_collisionFilterGroup;
        int gb = m->getBody1()->getBroadphaseHandle()->m_collisionFilterGroup;
        if (n > 0) ++c.pairsByGroups[{std::min(ga, gb), std::max(ga, gb)}].second;
    }
    return c;
}

// Broadphase box updates between two steps: the proxies handed a box since the step before (btDbvtBroadphase
// lists each on its current stage until it has gone two steps without one), and those of them that left their
// fattened box and moved within the dynamic tree (its own count, halved at each step). Read right after each step.
struct BoxUpdateCounter {
    long long updated = 0, moved = 0;
    int steps = 0;
    unsigned lastMoved = 0;
    bool started = false;
    void AfterStep(const btDiscreteDynamicsWorld& world) {
        const auto* broadphase = dynamic_cast<const btDbvtBroadphase*>(world.getBroadphase());
        if (!broadphase) return;
        if (started) {
            // The step's collide moved the stage on: the list before it is the one filled since the last step.
            const int stage = (broadphase->m_stageCurrent + btDbvtBroadphase::STAGECOUNT - 1) % btDbvtBroadphase::STAGECOUNT;
            for (const btDbvtProxy* p = broadphase->m_stageRoots[stage]; p; p = p->links[1]) ++updated;
            moved += 2LL * broadphase->m_updates_done - lastMoved;  // after = (before + new) / 2
            ++steps;
        }
        started = true;
        lastMoved = broadphase->m_updates_done;
    }
};

inline void PrintBulletCounts(const char* side, const BulletCounts& c, const BoxUpdateCounter& boxes) {
    std::printf("%s: objects static %d, kinematic %d; bodies static %d, kinematic %d, dynamic %d; triggers %d; "
                "active %d, asleep %d\n",
                side, c.staticObjects, c.kinematicObjects, c.staticBodies, c.kinematicBodies, c.dynamicBodies,
                c.triggers, c.active, c.asleep);
    std::printf("%s: tree leaves dynamic %d, fixed %d; pairs %d (boxes apart %d, leaves apart %d), narrowphase %d; "
                "manifolds %d, touching %d, contact points %d\n",
                side, c.dynamicTreeLeaves, c.fixedTreeLeaves, c.pairs, c.boxesApart, c.leavesApart, c.narrowphasePairs,
                c.manifolds, c.touchingManifolds, c.contactPoints);
    if (boxes.steps > 0)
        std::printf("%s: per step, objects given a broadphase box %.1f, of them moved within the dynamic tree %.1f\n",
                    side, static_cast<double>(boxes.updated) / boxes.steps, static_cast<double>(boxes.moved) / boxes.steps);
    static const char* kinds[] = {"static object", "kinematic object", "static body", "kinematic body", "dynamic body"};
    for (const auto& [key, count] : c.filters)
        std::printf("%s:   %4d %-16s group %08x mask %08x\n", side, count, kinds[key.first],
                    static_cast<unsigned>(key.second.first), static_cast<unsigned>(key.second.second));
    for (const auto& [groups, count] : c.pairsByGroups)
        std::printf("%s:   groups %08x-%08x: %5d pairs, %5d touching\n", side, static_cast<unsigned>(groups.first),
                    static_cast<unsigned>(groups.second), count.first, count.second);
}

}  // namespace bench
