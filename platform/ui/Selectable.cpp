/*
 * Decides whether a widget reacts to the player by combining its own state with the CanvasGroups
 * from its object upwards, and hands selection to the current EventSystem.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace engine {

BW_COMPONENT(Selectable, "Selectable") {
    t.Base<Widget>();
    t.Setting("interactable", &Selectable::interactable);
    t.Setting("selectOnLeft", &Selectable::selectOnLeft);
    t.Setting("selectOnRight", &Selectable::selectOnRight);
    t.Setting("selectOnUp", &Selectable::selectOnUp);
    t.Setting("selectOnDown", &Selectable::selectOnDown);
    t.Method("Select", &Selectable::Select);
}

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        const CanvasGroup* group = t->gameObject().GetComponent<CanvasGroup>();
        // A disabled or inactive group neither blocks interaction nor ends the climb.
        if (!group || !group->isActiveAndEnabled()) continue;
        if (!group->interactable) return false;
        // Checked after the group's own flag, so such a group can still block but shields the
        // widget from groups above.
        if (group->ignoreParentGroups) break;
    }
    return true;
}

void Selectable::Select() { EventSystem::Current().SetSelected(this); }

}  // namespace engine
