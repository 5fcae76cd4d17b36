#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/engine/Engine.h"
#include "platform/render/Screen.h"
#include "platform/ui/Widget.h"

namespace engine {

BW_COMPONENT(Canvas, "Canvas") {
    t.Setting("sortOrder", &Canvas::sortOrder);
    t.Setting("referenceResolution", &Canvas::referenceResolution);
    t.Setting("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.Property("scaleFactor", &Canvas::scaleFactor);
    t.Property("isShown", &Canvas::isShown);
}

BW_COMPONENT(CanvasGroup, "CanvasGroup") {
    t.Setting("alpha", &CanvasGroup::alpha);
    t.Setting("interactable", &CanvasGroup::interactable);
    t.Setting("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.Setting("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

namespace {
std::size_t s_nextSerial = 1;

Canvas* CanvasAbove(const Canvas& canvas) {
    Transform* up = canvas.transform().parent();
    return up ? up->gameObject().GetComponentInParent<Canvas>() : nullptr;
}

void Collect(const GameObject& object, const Canvas& owner, std::vector<Canvas::DrawItem>& out) {
    if (!object.activeInHierarchy()) return;
    if (Canvas* own = object.GetComponent<Canvas>(); own && own != &owner) return;  // a nested canvas draws itself
    for (Widget* w : object.GetComponents<Widget>())
        if (w->isActiveAndEnabled() && w->rectTransform()) out.push_back({w, w->screenRect()});
    for (Transform* child : object.transform().children()) Collect(child->gameObject(), owner, out);
}
}  // namespace

void Canvas::OnCreate() { m_serial = s_nextSerial++; }

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    while (Canvas* up = CanvasAbove(*root)) root = up;
    return root;
}

float Canvas::scaleFactor() const {
    const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
    const Vector2 ref = root->referenceResolution;
    if (ref.x <= 0 || ref.y <= 0) return 1.0f;
    const float byWidth = std::log2(static_cast<float>(Screen::width()) / ref.x);
    const float byHeight = std::log2(static_cast<float>(Screen::height()) / ref.y);
    const float match = Mathf::Clamp01(root->matchWidthOrHeight);
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

bool Canvas::isShown() const {
    if (!isActiveAndEnabled()) return false;
    for (const Canvas* up = CanvasAbove(*this); up; up = CanvasAbove(*up))
        if (!up->enabled()) return false;
    return true;
}

std::vector<Canvas::DrawItem> Canvas::DrawList() const {
    std::vector<DrawItem> out;
    if (isShown()) Collect(gameObject(), *this, out);
    return out;
}

void Canvas::DrawList(std::vector<DrawItem>& out) const {
    out.clear();
    if (isShown()) Collect(gameObject(), *this, out);
}

std::pair<int, std::size_t> Canvas::drawKey() const { return {sortOrder, m_serial}; }

std::vector<Canvas*> Canvas::AllInDrawOrder() {
    std::vector<Canvas*> out;
    ShownInDrawOrder(out);
    return out;
}

void Canvas::ShownInDrawOrder(std::vector<Canvas*>& out) {
    out.clear();
    World* world = World::CurrentOrNull();
    if (!world) return;
    world->ForEachObjectOfType<Canvas>([&out](Canvas& c) {
        if (c.isShown()) out.push_back(&c);
        return true;
    });
    // Shown canvases have run OnCreate, so their keys differ: an unstable sort (which needs no buffer) is enough.
    std::sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->drawKey() < b->drawKey(); });
}

bool Canvas::VisitHitsAt(Vector2 point, bool (*visit)(Widget&, void*), void* context) const {
    if (!isShown()) return false;
    // The draw order reversed, without building it: an object's subtree draws after its own widgets, and its
    // later children after its earlier ones, so children go last to first, then the object's widgets backwards.
    // One reused stack (nested calls stack above the running one), so a warm call allocates nothing.
    struct Frame {
        const GameObject* object;
        std::size_t childrenLeft;
    };
    static std::vector<Frame> stack;
    const std::size_t base = stack.size();
    struct Unwind {
        std::size_t base;
        ~Unwind() { stack.resize(base); }
    } unwind{base};
    stack.push_back({&gameObject(), transform().children().size()});
    while (stack.size() > base) {
        Frame& top = stack.back();
        if (top.childrenLeft > 0) {
            const GameObject& child = top.object->transform().children()[--top.childrenLeft]->gameObject();
            if (!child.activeInHierarchy()) continue;
            if (Canvas* own = child.GetComponent<Canvas>(); own && own != this) continue;  // it answers for itself
            stack.push_back({&child, child.transform().children().size()});
            continue;
        }
        const GameObject* object = top.object;
        stack.pop_back();
        const auto& components = object->components();
        for (auto it = components.rbegin(); it != components.rend(); ++it) {
            auto* w = (*it)->Cast<Widget>();
            if (!w || !w->isActiveAndEnabled() || !w->rectTransform()) continue;
            // Hit inside the viewports of the scroll views around it: a button scrolled out of a list's view
            // cannot be pressed.
            if (!w->screenRect().Contains(point) || !w->isRaycastable()) continue;
            if (const std::optional<Rect> clip = w->clipRect(); clip && !clip->Contains(point)) continue;
            if (visit(*w, context)) return true;
        }
    }
    return false;
}

}  // namespace engine
