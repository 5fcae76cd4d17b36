#pragma once
// The rectangle of a widget on the screen, laid out from its parent's rectangle (the nearest ancestor with a
// RectTransform) or, for a root, from the whole screen.
//
// Layout (per axis): the anchors pick a span of the parent rectangle (anchorMin..anchorMax as fractions); the
// rectangle is that span grown by sizeDelta, its pivot placed at the anchors' pivot point plus anchoredPosition.
// sizeDelta and anchoredPosition are in canvas units: multiplied by the root canvas's scale factor (see Canvas).
// The object's local scale (x, y) scales the rectangle about its pivot. The rectangle of a Canvas's own object
// is always the whole screen. All rectangles are screen pixels, origin lower-left, y up.
#include "platform/engine/Component.h"
#include "platform/math/Geometry.h"

namespace engine {

class RectTransform : public Component {
public:
    // Settings.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};
    Vector2 anchoredPosition{0, 0};

    // The rectangle on the screen, in pixels.
    Rect screenRect() const;
    // The pivot's point on the screen.
    Vector2 screenPosition() const;
    // Moves the rectangle (through anchoredPosition) so that its pivot lands on this screen point.
    void SetScreenPosition(Vector2 screenPoint);
    bool ContainsScreenPoint(Vector2 screenPoint) const { return screenRect().Contains(screenPoint); }
    // Size in canvas units (unscaled).
    Vector2 size() const;
    void SetSize(Vector2 size);

    // The nearest RectTransform above this one, or nullptr.
    RectTransform* parentRect() const;
    // The scale factor of the root canvas this rectangle is drawn in (1 without one).
    float canvasScale() const;

private:
    Rect ParentRect() const;
};

}  // namespace engine
