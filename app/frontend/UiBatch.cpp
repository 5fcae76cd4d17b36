/*
 * Collects vertices into one array and describes them as runs. Each primitive calls Open first,
 * which continues or starts a run, then adds its vertices and raises the count of the last run by
 * the same number.
 */
#include "app/frontend/UiBatch.h"

namespace app::frontend {

void UiBatch::Clear() {
    m_vertices.clear();
    m_runs.clear();
    m_clip = {};
}

void UiBatch::Open(std::uint32_t texture, bool lines) {
    if (!m_runs.empty()) {
        const UiRun& last = m_runs.back();
        if (last.texture == texture && last.lines == lines && last.clip == m_clip) return;
    }
    // The run starts at the current end of the array, so Open must come before the insert.
    m_runs.push_back({texture, m_clip, lines, m_vertices.size(), 0});
}

void UiBatch::Quad(std::uint32_t texture, const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiVertex& d) {
    Open(texture, false);
    m_vertices.insert(m_vertices.end(), {a, b, c, a, c, d});
    m_runs.back().count += 6;
}

void UiBatch::Triangle(std::uint32_t texture, const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    Open(texture, false);
    m_vertices.insert(m_vertices.end(), {a, b, c});
    m_runs.back().count += 3;
}

void UiBatch::Line(std::uint32_t texture, const UiVertex& a, const UiVertex& b) {
    Open(texture, true);
    m_vertices.insert(m_vertices.end(), {a, b});
    m_runs.back().count += 2;
}

}  // namespace app::frontend
