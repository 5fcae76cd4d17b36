#pragma once
// A layer of widgets drawn over the scene. Canvases draw in ascending sortOrder (ties: in creation order), so
// the canvas with the highest order is on top and gets pointer events first. Each widget belongs to its nearest
// Canvas above it; it is drawn (and hit by pointers) only while that canvas and every Canvas above it is enabled.
// Within a canvas, widgets draw in hierarchy order (a parent before its children, earlier siblings first), so a
// later sibling is drawn over an earlier one.
//
// Scaling: with a referenceResolution, sizes in canvas units are scaled to the screen by
// (w / refW)^(1 - match) * (h / refH)^match, match = matchWidthOrHeight (0: by width, 1: by height).
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Geometry.h"

namespace engine {

class Widget;

class Canvas : public Component {
public:
    // Settings.
    int sortOrder = 0;
    Vector2 referenceResolution{0, 0};  // zero: no scaling (one canvas unit is one pixel)
    float matchWidthOrHeight = 0.0f;

    struct DrawItem {
        Widget* widget;
        Rect rect;  // screen pixels
    };

    // Scale of canvas units to pixels for this canvas (the root canvas's when nested).
    float scaleFactor() const;
    // Enabled, on an active object, and every Canvas above it enabled too.
    bool isShown() const;
    Canvas* rootCanvas();
    // The widgets of this canvas (not those of nested canvases) that are drawn, in draw order.
    std::vector<DrawItem> DrawList() const;
    // The same into a caller's buffer (cleared first): no allocation once it has grown to the canvas's widgets.
    void DrawList(std::vector<DrawItem>& out) const;
    // Every shown canvas of the world, bottom first (the order to draw in).
    static std::vector<Canvas*> AllInDrawOrder();
    // The same into a caller's buffer (cleared first): no allocation once it has grown to the canvas count.
    static void ShownInDrawOrder(std::vector<Canvas*>& out);
    // Calls visit(Widget&) on each widget of this canvas (not of nested canvases) that a pointer at `point` hits
    // (Widget::isRaycastable, inside its scroll views' viewports), topmost first (the reverse of the draw order), until visit returns true; returns
    // whether it did. Visits only the hit widgets' rectangles, builds no list, allocates nothing once warm.
    // `visit` must not change the hierarchy.
    template <typename Visit>
    bool VisitHitsAt(Vector2 point, Visit&& visit) const {
        return VisitHitsAt(point, [](Widget& w, void* v) { return (*static_cast<std::remove_reference_t<Visit>*>(v))(w); },
                           &visit);
    }
    // The position of this canvas in the draw order; a higher key is on top.
    std::pair<int, std::size_t> drawKey() const;

    void OnCreate() override;

private:
    bool VisitHitsAt(Vector2 point, bool (*visit)(Widget&, void*), void* context) const;

    std::size_t m_serial = 0;
};

// Fades and blocks a part of the interface: alpha multiplies the colours of the widgets below it; without
// interactable, the Selectables below it do not react; without blocksRaycasts, pointers pass through its
// widgets.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace engine
