/*
 * Turns the frame's touches, left mouse button and keys into calls on widgets and game components.
 * BeforeFrame feeds each touch, then the mouse, to Press, Move or Release, and handles keys last.
 * Press records a PointerState whose targets Move and Release rely on later, so a pointer without
 * a state is ignored by both. Events go out through Execute, which runs game code that may load a
 * scene and so empty m_pointers; a state needed after such a call is looked up again. The hit
 * tests share m_canvases as working storage, refilled at the start of each test.
 */
#include "platform/ui/EventSystem.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Widget.h"

namespace engine {

// After the input system (10): routes the input of the frame that is about to run.
BW_WORLD_SYSTEM(EventSystem, 20);

namespace {

// A disabled or inactive component does not count, so FindHandler passes over its object and goes
// on to the parents.
template <typename Handler>
bool Handles(const GameObject& object) {
    for (const auto& c : object.components())
        if (c->Cast<Handler>() && c->isActiveAndEnabled()) return true;
    return false;
}

// The nearest object, from `start` upwards, with an active component implementing Handler.
template <typename Handler>
GameObject* FindHandler(GameObject* start) {
    // The search includes the start object itself. A null start gives null, so a press on empty
    // space ends up with empty targets.
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent())
        if (Handles<Handler>(t->gameObject())) return &t->gameObject();
    return nullptr;
}

// Every active component of the target that implements Handler, in component order, through the engine's walk
// over a snapshot of handles (a handler may destroy or add components), allocating nothing.
template <typename Handler, typename Fn>
void Execute(World& world, const Ref<GameObject>& target, const char* what, Fn fn) {
    // Targets are held from press to release, and a handler may destroy one in between; the event
    // is then dropped.
    GameObject* object = target.get();
    if (!object) return;
    world.ForEachComponentOf(
        *object, what,
        [&fn](Component& c) {
            if (auto* h = c.Cast<Handler>()) fn(*h);
        },
        [] { return true; });
}

}  // namespace

EventSystem::EventSystem(World& world) : m_world(world) {
    // Room for a hand's pointers from the start: the first touch of a run allocates nothing.
    m_pointers.reserve(k_ReservedPointers);
    m_touches.reserve(k_ReservedPointers);
    // And for more canvases than a shipped screen shows at once: a canvas shown in play (an end screen over
    // the HUD) joins the hit tests without allocating.
    m_canvases.reserve(32);
}

EventSystem& EventSystem::Current() {
    EventSystem* system = World::Current().System<EventSystem>();
    if (!system) throw EngineError("The world has no widget event system");
    return *system;
}

// The visitor returns false to keep the walk going, so overlapping widgets are all collected.
std::vector<Widget*> EventSystem::RaycastAll(Vector2 point) const {
    std::vector<Widget*> hits;
    Canvas::ShownInDrawOrder(m_canvases);
    // The list is in draw order, so walking it backwards puts the topmost canvas first.
    for (auto c = m_canvases.rbegin(); c != m_canvases.rend(); ++c)
        (*c)->VisitHitsAt(point, [&hits](Widget& w) {
            hits.push_back(&w);
            return false;
        });
    return hits;
}

// Same walk as RaycastAll, but the visitor returns true to stop at the first hit, and the loop
// condition then keeps lower canvases from replacing it.
Widget* EventSystem::RaycastWidget(Vector2 point) const {
    Widget* hit = nullptr;
    Canvas::ShownInDrawOrder(m_canvases);
    for (auto c = m_canvases.rbegin(); c != m_canvases.rend() && !hit; ++c)
        (*c)->VisitHitsAt(point, [&hit](Widget& w) {
            hit = &w;
            return true;
        });
    return hit;
}

// The mouse is tested whether or not its button is down; a finger id that is not among the current
// touches gives false.
bool EventSystem::IsPointerOverWidget(int pointerId) const {
    if (pointerId == k_MousePointer) return RaycastWidget(Input::mousePosition()) != nullptr;
    for (const Touch& t : Input::touches())
        if (t.fingerId == pointerId) return RaycastWidget(t.position) != nullptr;
    return false;
}

Selectable* EventSystem::selected() const { return m_selected.get(); }

// Null clears the selection. The selectable is taken as given: whether it is interactable is
// checked in Navigate, when a key could act on it.
void EventSystem::SetSelected(Selectable* selectable) { m_selected = Ref<Selectable>(selectable); }

