/*
 * Sends one counted immediate-mode quad per call and leaves its colour set in GL; blending and
 * projection are whatever the caller set up.
 */
#include "app/frontend/FlatFill.h"

#include "app/frontend/DrawCalls.h"
#include "app/frontend/Gl.h"

namespace app::frontend {

void FillRect(engine::Rect r, engine::Color c) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    glColor4f(c.r, c.g, c.b, c.a);
    DrawCalls::Add();
    glBegin(GL_QUADS);
    glVertex2f(r.x, r.y);
    glVertex2f(r.xMax(), r.y);
    glVertex2f(r.xMax(), r.yMax());
    glVertex2f(r.x, r.yMax());
    glEnd();
}

}  // namespace app::frontend
