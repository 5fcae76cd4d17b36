// The physics world's contact reports: the touching pairs read from Bullet's manifolds, what began and ended
// (ContactTracker), and the delivery of enter and exit hooks to the objects' components.
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

// Step calls this after the sync in and just before Bullet steps, so the points CollectTouching
// later reads for a trigger pair come from this step alone. The manifolds are emptied, not
// released, so the count taken up front holds through the loop.
void PhysicsWorld::Impl::ClearTriggerContacts() {
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        // One side without contact response is enough. Solid pairs must keep their points, since
        // Bullet's solver starts from the impulses cached in them.
        if (m->getNumContacts() > 0 && (!m->getBody0()->hasContactResponse() || !m->getBody1()->hasContactResponse()))
            m->clearManifold();
    }
}

// Bullet keeps manifolds per pair of objects, while reports are per pair of colliders. Each point
// is therefore resolved on its own: one manifold between bodies of several colliders can yield
// several pairs, and a pair is added once for each of its touching points.
void PhysicsWorld::Impl::CollectTouching() {
    contacts.BeginStep();
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // Distance is negative when shapes overlap, so deep points pass: -0.02 and 0.004 count
            // as touching, 0.01 does not.
            if (pt.getDistance() > k_touchDistance) continue;
            ColliderEntry* a = Resolve(m->getBody0(), pt.m_index0);
            ColliderEntry* b = Resolve(m->getBody1(), pt.m_index1);
            if (!a || !b || a == b || !CollidersMayTouch(*a, *b)) continue;
            TouchPair p;
            // Ordering by serial gives a pair the same identity whichever body Bullet lists first:
            // serials 9 and 4 become A = 4, B = 9. The swap must come before the slots are copied,
            // so that each slot goes with its serial.
            if (a->serial > b->serial) std::swap(a, b);
            p.serialA = a->serial;
            p.serialB = b->serial;
            p.slotA = a->collider->m_slot;
            p.slotB = b->collider->m_slot;
            p.trigger = a->trigger || b->trigger;
            // Solid pairs report only when something dynamic takes part.
            if (!p.trigger && !IsDynamic(*a) && !IsDynamic(*b)) continue;
            // Borrowed from Bullet. FillContacts reads it later in the same step, before any
            // handler runs and can remove objects.
            p.contacts = m;
            contacts.AddFound(p);
        }
    }
}

// Goes through the manifold again because it may also hold points of other colliders of the same
// two bodies; those match neither order of serials and are skipped. Points beyond k_maxContacts
// are dropped.
void PhysicsWorld::Impl::FillContacts(Report& r, const TouchPair& p) {
    const auto* m = static_cast<const btPersistentManifold*>(p.contacts);
    for (int k = 0; k < m->getNumContacts() && r.pointCount < Collision::k_maxContacts; ++k) {
        const btManifoldPoint& pt = m->getContactPoint(k);
        if (pt.getDistance() > k_touchDistance) continue;
        ColliderEntry* a = Resolve(m->getBody0(), pt.m_index0);
        ColliderEntry* b = Resolve(m->getBody1(), pt.m_index1);
        if (!a || !b) continue;
        // Forward means body 0 carries A, so Bullet's normal already points towards A. Backward
        // means the serial swap turned the pair round, and the normal is negated to point towards
        // A as well.
        bool forward = a->serial == p.serialA && b->serial == p.serialB;
        bool backward = a->serial == p.serialB && b->serial == p.serialA;
        if (!forward && !backward) continue;
        ContactPoint& c = r.points[r.pointCount++];
        c.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        // Bullet's normal points from body 1 towards body 0.
        c.normal = forward ? FromBt(pt.m_normalWorldOnB) : -FromBt(pt.m_normalWorldOnB);
        c.separation = pt.getDistance();
    }
    // As seen from A: speeds of 3 and 1 along x give 2 here, and FillCollision turns that into -2
    // for B.
    r.relativeVelocity = VelocityOf(colliders[p.slotA]) - VelocityOf(colliders[p.slotB]);
}

void PhysicsWorld::Impl::QueueReports() {
    reports.clear();
    pairReports.clear();
    // Alive separates pairs that came apart from pairs whose collider left the world, which must
    // get no exit.
    contacts.Diff(pairReports, [this](const TouchPair& p) { return Alive(p); });
    for (const PairReport& pr : pairReports) {
        Report r;
        r.kind = pr.kind;
        r.serialA = pr.pair.serialA;
        r.serialB = pr.pair.serialB;
        r.slotA = pr.pair.slotA;
        r.slotB = pr.pair.slotB;
        // The contact points are read now, while this step's manifolds are current.
        if (pr.kind == ReportKind::CollisionEnter) FillContacts(r, pr.pair);
        reports.push_back(r);
    }
}

// Reports are stored from A's side, so for B the velocity and normals are negated and the
// colliders trade places. Both slots must be live, which Deliver checks first.
void PhysicsWorld::Impl::FillCollision(Collision& col, const Report& r, bool forA) {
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

void PhysicsWorld::Impl::Deliver() {
    // Handlers may enable colliders (which never touch `reports`) or disable them (checked per call).
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const Report r = reports[i];
        for (int side = 0; side < 2; ++side) {
            bool forA = side == 0;
            int selfSlot = forA ? r.slotA : r.slotB, otherSlot = forA ? r.slotB : r.slotA;
            std::uint32_t selfSerial = forA ? r.serialA : r.serialB, otherSerial = forA ? r.serialB : r.serialA;
            // Checked again for the second side because handlers of the first may have removed
            // either collider. This break leaves the loop over the sides; those inside the switch
            // end only the switch.
            if (!Live(selfSlot, selfSerial) || !Live(otherSlot, otherSerial)) break;
            switch (r.kind) {
                case ReportKind::TriggerEnter:
                    Notify(selfSlot, selfSerial, otherSlot, otherSerial, "OnTriggerEnter", [&](Component& c) {
                        // Looked up for each component rather than held as a reference, since a
                        // handler that creates colliders can make the vector grow and move its
                        // entries.
                        c.OnTriggerEnter(*colliders[otherSlot].collider);
                    });
                    break;
                case ReportKind::TriggerExit:
                    Notify(selfSlot, selfSerial, otherSlot, otherSerial, "OnTriggerExit", [&](Component& c) {
                        c.OnTriggerExit(*colliders[otherSlot].collider);
                    });
                    break;
                case ReportKind::CollisionEnter: {
                    // Filled once per side and shared by that object's components. Its pointers to
                    // the other collider hold because Notify stops once either collider leaves.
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

}  // namespace engine
