#pragma once
// The runner's one pointer: the first touch when the screen is touched, else the left mouse button. Read once
// per frame by the drag input and the swipe detector.
#include "platform/math/Geometry.h"

namespace Skylane {

struct PrimaryPointer {
    bool down = false;  // went down this frame
    bool held = false;  // down now (also in the frame it went down)
    bool up = false;    // released (or cancelled) this frame
    engine::Vector2 position;
    int pointerId = -1;  // the finger id, or -1 for the mouse (as the widget event system counts pointers)

    static PrimaryPointer Read();
    // Whether the pointer is over an interface widget now (a press there is a button press, not a drag).
    bool OverWidget() const;
};

}  // namespace Skylane
