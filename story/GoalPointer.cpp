/*
 * Picks one goal per frame for the first PlayerInput found, places the arrow relative to it and
 * writes the label. The choice falls through in order: nearest item of the set, living enemy,
 * fixed target. With none of them the goal is zeroed, the label is emptied and the arrow's
 * children are hidden. Aim reads the stored goal, so m_goal has to be set before it runs.
 */
#include "story/GoalPointer.h"

#include <cmath>

#include "platform/packages/creature/Health.h"
#include "platform/packages/creature/PlayerInput.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"

BW_COMPONENT(GoalPointer, "GoalPointer") {
    t.Setting("Set", &GoalPointer::Set);
    t.Setting("enemy", &GoalPointer::enemy);
    t.Setting("target", &GoalPointer::target);
    t.Setting("targetName", &GoalPointer::targetName);
    t.Setting("label", &GoalPointer::label);
    t.Setting("offset", &GoalPointer::offset);
    t.Setting("faceCamera", &GoalPointer::faceCamera);
    t.Property("goal", &GoalPointer::goal);
}

// Switches the children and not this object, which stays active and can show the arrow again
// later.
void GoalPointer::ShowArrow(bool shown) {
    for (engine::Transform* child : transform().children())
        if (child->gameObject().activeSelf() != shown) child->gameObject().SetActive(shown);
}

void GoalPointer::Aim(engine::Vector3 at) {
    using engine::Vector3;
    const Vector3 along = m_goal - at;
    // Within a millimetre of the goal there is no usable direction, so the last rotation stays.
    if (along.sqrMagnitude() <= 1e-6f) return;
    const Vector3 forward = along.normalized();
    Vector3 up = Vector3::up();
    if (faceCamera) {
        if (!m_camera || !m_camera->isActiveAndEnabled()) m_camera = engine::Camera::main();
        if (const engine::Camera* camera = m_camera.get()) {
            // The part of the way to the camera across the arrow's axis: its face turns that way.
            const Vector3 toCamera = camera->transform().position() - at;
            // Removing the share along the axis leaves the sideways part: forward (0, 0, 1) and
            // toCamera (0, 4, -3) give (0, 4, 0), so up becomes (0, 1, 0).
            const Vector3 across = toCamera - forward * Vector3::Dot(toCamera, forward);
            if (across.sqrMagnitude() > 1e-6f) up = across.normalized();
        }
    }
    // LookRotation needs an up that is not parallel to forward.
    if (Vector3::Cross(forward, up).sqrMagnitude() < 1e-6f) up = Vector3::forward();  // pointing straight up or down
    transform().SetRotation(engine::Quaternion::LookRotation(forward, up));
}

void GoalPointer::OnLateUpdate() {
    using engine::Vector3;
    auto* input = engine::World::Current().FindFirstObjectOfType<creature::PlayerInput>();
    if (!input) return ShowArrow(false);
    Vector3 from = input->transform().position();

    const engine::Transform* nearest = nullptr;
    float best = 0;
    if (Set)
        for (const auto& item : Set->Items) {
            if (!item) continue;
            float d = Vector3::Distance(item->transform().position(), from);
            // The first item is taken whatever its distance, since best starts at 0.
            if (!nearest || d < best) {
                nearest = &item->transform();
                best = d;
            }
        }
    std::string_view what = "Next checkpoint";
    if (!nearest && enemy && !enemy->isDead() && enemy->gameObject().activeInHierarchy()) {
        nearest = &enemy->transform();
        best = Vector3::Distance(nearest->position(), from);
        what = "Enemy dragon";
    }
    if (!nearest && target && target->gameObject().activeInHierarchy()) {
        nearest = target.get();
        best = Vector3::Distance(nearest->position(), from);
        what = targetName;
    }
    if (!nearest) {
        m_goal = {};
        m_label.Show(label.get());
        return ShowArrow(false);
    }
    m_goal = nearest->position();
    ShowArrow(true);
    Vector3 forward = input->transform().forward();
    // Only the heading counts, so the dragon's pitch and bank do not swing the arrow about. Flying
    // along +x from (0, 10, 0), the default offset puts it at (6, 13.5, 0).
    forward.y = 0;
    if (forward.sqrMagnitude() < 1e-6f) forward = Vector3::forward();
    Vector3 at = from + engine::Quaternion::LookRotation(forward.normalized()) * offset;
    transform().SetPosition(at);
    Aim(at);
    // The distance runs from the dragon, not from the arrow.
    m_label.Show(label.get(), what, ": ", std::lround(best), " m");
}