// The result points into m_pointers, so adding or erasing a pointer can invalidate it; look it up
// again after running handlers.
EventSystem::PointerState* EventSystem::FindPointer(int pointerId) {
    for (PointerState& p : m_pointers)
        if (p.data.pointerId == pointerId) return &p;
    return nullptr;
}

// Pointers are forgotten without an up or end-drag event, since their targets belonged to the
// earlier scene. A finger still down then sends nothing until it begins a new touch.
void EventSystem::SceneLoaded(Scene&) {
    m_pointers.clear();
    m_selected.Reset();
}

void EventSystem::BeforeFrame() {
    // This frame's touches, copied into storage kept from frame to frame: handlers below run game code.
    const std::vector<Touch>& current = Input::touches();
    m_touches.assign(current.begin(), current.end());
    // Pointers whose finger is gone without an end (input reset) are dropped silently.
    std::erase_if(m_pointers, [this](const PointerState& p) {
        // The mouse has no entry among the touches, so without this test its press would be
        // dropped on the next frame.
        if (p.data.pointerId == k_MousePointer) return false;
        for (const Touch& t : m_touches)
            if (t.fingerId == p.data.pointerId) return false;
        return true;
    });
    for (const Touch& t : m_touches) {
        switch (t.phase) {
            case TouchPhase::Began: Press(t.fingerId, t.position); break;
            case TouchPhase::Moved: Move(t.fingerId, t.position); break;
            // A finger held still sends no OnDrag, even in the middle of a drag.
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended: Release(t.fingerId, t.position); break;
            case TouchPhase::Canceled:
                // Cleared before Release, so the targets still get OnPointerUp and OnEndDrag but
                // no click.
                if (PointerState* p = FindPointer(t.fingerId)) p->eligibleForClick = false;
                Release(t.fingerId, t.position);
                break;
        }
    }
    const Vector2 mouse = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) {
        Press(k_MousePointer, mouse);
    } else if (PointerState* p = FindPointer(k_MousePointer)) {
        if (!(p->data.position == mouse)) Move(k_MousePointer, mouse);
        if (Input::GetMouseButtonUp(0)) Release(k_MousePointer, mouse);
    }
    // Runs after the pointers, so a key acts on the selection that this frame's press has just
    // made or cleared.
    Navigate();
}

