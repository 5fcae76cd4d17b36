/*
 * Keeps the local position, rotation and scale as the source and derives a cached world matrix,
 * rotation and scale from them on demand. A setter stores a local value and calls InvalidateWorld,
 * which flags the stale part of the hierarchy, moves versions on and tells watchers; a reader
 * calls RefreshWorld, which recomputes the stale stretch of the parent chain. World-space setters
 * convert into the parent's space and end in the local setters. Re-parenting edits both child
 * lists, invalidates, restores the world placement if asked, and reports an activation change
 * last.
 */
#include "platform/engine/Transform.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace engine {

namespace {

// Exact comparison without a tolerance, so the smallest step counts as a change. A NaN never
// equals itself, so setting one invalidates each time a cached placement was read.
bool TransformSameVector(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool TransformSameRotation(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// The walks' scratch lists, one per thread, made with room for hierarchies far deeper and wider than a scene's
// (made with the world, MakeWalkScratch): a walk grows them only past that, and they keep what they grew to.
constexpr std::size_t k_TransformWalkReserved = 256;
// Each element type has its own list: InvalidateWorld uses Transform* and RefreshWorld const
// Transform*, so a placement read from inside TransformMoved does not overwrite the pending list.
template <typename T>
std::vector<T>& TransformWalkScratch() {
    thread_local std::vector<T> scratch = [] {
        std::vector<T> v;
        v.reserve(k_TransformWalkReserved);
        return v;
    }();
    return scratch;
}

}  // namespace

void Transform::MakeWalkScratch() {
    TransformWalkScratch<Transform*>();
    TransformWalkScratch<const Transform*>();
}

void Transform::SetLocalPosition(Vector3 p) {
    if (TransformSameVector(p, m_localPosition)) return;
    m_localPosition = p;
    InvalidateWorld();
}

void Transform::SetLocalRotation(Quaternion q) { SetLocalRotationExactly(q.normalized()); }

// Stores q as given, so callers must pass a unit quaternion.
void Transform::SetLocalRotationExactly(Quaternion q) {
    if (TransformSameRotation(q, m_localRotation)) return;
    m_localRotation = q;
    InvalidateWorld();
}

void Transform::SetLocalScale(Vector3 s) {
    if (TransformSameVector(s, m_localScale)) return;
    m_localScale = s;
    InvalidateWorld();
}

// InvalidateWorld skips a transform that is already stale. Without the refresh here, a reader
// given version 5 while stale would be given 5 again after the next move.
std::uint32_t Transform::worldPoseVersion() const {
    // Reading makes the cache current, so the next change is sure to move the version on.
    if (m_worldStale) RefreshWorld();
    return m_worldVersion;
}

void Transform::InvalidateWorld() {
    if (m_worldStale) return;
    m_worldStale = true;
    ++m_worldVersion;
    if (m_watcher) m_watcher->TransformMoved(m_watchTag);
    // The children are stale already and their versions moved on, so a repeated move costs the
    // same however many there are.
    if (m_belowStale) return;
    std::vector<Transform*>& pending = TransformWalkScratch<Transform*>();
    pending.clear();
    for (Transform* c : m_children)
        if (!c->m_worldStale) pending.push_back(c);
    m_belowStale = true;
    while (!pending.empty()) {
        Transform* t = pending.back();
        pending.pop_back();
        if (t->m_worldStale) continue;
        t->m_worldStale = true;
        ++t->m_worldVersion;
        // A watcher must not set a transform from here: that would clear the pending list this
        // walk is still using.
        if (t->m_watcher) t->m_watcher->TransformMoved(t->m_watchTag);
        if (t->m_belowStale) continue;
        for (Transform* c : t->m_children)
            if (!c->m_worldStale) pending.push_back(c);
        t->m_belowStale = true;
    }
}

// Needs the parent's cache to be current; RefreshWorld sees to that.
void Transform::ComputeWorldFromParent() const {
    Matrix4x4 local = Matrix4x4::TRS(m_localPosition, m_localRotation, m_localScale);
    if (m_parent) {
        // This child is about to become current, so the parent's next move has to visit its
        // children again. Left set, the flag would make that move skip this child, which would
        // keep its old placement.
        m_parent->m_belowStale = false;
        m_worldMatrix = m_parent->m_worldMatrix * local;
        m_worldRotation = (m_parent->m_worldRotation * m_localRotation).normalized();
        m_worldScale = Vector3::Scale(m_parent->m_worldScale, m_localScale);
    } else {
        m_worldMatrix = local;
        m_worldRotation = m_localRotation;
        m_worldScale = m_localScale;
    }
    m_worldStale = false;
}

void Transform::RefreshWorld() const {
    if (!m_parent || !m_parent->m_worldStale) {
        ComputeWorldFromParent();
        return;
    }
    // Stale parents are brought up to date from the topmost down; a loop, so any depth is safe.
    std::vector<const Transform*>& chain = TransformWalkScratch<const Transform*>();
    chain.clear();
    // The walk may stop at the first current ancestor, because everything above a current
    // transform is current too. With a current root, stale A and stale B below it, B collects B, A
    // and then computes A, B.
    for (const Transform* t = this; t && t->m_worldStale; t = t->m_parent) chain.push_back(t);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->ComputeWorldFromParent();
}

// Goes through the parent's matrix only, so reading the position does not refresh this transform's
// own cache.
Vector3 Transform::position() const {
    return m_parent ? m_parent->WorldMatrix().MultiplyPoint(m_localPosition) : m_localPosition;
}

void Transform::SetPosition(Vector3 p) { SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(p) : p); }

Quaternion Transform::rotation() const {
    if (!m_parent) return m_localRotation;
    if (m_worldStale) RefreshWorld();
    return m_worldRotation;
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotationExactly(m_parent ? (Quaternion::Inverse(m_parent->rotation()) * q).normalized() : q.normalized());
}

Vector3 Transform::lossyScale() const {
    if (!m_parent) return m_localScale;
    if (m_worldStale) RefreshWorld();
    return m_worldScale;
}

Matrix4x4 Transform::localToWorldMatrix() const { return WorldMatrix(); }

Vector3 Transform::TransformPoint(Vector3 p) const { return WorldMatrix().MultiplyPoint(p); }

// Undoes each level from the root down: subtract the position, turn back, divide by the scale.
// With position 1, no rotation and scale 2 on an axis, 5 becomes (5 - 1) / 2 = 2. An axis of zero
// scale gives 0.
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    Vector3 inParent = m_parent ? m_parent->InverseTransformPoint(p) : p;
    Vector3 d = Quaternion::Inverse(m_localRotation) * (inParent - m_localPosition);
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(d.x, m_localScale.x), safeDiv(d.y, m_localScale.y), safeDiv(d.z, m_localScale.z)};
}

