/*
 * Folds touch and mouse input into one snapshot, so callers need not ask which device is in use.
 * Touch wins: while there is a touch, the mouse is not read at all.
 */
#include "runner/PrimaryPointer.h"

#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

namespace Skylane {

PrimaryPointer PrimaryPointer::Read() {
    using engine::Input;
    using engine::TouchPhase;
    PrimaryPointer p;
    if (Input::touchCount() > 0) {
        const engine::Touch& t = Input::touches().front();
        p.position = t.position;
        p.pointerId = t.fingerId;
        p.down = t.phase == TouchPhase::Began;
        p.up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // Derived from up, so a touch that began, moved or rested counts as held, and one in its
        // last frame does not.
        p.held = !p.up;
        return p;
    }
    p.position = Input::mousePosition();
    p.down = Input::GetMouseButtonDown(0);
    p.held = Input::GetMouseButton(0);
    p.up = Input::GetMouseButtonUp(0);
    return p;
}

bool PrimaryPointer::OverWidget() const {
    return engine::EventSystem::Current().IsPointerOverWidget(pointerId);
}

}  // namespace Skylane