void EventSystem::Press(int pointerId, Vector2 position) {
    // A second press of the same id first ends the earlier one, which keeps one state per pointer.
    if (FindPointer(pointerId)) Release(pointerId, position);
    Widget* hit = RaycastWidget(position);
    GameObject* hitObject = hit ? &hit->gameObject() : nullptr;
    PointerState s;
    s.data.pointerId = pointerId;
    s.data.position = s.data.pressPosition = position;
    s.data.hovered = Ref<GameObject>(hitObject);
    // The three searches can end at different objects: for a label in an object that takes clicks,
    // itself inside one that takes drags, pressed is the former and dragTarget the latter.
    s.downTarget = Ref<GameObject>(FindHandler<IPointerDownHandler>(hitObject));
    s.data.pressed = Ref<GameObject>(FindHandler<IPointerClickHandler>(hitObject));
    s.dragTarget = Ref<GameObject>(FindHandler<IDragHandler>(hitObject));
    s.eligibleForClick = true;
    // Stored before OnPointerDown runs, so that a scene loaded by the handler forgets this pointer
    // too.
    m_pointers.push_back(s);

    Selectable* selectable = hitObject ? hitObject->GetComponentInParent<Selectable>() : nullptr;
    // A press on empty space or on something not interactable clears the selection. This precedes
    // the handlers, so a selection they make stands.
    m_selected = Ref<Selectable>(selectable && selectable->IsInteractable() ? selectable : nullptr);

    // Handlers get a copy they may alter: the components of one target share it, but the stored
    // state stays as it was.
    PointerEventData data = s.data;
    Execute<IPointerDownHandler>(m_world, s.downTarget, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::Move(int pointerId, Vector2 position) {
    PointerState* s = FindPointer(pointerId);
    if (!s) return;
    // Must be taken before position is overwritten on the next line.
    s->data.delta = position - s->data.position;
    s->data.position = position;
    if (!s->dragTarget) return;
    // Measured from the press, not from the last move. Pressed at (100, 100), a move to (106, 100)
    // is 6 pixels and starts nothing; a further one to (106, 108) is 10 and starts the drag. That
    // same move also goes on to send OnDrag.
    if (!s->data.dragging && Vector2::Distance(position, s->data.pressPosition) >= k_DragThreshold) {
        s->data.dragging = true;
        if (!(s->dragTarget == s->data.pressed)) {
            // Dragging something other than what was pressed: the press ends here and will not click.
            PointerEventData up = s->data;
            const Ref<GameObject> downTarget = s->downTarget;
            // Emptied so that Release does not send OnPointerUp a second time.
            s->downTarget.Reset();
            s->eligibleForClick = false;
            Execute<IPointerUpHandler>(m_world, downTarget, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(up); });
            // A handler may have loaded a scene (which forgets every pointer).
            if (!(s = FindPointer(pointerId))) return;
        }
        PointerEventData begin = s->data;
        Execute<IBeginDragHandler>(m_world, s->dragTarget, "OnBeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(begin); });
        if (!(s = FindPointer(pointerId))) return;
    }
    if (!s->data.dragging) return;
    // The hit test is made only once dragging, so until then hovered stays what the press found.
    Widget* hit = RaycastWidget(position);
    s->data.hovered = Ref<GameObject>(hit ? &hit->gameObject() : nullptr);
    PointerEventData drag = s->data;
    const Ref<GameObject> dragTarget = s->dragTarget;
    Execute<IDragHandler>(m_world, dragTarget, "OnDrag", [&](IDragHandler& h) { h.OnDrag(drag); });
}

void EventSystem::Release(int pointerId, Vector2 position) {
    PointerState* found = FindPointer(pointerId);
    if (!found) return;
    // A release at a new place is first treated as a move, so the drag target sees the last step;
    // a release that itself crosses the threshold begins and ends a drag here.
    if (!(found->data.position == position)) {
        Move(pointerId, position);
        if (!(found = FindPointer(pointerId))) return;
    }
    // Take the state out first: a handler may press again or load a scene.
    PointerState s = *found;
    std::erase_if(m_pointers, [pointerId](const PointerState& p) { return p.data.pointerId == pointerId; });
    s.data.position = position;
    Widget* hit = RaycastWidget(position);
    GameObject* hitObject = hit ? &hit->gameObject() : nullptr;
    s.data.hovered = Ref<GameObject>(hitObject);
    PointerEventData data = s.data;
    // After a drag took the press over in Move, downTarget is empty and nothing is sent.
    Execute<IPointerUpHandler>(m_world, s.downTarget, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* clickTarget = FindHandler<IPointerClickHandler>(hitObject);
    // The click needs the same target at both ends: pressing one child of a clickable object and
    // releasing over another child clicks it, while releasing over a different clickable object
    // does not.
    if (s.eligibleForClick && clickTarget && s.data.pressed.get() == clickTarget)
        Execute<IPointerClickHandler>(m_world, s.data.pressed, "OnPointerClick",
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (s.data.dragging)
        Execute<IEndDragHandler>(m_world, s.dragTarget, "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(data); });
}

// Does nothing while the selection is empty, destroyed or not interactable.
void EventSystem::Navigate() {
    Selectable* current = m_selected.get();
    if (!current || !current->IsInteractable()) return;
    const std::pair<const char*, Ref<Selectable> Selectable::*> moves[] = {{"LeftArrow", &Selectable::selectOnLeft},
                                                                         {"RightArrow", &Selectable::selectOnRight},
                                                                         {"UpArrow", &Selectable::selectOnUp},
                                                                         {"DownArrow", &Selectable::selectOnDown}};
    for (const auto& [key, neighbour] : moves) {
        if (!Input::GetKeyDown(key)) continue;
        Selectable* next = (current->*neighbour).get();
        // A missing or non-interactable neighbour leaves the selection alone, and the remaining
        // arrow keys are still tried in table order.
        if (next && next->IsInteractable()) {
            m_selected = Ref<Selectable>(next);
            return;
        }
    }
    // Reached only when no arrow moved the selection, so one frame does not both move and submit.
    if (Input::GetKeyDown("Return")) m_world.Guard(current, "Submit", [&] { current->Submit(); });
}

}  // namespace engine
