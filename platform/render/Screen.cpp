/*
 * Holds the screen's size and focus in file-level variables shared by the whole process, which the
 * static accessors read and write directly.
 */
#include "platform/render/Screen.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {
int s_width = Screen::k_DefaultWidth;
int s_height = Screen::k_DefaultHeight;
bool s_focused = true;
}  // namespace

int Screen::width() { return s_width; }
int Screen::height() { return s_height; }
bool Screen::focused() { return s_focused; }
void Screen::SetFocused(bool focused) { s_focused = focused; }

void Screen::SetSize(int width, int height) {
    // Checked before either value is stored, so a rejected size such as 0x600 leaves the old one
    // whole.
    if (width <= 0 || height <= 0) throw EngineError(Str("Screen size must be positive, got ", width, "x", height));
    s_width = width;
    s_height = height;
}

void Screen::ResetForTesting() {
    s_width = k_DefaultWidth;
    s_height = k_DefaultHeight;
    s_focused = true;
}

}  // namespace engine
