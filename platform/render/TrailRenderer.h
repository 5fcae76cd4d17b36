#pragma once
// A trail left behind a moving object: the points it passed in the last `time` seconds, and the colours a
// front-end fades along them. Points are recorded after every update (scaled time) while the renderer is
// enabled and emitting; Clear forgets them. Room for a `time`'s worth of points at 60 frames a second is made
// when the renderer is created, so a pooled trail records its points without allocating. Each point keeps the
// trail-clock time it was recorded at; a frame reads the list only when its oldest point expires.
#include <span>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Geometry.h"

namespace engine {

class TrailRenderer : public Component {
public:
    struct Point {
        Vector3 position;
        double recordedAt = 0;  // on the trail's clock (seconds of scaled time it has run)
    };

    // Settings.
    float time = 5.0f;  // seconds a point stays
    float minVertexDistance = 0.1f;
    float startWidth = 1.0f;
    float endWidth = 0.0f;
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    bool emitting = true;

    void Clear();
    int positionCount() const { return static_cast<int>(m_points.size() - m_first); }
    // Oldest first; throws EngineError for an index out of range.
    Vector3 GetPosition(int index) const;
    // Oldest first.
    std::span<const Point> points() const { return std::span<const Point>(m_points).subspan(m_first); }
    // Seconds since the point was recorded.
    float AgeOf(const Point& point) const { return static_cast<float>(m_clock - point.recordedAt); }

    void OnCreate() override;
    void OnLateUpdate() override;

private:
    // Live points are m_points[m_first..]: expired ones are skipped, and dropped when room is needed.
    std::vector<Point> m_points;
    std::size_t m_first = 0;
    double m_clock = 0;
    // Copies of the oldest live point's time and the newest point's position, valid while there are live
    // points: a frame in which no point expires reads neither end of the list.
    double m_oldestAt = 0;
    Vector3 m_newest;
};

}  // namespace engine
