// The input script's focus line: {"focus": false} as if the player switched to another window, {"focus": true}
// when they come back.
#include "platform/engine/Engine.h"
#include "platform/engine/ScriptActions.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"

namespace engine {

BW_SCRIPT_ACTION("focus", [](World&, const Json& line) {
    if (!line["focus"].is_boolean()) throw EngineError(Str("\"focus\" must be true or false, got ", line["focus"].dump()));
    bool focused = line["focus"].get<bool>();
    // What a window losing focus does: keys and fingers held at that moment are let go.
    if (!focused) Input::FeedReleaseAll();
    Screen::SetFocused(focused);
});

}  // namespace engine