// A local delta is turned by the world rotation but not scaled.
void Transform::Translate(Vector3 delta, bool worldSpace) {
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 euler, bool worldSpace) {
    Quaternion q = Quaternion::Euler(euler);
    if (worldSpace) SetRotation(q * rotation());
    else SetLocalRotationExactly((m_localRotation * q).normalized());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 d = target - position();
    // The limit is on the squared distance, so a target within about 0.000001 units leaves the
    // rotation as it is.
    if (d.sqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    // Only an object with children can be put under one of its own descendants.
    if (parent && (parent == this || (!m_children.empty() && parent->IsChildOf(*this))))
        throw EngineError("cannot parent '" + gameObject().name() + "' under its own child");
    Vector3 p, s;
    Quaternion r;
    if (worldPositionStays) {
        // Read before the link changes, since these values come from the old parent chain.
        p = position();
        r = rotation();
        s = lossyScale();
    }
    bool wasActive = gameObject().activeInHierarchy();
    if (m_parent) std::erase(m_parent->m_children, this);
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);
    // Leaves this transform stale under either parent, so a new parent whose m_belowStale is set
    // still tells the truth.
    InvalidateWorld();
    if (worldPositionStays) {
        SetPosition(p);
        SetRotation(r);
        Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
        // A world scale of 6 under a parent scaled by 2 gives a local 3. Under a parent scale of 0
        // the world value itself is kept.
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
        SetLocalScale({safeDiv(s.x, ps.x), safeDiv(s.y, ps.y), safeDiv(s.z, ps.z)});
    }
    GameObject& go = gameObject();
    go.RefreshActiveInHierarchy();
    // Comes last, so the hooks this may run see the finished hierarchy.
    if (go.scene() && go.scene()->live() && wasActive != go.activeInHierarchy())
        World::Current().OnActivationChanged(go);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return *t;
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        throw EngineError("Transform child out of bounds: " + std::to_string(index) + " of " +
                          std::to_string(childCount()));
    return *m_children[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!m_parent) {
        // Among the scene's roots.
        int i = 0;
        if (Scene* s = gameObject().scene())
            for (GameObject* r : s->RootObjects()) {
                if (r == &gameObject()) return i;
                ++i;
            }
        return 0;
    }
    auto& siblings = m_parent->m_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!m_parent) return;
    auto& siblings = m_parent->m_children;
    std::erase(siblings, this);
    // Clamped after the erase, so the limit excludes this transform: of three siblings, index 5
    // becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == &other) return true;
    return false;
}

// Each path part is matched against direct children only. If two children are named "a" and the
// first has no "b", "a/b" goes on to the second.
Transform* Transform::Find(const std::string& path) const {
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* c : m_children) {
        if (c->gameObject().name() != head) continue;
        if (slash == std::string::npos) return c;
        if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

void Transform::DetachChildren() {
    // SetParent erases from m_children, so the loop needs its own copy.
    auto copy = m_children;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

}  // namespace engine
