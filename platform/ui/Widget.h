#pragma once
// Base of everything drawn on or hit in a canvas: a widget has a RectTransform on its object and belongs to the
// nearest Canvas above it. Graphic adds a colour (Text and Image are graphics).
//
// A pointer hits a widget when the widget is enabled on an active object, is a raycast target, its canvas is
// shown, no CanvasGroup above it blocks raycasts and its screen rectangle holds the point inside the viewports
// of the scroll views it is the content of (clipRect); the event then goes to the nearest object from the hit
// one upwards that handles it (see EventSystem.h).
#include <optional>

#include "platform/engine/Component.h"
#include "platform/math/Geometry.h"

namespace engine {

class Canvas;
class RectTransform;

class Widget : public Component {
public:
    // Settings.
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The nearest Canvas on this object or above it, or nullptr.
    Canvas* canvas() const;
    Rect screenRect() const;
    // Where the widget is drawn when it lies in the content of scroll views: the intersection of their viewports;
    // none outside scroll views.
    std::optional<Rect> clipRect() const;
    // The part of the widget a person can see: its rectangle cut by its scroll views' viewports and the screen;
    // zero width or height when none of it shows or it is not drawn.
    Rect visibleRect() const;
    // Drawn: enabled, active, its canvas shown.
    bool isDrawn() const;
    // Could be hit by a pointer (drawn, raycast target, a rectangle of some size, not blocked by a CanvasGroup).
    bool isRaycastable() const;
    // The product of the alphas of the CanvasGroups above it.
    float groupAlpha() const;
};

class Graphic : public Widget {
public:
    Color color = Color::white();
};

}  // namespace engine
