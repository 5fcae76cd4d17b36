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

template <typename Handler>
bool Handles(const GameObject& object) {
    for (const auto& c : object.components())
        if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

// The nearest object, from `start` upwards, with an active component implementing Handler.
template <typename Handler>
GameObject* FindHandler(GameObject* start) {
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent())
        if (Handles<Handler>(t->gameObject())) return &t->gameObject();
    return nullptr;
}

template <typename Handler, typename Fn>
void Execute(World& world, const Ref<GameObject>& target, const char* what, Fn fn) {
    GameObject* object = target.get();
    if (!object) return;
    std::vector<Ref<Component>> receivers;
    for (const auto& c : object->components())
        if (dynamic_cast<Handler*>(c.get())) receivers.emplace_back(c.get());
    for (const Ref<Component>& r : receivers) {
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        world.Guard(c, what, [&] { fn(*dynamic_cast<Handler*>(c)); });
    }
}

// A draw item is hit where its rectangle holds the point inside the viewports of the scroll views around it: a
// button scrolled out of a list's view cannot be pressed.
bool ItemHitAt(const Canvas::DrawItem& item, Vector2 point) {
    if (!item.rect.Contains(point) || !item.widget->isRaycastable()) return false;
    const std::optional<Rect> clip = item.widget->clipRect();
    return !clip || clip->Contains(point);
}

}  // namespace

EventSystem::EventSystem(World& world) : m_world(world) {}

EventSystem& EventSystem::Current() {
    EventSystem* system = World::Current().System<EventSystem>();
    if (!system) throw EngineError("The world has no widget event system");
    return *system;
}

std::vector<Widget*> EventSystem::RaycastAll(Vector2 point) const {
    std::vector<Widget*> hits;
    std::vector<Canvas*> canvases = Canvas::AllInDrawOrder();
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        std::vector<Canvas::DrawItem> items = (*c)->DrawList();
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (ItemHitAt(*it, point)) hits.push_back(it->widget);
    }
    return hits;
}

Widget* EventSystem::RaycastWidget(Vector2 point) const {
    std::vector<Canvas*> canvases = Canvas::AllInDrawOrder();
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        std::vector<Canvas::DrawItem> items = (*c)->DrawList();
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (ItemHitAt(*it, point)) return it->widget;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverWidget(int pointerId) const {
    if (pointerId == k_MousePointer) return RaycastWidget(Input::mousePosition()) != nullptr;
    for (const Touch& t : Input::touches())
        if (t.fingerId == pointerId) return RaycastWidget(t.position) != nullptr;
    return false;
}

Selectable* EventSystem::selected() const { return m_selected.get(); }

void EventSystem::SetSelected(Selectable* selectable) { m_selected = Ref<Selectable>(selectable); }

void EventSystem::SceneLoaded(Scene&) {
    m_pointers.clear();
    m_selected.Reset();
}

void EventSystem::BeforeFrame() {
    const std::vector<Touch> touches = Input::touches();
    // Pointers whose finger is gone without an end (input reset) are dropped silently.
    for (auto it = m_pointers.begin(); it != m_pointers.end();) {
        bool present = it->first == k_MousePointer;
        for (const Touch& t : touches) present = present || t.fingerId == it->first;
        it = present ? std::next(it) : m_pointers.erase(it);
    }
    for (const Touch& t : touches) {
        switch (t.phase) {
            case TouchPhase::Began: Press(t.fingerId, t.position); break;
            case TouchPhase::Moved: Move(t.fingerId, t.position); break;
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended: Release(t.fingerId, t.position); break;
            case TouchPhase::Canceled:
                if (auto it = m_pointers.find(t.fingerId); it != m_pointers.end()) it->second.eligibleForClick = false;
                Release(t.fingerId, t.position);
                break;
        }
    }
    const Vector2 mouse = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) {
        Press(k_MousePointer, mouse);
    } else if (auto it = m_pointers.find(k_MousePointer); it != m_pointers.end()) {
        if (!(it->second.data.position == mouse)) Move(k_MousePointer, mouse);
        if (Input::GetMouseButtonUp(0)) Release(k_MousePointer, mouse);
    }
    Navigate();
}

