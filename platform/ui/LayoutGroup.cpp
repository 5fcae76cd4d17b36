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

void LayoutGroup::Arrange() {
    RectTransform* own = GetComponent<RectTransform>();
    if (!own || m_arranging) return;
    m_arranging = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_arranging};
    std::vector<RectTransform*> items;
    std::vector<Vector2> sizes;
    for (Transform* child : transform().children()) {
        if (!child->gameObject().activeSelf()) continue;
        if (auto* rt = child->gameObject().GetComponent<RectTransform>()) {
            items.push_back(rt);
            sizes.push_back(rt->size());
        }
    }
    if (items.empty()) return;
    const bool vertical = direction == LayoutDirection::Vertical;
    float total = spacing * static_cast<float>(items.size() - 1);
    for (Vector2 sz : sizes) total += vertical ? sz.y : sz.x;
    if (fitToChildren) {
        Vector2 fitted = own->size();
        if (vertical) fitted.y = total + padding.top + padding.bottom;
        else fitted.x = total + padding.left + padding.right;
        own->SetSize(fitted);
    }
    const float s = own->canvasScale();
    const Rect area = own->screenRect();
    const float innerW = area.width / s - padding.left - padding.right;
    const float innerH = area.height / s - padding.top - padding.bottom;
    const int a = static_cast<int>(childAlignment);
    const int column = a % 3, row = a / 3;  // 0 start (left / upper), 1 middle, 2 end
    const float room = (vertical ? innerH : innerW) - total;
    const int along = vertical ? row : column;
    float cursor = (vertical ? padding.top : padding.left) + room * 0.5f * static_cast<float>(along);

    for (std::size_t i = 0; i < items.size(); ++i) {
        RectTransform& rt = *items[i];
        const Vector2 sz = sizes[i];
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
        rt.anchoredPosition = {x + rt.pivot.x * sz.x, -(y + (1.0f - rt.pivot.y) * sz.y)};
    }
}

}  // namespace engine
