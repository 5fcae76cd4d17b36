#pragma once
// A second placement for landscape screens (wider than tall): while the screen is landscape, the object's
// RectTransform takes the landscape settings given here, its Camera the landscape viewport and field of view, and
// its transform the landscape position and rotation; on a portrait screen all have the settings they were loaded
// with. A landscape setting left out keeps the portrait value (a transform or field of view given no landscape
// value is never touched, so a camera moved by a rig or a widget placed by its layout stays theirs).
// The screen's shape is checked every update (before layout and drawing read the rectangles), so turning or
// resizing the window re-places the object from the next frame on; nothing changes while the shape stays.
// `placed` is invoked after each new placement except the first on a portrait screen (nothing moved then): a
// camera rig binds its Recentre to it, so it takes the new view as its own.
#include <limits>

#include "platform/engine/Component.h"
#include "platform/engine/SceneEvent.h"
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
    float fieldOfView = k_Keep;                      // the Camera's, degrees
    Vector3 position{k_Keep, k_Keep, k_Keep};        // the transform's local position
    Vector3 rotation{k_Keep, k_Keep, k_Keep};        // the transform's local rotation, Euler angles in degrees
    SceneEvent placed;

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
        float fieldOfView = 0;
        Vector3 position, rotation;
    };
    void Capture();
    void Place(const Placement& p);

    bool m_captured = false;
    bool m_movesCamera = false, m_movesPosition = false, m_movesRotation = false;
    int m_shape = -1;  // -1 not placed yet, 0 portrait, 1 landscape
    Placement m_portrait{};
    Placement m_landscape{};
};

}  // namespace engine
