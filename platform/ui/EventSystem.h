#pragma once
// The widget event system: which widget is under a screen point, whether a pointer is over a widget, and the
// routing of presses, clicks and drags from touches and the mouse to the widgets and game components that
// handle them.
//
// Hit test: among the widgets that can be hit at the point (Widget.h; a widget scrolled out of a scroll view's
// viewport cannot), the one on the topmost shown canvas (highest sortOrder; ties: the later canvas) and, within
// it, the one drawn last (hierarchy order: later siblings and children over parents).
//
// Routing (each touch is its own pointer, id = fingerId; the left mouse button is pointer -1), at the start of
// a frame after the input for that frame is final (BeforeFrame):
// - press: the hit widget's object and its parents are searched upwards for the nearest object with a component
//   implementing IPointerDownHandler, IPointerClickHandler and IDragHandler (each searched separately);
//   OnPointerDown goes to the first; the others are remembered as the press and drag targets.
// - move: once the pointer has moved k_DragThreshold pixels from where it was pressed, OnBeginDrag, then
//   OnDrag on every later move, go to the drag target (even when the pointer leaves it). When the drag target
//   is not the press target, the press will not click.
// - release: OnPointerUp to the down target; OnPointerClick to the press target when the release is over an
//   object whose click target is that same object; OnEndDrag when dragging.
// Every component of the target object that implements the interface receives the event, in component order.
// Buttons, toggles, sliders, drop-downs and scroll views are handlers themselves; game components implement the
// same interfaces. Handlers run inside the engine's guard (an exception is logged and routing goes on).
//
// Keys: when a Selectable is selected, the arrow keys move the selection to its navigation neighbours and
// "Return" submits it (a Button clicks, a Toggle flips).
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/math/Geometry.h"

namespace engine {

class Canvas;
class GameObject;
class Selectable;
class Widget;

struct PointerEventData {
    int pointerId = -1;        // finger id, or -1 for the mouse
    Vector2 position;          // now
    Vector2 delta;             // since the previous event of this pointer
    Vector2 pressPosition;     // where it went down
    bool dragging = false;
    Ref<GameObject> pressed;   // the object the click would go to
    Ref<GameObject> hovered;   // the object hit now (its widget's object), or none
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& event) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& event) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& event) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& event) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& event) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& event) = 0;
};

class EventSystem : public WorldSystem {
public:
    static constexpr float k_DragThreshold = 10.0f;  // pixels
    static constexpr int k_MousePointer = -1;

    explicit EventSystem(World& world);

    // The current world's event system; throws EngineError when there is no world.
    static EventSystem& Current();

    // The widget hit at a screen point, or nullptr.
    Widget* RaycastWidget(Vector2 screenPoint) const;
    // Every widget hit at the point, topmost first.
    std::vector<Widget*> RaycastAll(Vector2 screenPoint) const;
    // Whether the pointer (a finger id of a current touch, or -1 for the mouse) is over a widget now.
    bool IsPointerOverWidget(int pointerId = k_MousePointer) const;
    static bool IsPointerOverGameObject(int pointerId = k_MousePointer) {
        return Current().IsPointerOverWidget(pointerId);
    }

    Selectable* selected() const;
    void SetSelected(Selectable* selectable);

    void BeforeFrame() override;
    void SceneLoaded(Scene& scene) override;

private:
    struct PointerState {
        PointerEventData data;
        Ref<GameObject> downTarget;
        Ref<GameObject> dragTarget;
        bool eligibleForClick = false;
    };

    void Press(int pointerId, Vector2 position);
    void Move(int pointerId, Vector2 position);
    void Release(int pointerId, Vector2 position);
    void Navigate();
    PointerState* FindPointer(int pointerId);

    World& m_world;
    // The pointers down now, in the order they went down (a handful: a linear search beats a map's nodes).
    static constexpr std::size_t k_ReservedPointers = 11;  // ten fingers and the mouse
    std::vector<PointerState> m_pointers;
    std::vector<Touch> m_touches;  // this frame's, copied into storage reused every frame
    // The shown canvases of the hit test running now (no hook runs inside one), kept to reuse its storage.
    mutable std::vector<Canvas*> m_canvases;
    Ref<Selectable> m_selected;
};

}  // namespace engine
