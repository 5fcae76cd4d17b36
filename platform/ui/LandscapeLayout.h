#pragma once
// A second placement for landscape screens (wider than tall): while the screen is landscape, the object's
// RectTransform takes the landscape settings given here and its Camera the landscape viewport; on a portrait
// screen both have the settings they were loaded with. A landscape setting left out keeps the portrait value.
// The screen's shape is checked every update (before layout and drawing read the rectangles), so turning or
// resizing the window re-places the widget from the next frame on; nothing changes while the shape stays.
#include <limits>

#include "platform/engine/Component.h"
#include "platform/math/Geometry.h"

namespace engine {

class LandscapeLayout : public Component {
public:
    static constexpr float k_Keep = std::numeric_limits<float>::quiet_NaN();

    // Settings (each component k_Keep, the default, keeps the portrait value).
    Vector2 anchorMin{k_Keep, k_Keep};
    Vector2 anchorMax{k_Keep, k_Keep};
    Vector2 pivot{k_Keep, k_Keep};
    Vector2 sizeDelta{k_Keep, k_Keep};
    Vector2 anchoredPosition{k_Keep, k_Keep};
    Rect viewport{k_Keep, k_Keep, k_Keep, k_Keep};  // the Camera's rect, fractions of the screen

    // Whether the screen is landscape now (wider than tall).
    static bool ScreenIsLandscape();
    // Places the object for the screen's current shape (called every update; cheap when the shape is unchanged).
    void Apply();
    void OnStart() override { Apply(); }
    void OnUpdate() override { Apply(); }

private:
    struct Placement {
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        Rect viewport;
    };
    void Capture();
    void Place(const Placement& p);

    bool m_captured = false;
    int m_shape = -1;  // -1 not placed yet, 0 portrait, 1 landscape
    Placement m_portrait{};
    Placement m_landscape{};
};

}  // namespace engine
