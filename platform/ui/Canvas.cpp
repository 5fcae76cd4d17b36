#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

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

std::pair<int, std::size_t> Canvas::drawKey() const { return {sortOrder, m_serial}; }

std::vector<Canvas*> Canvas::AllInDrawOrder() {
    std::vector<Canvas*> out;
    World* world = World::CurrentOrNull();
    if (!world) return out;
    for (Canvas* c : world->FindObjectsOfType<Canvas>())
        if (c->isShown()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->drawKey() < b->drawKey(); });
    return out;
}

}  // namespace engine
