#include "platform/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace engine {

BW_COMPONENT(TrailRenderer, "TrailRenderer") {
    t.Setting("time", &TrailRenderer::time);
    t.Setting("minVertexDistance", &TrailRenderer::minVertexDistance);
    t.Setting("startWidth", &TrailRenderer::startWidth);
    t.Setting("endWidth", &TrailRenderer::endWidth);
    t.Setting("startColor", &TrailRenderer::startColor);
    t.Setting("endColor", &TrailRenderer::endColor);
    t.Setting("emitting", &TrailRenderer::emitting);
    t.Property("positionCount", &TrailRenderer::positionCount);
    t.Method("Clear", &TrailRenderer::Clear);
}

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount())
        throw EngineError(Str("Trail position index ", index, " out of range (", positionCount(), " points)"));
    return m_points[m_first + static_cast<std::size_t>(index)].position;
}

void TrailRenderer::Clear() {
    m_points.clear();
    m_first = 0;
    m_clock = 0;
}

void TrailRenderer::OnCreate() {
    // At most one point a frame; a longer trail than this (a faster frame rate) grows the storage once and keeps it.
    constexpr float k_framesPerSecond = 60;
    constexpr float k_mostPointsReserved = 1024;
    const float points = std::clamp(std::ceil(time * k_framesPerSecond) + 2, 2.0f, k_mostPointsReserved);
    m_points.reserve(static_cast<std::size_t>(points));
}

void TrailRenderer::OnLateUpdate() {
    m_clock += Time::deltaTime();
    // The points are read only when the oldest one expires (its time is kept here as well).
    if (m_first < m_points.size() && static_cast<float>(m_clock - m_oldestAt) > time) {
        while (m_first < m_points.size() && AgeOf(m_points[m_first]) > time) ++m_first;
        if (m_first < m_points.size()) m_oldestAt = m_points[m_first].recordedAt;
    }
    if (m_first == m_points.size()) Clear();
    if (!emitting) return;
    Vector3 here = transform().position();
    if (m_first < m_points.size() && Vector3::Distance(m_newest, here) < minVertexDistance) return;
    // Full: the expired points at the front make room, so the storage grows only for more live points.
    if (m_points.size() == m_points.capacity() && m_first > 0) {
        m_points.erase(m_points.begin(), m_points.begin() + static_cast<std::ptrdiff_t>(m_first));
        m_first = 0;
    }
    if (m_first == m_points.size()) m_oldestAt = m_clock;
    m_points.push_back({here, m_clock});
    m_newest = here;
}

}  // namespace engine
