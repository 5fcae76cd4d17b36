// The input script's click line: a finger pressed at a button's centre this frame and lifted the next, through
// the same path a player's touch takes (so a covered or hidden button is not clicked). A button whose rectangle
// has no width or height offers no point to press: the line is refused.
#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/JsonInput.h"
#include "platform/engine/ScriptActions.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace engine {

BW_SCRIPT_ACTION("click", [](World& world, const Json& line) {
    if (!line["click"].is_string()) throw EngineError(Str("\"click\" must be an object reference \"#id\", got ", DescribeJsonValue(line["click"])));
    const std::string reference = line["click"].get<std::string>();
    WorldReadContext ctx(world);
    Object* found = ctx.ResolveObject(reference);
    GameObject* object = dynamic_cast<GameObject*>(found);
    if (!object)
        if (auto* c = dynamic_cast<Component*>(found)) object = &c->gameObject();
    if (!object) throw EngineError(Str("click: nothing found for '", reference, "'"));
    if (!object->GetComponent<Button>()) throw EngineError(Str("click: '", reference, "' has no Button"));
    RectTransform* rect = object->GetComponent<RectTransform>();
    if (!rect) throw EngineError(Str("click: '", reference, "' has no RectTransform"));
    const Rect area = rect->screenRect();
    if (area.width <= 0 || area.height <= 0)
        throw EngineError(Str("click: '", reference, "' has an empty rectangle on the screen: nothing to press"));
    const Vector2 centre = area.center();
    const int finger = Input::FreeFingerId();
    Input::FeedTouchDown(finger, centre);
    Input::FeedTouchUp(finger, centre);  // held back to the next frame by the input system
});

}  // namespace engine
