#pragma once
// A trail left behind a moving object: the points it passed in the last `time` seconds, and the colours a
// front-end fades along them. Points are recorded after every update (scaled time) while the renderer is
// enabled and emitting; Clear forgets them. Room for a `time`'s worth of points at 60 frames a second is made
// when the renderer is created, so a pooled trail records its points without allocating.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Geometry.h"

namespace engine {

class TrailRenderer : public Component {
public:
    struct Point {
        Vector3 position;
        float age = 0;
    };

    // Settings.
    float time = 5.0f;  // seconds a point stays
    float minVertexDistance = 0.1f;
    float startWidth = 1.0f;
    float endWidth = 0.0f;
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    bool emitting = true;

    void Clear() { m_points.clear(); }
    int positionCount() const { return static_cast<int>(m_points.size()); }
    // Oldest first; throws EngineError for an index out of range.
    Vector3 GetPosition(int index) const;
    const std::vector<Point>& points() const { return m_points; }

    void OnCreate() override;
    void OnLateUpdate() override;

private:
    std::vector<Point> m_points;
};

}  // namespace engine
