/*
 * Keeps a mark count and an interaction count for one scene object and raises a scene event after
 * each call, so a listener reading isMarked or interactCount sees the updated value.
 */
#include "platform/packages/quest/Interactable.h"

namespace quest {

BW_COMPONENT(Interactable, "quest.Interactable") {
    t.Setting("OnMarked", &Interactable::OnMarked);
    t.Setting("OnUnmarked", &Interactable::OnUnmarked);
    t.Setting("OnInteract", &Interactable::OnInteract);
    t.Property("isMarked", &Interactable::isMarked);
    t.Property("interactCount", &Interactable::interactCount);
    t.Method("Mark", &Interactable::Mark);
    t.Method("Unmark", &Interactable::Unmark);
    t.Method("Interact", &Interactable::Interact);
}

void Interactable::Mark() {
    ++m_marks;
    OnMarked.Invoke();
}

void Interactable::Unmark() {
    // An Unmark without a matching Mark leaves the count at 0, but OnUnmarked is raised all the
    // same.
    if (m_marks > 0) --m_marks;
    OnUnmarked.Invoke();
}

void Interactable::Interact() {
    ++m_interactCount;
    OnInteract.Invoke();
}

}  // namespace quest
