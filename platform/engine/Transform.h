#pragma once
// Position, rotation and scale of a GameObject and its place in the hierarchy.
//
// The world placement is cached: a local change or a re-parent marks the transform and everything below it
// stale, and the next read recomputes it from the parent's cached placement (no walk up the chain when the
// parent is current). worldPoseVersion() changes whenever the world placement may have changed, so a system
// that mirrors transforms (physics) looks only at the ones that moved. Setting a value equal to the current one
// changes nothing.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Geometry.h"

namespace engine {

// Hears that a watched transform's world placement has changed: once per change after the placement was last
// read, so a system can keep a list of what moved instead of looking at every transform.
class TransformWatcher {
public:
    // `tag` is the one the watcher gave in Transform::SetWatcher.
    virtual void TransformMoved(int tag) = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform : public Component {
public:
    // Makes this thread's scratch lists of the transform walks now (the world does when it is made), so the
    // first walk in play does not make them.
    static void MakeWalkScratch();

    Vector3 localPosition() const { return m_localPosition; }
    Quaternion localRotation() const { return m_localRotation; }
    Vector3 localScale() const { return m_localScale; }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    Vector3 localEulerAngles() const { return m_localRotation.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotationExactly(Quaternion::Euler(e)); }

    // A number that differs from any earlier reading whenever the world position, rotation or scale may have
    // changed since (a local change of this transform or of a parent, a re-parent). Equal readings mean the
    // world placement is the same.
    std::uint32_t worldPoseVersion() const;

    // One system (the physics world) may watch a transform: its TransformMoved(tag) runs when a change of this
    // transform or of a parent (or a re-parent) first makes its cached world placement stale, so at least once
    // after each worldPoseVersion() reading, never twice unless the placement was read between. nullptr stops
    // watching.
    void SetWatcher(TransformWatcher* watcher, int tag) {
        m_watcher = watcher;
        m_watchTag = tag;
    }
    TransformWatcher* watcher() const { return m_watcher; }
    int watchTag() const { return m_watchTag; }

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    // World scale, ignoring any shear from rotated parents.
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q) {
        SetPosition(p);
        SetRotation(q);
    }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

    Matrix4x4 localToWorldMatrix() const;
    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }

    void Translate(Vector3 delta, bool worldSpace = false);
    // Rotates by Euler degrees about local axes (or world axes).
    void Rotate(Vector3 eulerDegrees, bool worldSpace = false);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target) { LookAt(target.position()); }

    Transform* parent() const { return m_parent; }
    // Re-parents; keeps the world placement when asked (the default), else keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(m_children.size()); }
    // Throws EngineError for an index out of range.
    Transform& GetChild(int index) const;
    const std::vector<Transform*>& children() const { return m_children; }
    // Room for this many children, so parenting them later allocates nothing (an object that will carry pooled
    // copies reserves it when it is made).
    void ReserveChildren(std::size_t count) { m_children.reserve(count); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform& other) const;
    // A direct or deeper child by name; "a/b" walks a path. nullptr if none.
    Transform* Find(const std::string& path) const;
    void DetachChildren();

private:
    friend class GameObject;
    friend class World;

    void SetLocalRotationExactly(Quaternion q);
    // Marks this transform and its descendants stale and moves their versions on, stopping where they already
    // are: below a stale transform everything is stale, and below one whose m_belowStale is set too.
    void InvalidateWorld();
    // Brings the cached world placement up to date, parents first, without recursion.
    void RefreshWorld() const;
    void ComputeWorldFromParent() const;
    const Matrix4x4& WorldMatrix() const {
        if (m_worldStale) RefreshWorld();
        return m_worldMatrix;
    }

    // What a position read, a move and a child's refresh touch first lies together, ahead of the rest.
    Transform* m_parent = nullptr;
    Vector3 m_localPosition;
    // m_worldStale means the cached world placement below must be recomputed before use.
    mutable bool m_worldStale = true;
    // Every transform below this one is stale (true while there are none). A stale transform always has it set; a
    // child's refresh clears it on its parent. It lets a transform that keeps moving while its children go unread
    // (a walking agent with its model and health bar) mark itself alone instead of visiting each child.
    mutable bool m_belowStale = true;
    std::uint32_t m_worldVersion = 0;
    TransformWatcher* m_watcher = nullptr;
    int m_watchTag = -1;

    // The cached world placement.
    mutable Matrix4x4 m_worldMatrix = Matrix4x4::Identity();
    mutable Quaternion m_worldRotation;
    mutable Vector3 m_worldScale = Vector3::one();
    Quaternion m_localRotation;
    Vector3 m_localScale = Vector3::one();
    std::vector<Transform*> m_children;
};

}  // namespace engine