void EventSystem::Press(int pointerId, Vector2 position) {
    if (m_pointers.count(pointerId)) Release(pointerId, position);
    Widget* hit = RaycastWidget(position);
    GameObject* hitObject = hit ? &hit->gameObject() : nullptr;
    PointerState& s = m_pointers[pointerId];
    s.data = {};
    s.data.pointerId = pointerId;
    s.data.position = s.data.pressPosition = position;
    s.data.hovered = Ref<GameObject>(hitObject);
    s.downTarget = Ref<GameObject>(FindHandler<IPointerDownHandler>(hitObject));
    s.data.pressed = Ref<GameObject>(FindHandler<IPointerClickHandler>(hitObject));
    s.dragTarget = Ref<GameObject>(FindHandler<IDragHandler>(hitObject));
    s.eligibleForClick = true;

    Selectable* selectable = hitObject ? hitObject->GetComponentInParent<Selectable>() : nullptr;
    m_selected = Ref<Selectable>(selectable && selectable->IsInteractable() ? selectable : nullptr);

    PointerEventData data = s.data;
    Execute<IPointerDownHandler>(m_world, s.downTarget, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::Move(int pointerId, Vector2 position) {
    auto it = m_pointers.find(pointerId);
    if (it == m_pointers.end()) return;
    PointerState& s = it->second;
    s.data.delta = position - s.data.position;
    s.data.position = position;
    if (!s.dragTarget) return;
    if (!s.data.dragging && Vector2::Distance(position, s.data.pressPosition) >= k_DragThreshold) {
        s.data.dragging = true;
        if (!(s.dragTarget == s.data.pressed)) {
            // Dragging something other than what was pressed: the press ends here and will not click.
            PointerEventData up = s.data;
            Execute<IPointerUpHandler>(m_world, s.downTarget, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(up); });
            s.downTarget.Reset();
            s.eligibleForClick = false;
        }
        PointerEventData begin = s.data;
        Execute<IBeginDragHandler>(m_world, s.dragTarget, "OnBeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(begin); });
    }
    if (!s.data.dragging) return;
    Widget* hit = RaycastWidget(position);
    s.data.hovered = Ref<GameObject>(hit ? &hit->gameObject() : nullptr);
    PointerEventData drag = s.data;
    Execute<IDragHandler>(m_world, s.dragTarget, "OnDrag", [&](IDragHandler& h) { h.OnDrag(drag); });
}

void EventSystem::Release(int pointerId, Vector2 position) {
    auto it = m_pointers.find(pointerId);
    if (it == m_pointers.end()) return;
    if (!(it->second.data.position == position)) Move(pointerId, position);
    // Take the state out first: a handler may press again or load a scene.
    PointerState s = it->second;
    m_pointers.erase(pointerId);
    s.data.position = position;
    Widget* hit = RaycastWidget(position);
    GameObject* hitObject = hit ? &hit->gameObject() : nullptr;
    s.data.hovered = Ref<GameObject>(hitObject);
    PointerEventData data = s.data;
    Execute<IPointerUpHandler>(m_world, s.downTarget, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* clickTarget = FindHandler<IPointerClickHandler>(hitObject);
    if (s.eligibleForClick && clickTarget && s.data.pressed.get() == clickTarget)
        Execute<IPointerClickHandler>(m_world, s.data.pressed, "OnPointerClick",
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (s.data.dragging)
        Execute<IEndDragHandler>(m_world, s.dragTarget, "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(data); });
}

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
        if (next && next->IsInteractable()) {
            m_selected = Ref<Selectable>(next);
            return;
        }
    }
    if (Input::GetKeyDown("Return")) m_world.Guard(current, "Submit", [&] { current->Submit(); });
}

}  // namespace engine
