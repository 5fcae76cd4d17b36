/*
 * Lays out children in two passes: the first records their sizes and pivots in m_placed, the
 * second writes anchors and positions from that record. Reading a child's size makes RectTransform
 * call Arrange on this same group, and m_arranging ends that inner call. The record and m_last
 * also serve the next call, which returns early if nothing differs from them.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"

namespace engine {

BW_ENUM(LayoutDirection, "LayoutDirection",
        {{"Horizontal", LayoutDirection::Horizontal}, {"Vertical", LayoutDirection::Vertical}});

BW_RECORD(RectOffset, "RectOffset") {
    t.Setting("left", &RectOffset::left);
    t.Setting("right", &RectOffset::right);
    t.Setting("top", &RectOffset::top);
    t.Setting("bottom", &RectOffset::bottom);
}

BW_COMPONENT(LayoutGroup, "LayoutGroup") {
    t.Setting("direction", &LayoutGroup::direction);
    t.Setting("spacing", &LayoutGroup::spacing);
    t.Setting("padding", &LayoutGroup::padding);
    t.Setting("childAlignment", &LayoutGroup::childAlignment);
    t.Setting("fitToChildren", &LayoutGroup::fitToChildren);
    t.Method("Arrange", &LayoutGroup::Arrange);
}

namespace {
bool SameLayoutVector(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
}  // namespace

// Enums and the flag are stored as floats so that one array comparison covers everything; the last
// slot is a constant that fills the array.
LayoutGroup::Inputs LayoutGroup::CurrentInputs(const RectTransform& own) const {
    const Rect area = own.screenRect();
    return {static_cast<float>(direction), spacing, padding.left, padding.right, padding.top, padding.bottom,
            static_cast<float>(childAlignment), fitToChildren ? 1.0f : 0.0f, area.x, area.y, area.width,
            area.height, own.sizeDelta.x, own.sizeDelta.y, own.canvasScale(), 0.0f};
}

// Walks the active children in step with m_placed, so an added, removed or reordered child shows
// up as a mismatch.
bool LayoutGroup::ChildrenUnchanged() const {
    std::size_t k = 0;
    for (Transform* child : transform().children()) {
        if (!child->gameObject().activeSelf()) continue;
        auto* rt = child->gameObject().GetComponent<RectTransform>();
        if (!rt) continue;
        if (k == m_placed.size()) return false;
        // The handle is compared as well as the address, since a new object can occupy the address
        // of a destroyed one.
        const Placed& p = m_placed[k++];
        // As the last arrangement left it: upper-left anchors, so its size is its sizeDelta.
        if (rt != p.rect || static_cast<const Object*>(rt)->handle() != p.handle ||
            !SameLayoutVector(rt->anchorMin, {0, 1}) || !SameLayoutVector(rt->anchorMax, {0, 1}) ||
            !SameLayoutVector(rt->sizeDelta, p.size) || !SameLayoutVector(rt->pivot, p.pivot) ||
            !SameLayoutVector(rt->anchoredPosition, p.anchoredPosition))
            return false;
    }
    // Fewer children than recorded is a change too.
    return k == m_placed.size();
}

void LayoutGroup::Arrange() {
    RectTransform* own = GetComponent<RectTransform>();
    if (!own || m_arranging) return;
    m_arranging = true;
    // Clears the flag on each way out, early returns included.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_arranging};
    if (m_arranged && ChildrenUnchanged() && CurrentInputs(*own) == m_last) return;
    m_arranged = false;
    m_placed.clear();
    for (Transform* child : transform().children()) {
        if (!child->gameObject().activeSelf()) continue;
        // All sizes are read before any child is altered, because a size depends on the anchors
        // that the second pass replaces.
        if (auto* rt = child->gameObject().GetComponent<RectTransform>())
            m_placed.push_back({rt, static_cast<const Object*>(rt)->handle(), rt->size(), rt->pivot, {}});
    }
    // Also keeps size() - 1 below from wrapping around at zero.
    if (m_placed.empty()) return;
    const bool vertical = direction == LayoutDirection::Vertical;
    // Children 50, 30 and 20 high with a spacing of 10 give 20 + 100 = 120.
    float total = spacing * static_cast<float>(m_placed.size() - 1);
    for (const Placed& p : m_placed) total += vertical ? p.size.y : p.size.x;
    // Has to precede the reading of the area below, which must show the fitted size.
    if (fitToChildren) {
        Vector2 fitted = own->size();
        if (vertical) fitted.y = total + padding.top + padding.bottom;
        else fitted.x = total + padding.left + padding.right;
        own->SetSize(fitted);
    }
    const float s = own->canvasScale();
    const Rect area = own->screenRect();
    // The area is in screen pixels; dividing by the scale gives canvas units, as used by sizes and
    // padding.
    const float innerW = area.width / s - padding.left - padding.right;
    const float innerH = area.height / s - padding.top - padding.bottom;
    const int a = static_cast<int>(childAlignment);
    // Relies on the alignments being numbered row by row: 5 gives column 2 and row 1, the right
    // end of the middle row.
    const int column = a % 3, row = a / 3;  // 0 start (left / upper), 1 middle, 2 end
    const float room = (vertical ? innerH : innerW) - total;
    const int along = vertical ? row : column;
    // With 40 units of room the start moves by 0, 20 or 40. Negative room makes middle and end
    // alignment begin before the padding.
    float cursor = (vertical ? padding.top : padding.left) + room * 0.5f * static_cast<float>(along);

    for (Placed& p : m_placed) {
        RectTransform& rt = *p.rect;
        const Vector2 sz = p.size;
        // Offsets from the upper-left corner of the area, x right and y down.
        float x, y;
        if (vertical) {
            x = padding.left + (innerW - sz.x) * 0.5f * static_cast<float>(column);
            y = cursor;
            cursor += sz.y + spacing;
        } else {
            x = cursor;
            y = padding.top + (innerH - sz.y) * 0.5f * static_cast<float>(row);
            cursor += sz.x + spacing;
        }
        rt.anchorMin = rt.anchorMax = {0, 1};
        rt.sizeDelta = sz;
        // The position is that of the pivot, with y up: a 100 by 50 child with a centred pivot at
        // x 10, y 20 gets (60, -45).
        rt.anchoredPosition = {x + rt.pivot.x * sz.x, -(y + (1.0f - rt.pivot.y) * sz.y)};
        p.anchoredPosition = rt.anchoredPosition;
    }
    // Read again after fitting, because SetSize may have changed the group's own rectangle and old
    // values would force another arrangement.
    m_last = CurrentInputs(*own);
    m_arranged = true;
}

}  // namespace engine
