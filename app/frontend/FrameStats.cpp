/*
 * Keeps two sets of figures from the same Record call: rings of recent times in milliseconds for
 * the overlay, and totals in seconds for the whole run. Draw reads the rings through the averages
 * and RunSummary reads the totals, so neither disturbs the other.
 */
#include "app/frontend/FrameStats.h"

#include <algorithm>
#include <cstdio>

#include "app/frontend/TextRenderer.h"
#include "app/frontend/UiShapes.h"

namespace app::frontend {

void FrameStats::Record(double frameSeconds, double updateSeconds, double drawSeconds, int drawCalls) {
    m_lastDrawCalls = drawCalls;
    ++m_runFrames;
    m_runUpdate += updateSeconds;
    m_runDraw += drawSeconds;
    m_runDrawCalls += drawCalls;
    m_frame[m_next] = frameSeconds * 1000.0;
    m_update[m_next] = updateSeconds * 1000.0;
    m_draw[m_next] = drawSeconds * 1000.0;
    m_next = (m_next + 1) % k_Samples;
    // Grows to k_Samples and stays there. Until then only the first m_count slots are filled;
    // afterwards new values overwrite the oldest, and since a mean ignores order, Average can read
    // from slot 0.
    m_count = std::min(m_count + 1, k_Samples);
}

double FrameStats::Average(const std::array<double, k_Samples>& samples) const {
    if (m_count == 0) return 0;
    double sum = 0;
    for (std::size_t i = 0; i < m_count; ++i) sum += samples[i];
    return sum / static_cast<double>(m_count);
}

std::string FrameStats::RunSummary() const {
    // At least 1, so a run that recorded no frame prints zeros instead of dividing by zero.
    const double n = static_cast<double>(std::max(m_runFrames, 1LL));
    char line[200];
    std::snprintf(line, sizeof line,
                  "%lld frames: mean frame time %.2f ms (update %.2f ms, draw %.2f ms) without the frame-rate wait, "
                  "%.0f draw calls a frame",
                  m_runFrames, (m_runUpdate + m_runDraw) * 1000.0 / n, m_runUpdate * 1000.0 / n, m_runDraw * 1000.0 / n,
                  static_cast<double>(m_runDrawCalls) / n);
    return line;
}

void FrameStats::Draw(TextRenderer& text, UiPainter& paint, int /*screenWidth*/, int screenHeight) const {
    if (!visible) return;
    char line[160];
    double frame = AverageFrameMs();
    std::snprintf(line, sizeof line, "frame %.1f ms (%.0f fps)\nupdate %.1f ms\ndraw %.1f ms\ndraw calls %d", frame,
                  frame > 0 ? 1000.0 / frame : 0.0, AverageUpdateMs(), AverageDrawMs(), m_lastDrawCalls);
    const TextTexture* t = text.Get(line, 16);
    if (!t) return;
    const float pad = 6, top = static_cast<float>(screenHeight) - 8;
    const float w = static_cast<float>(t->width) + 2 * pad, h = static_cast<float>(t->height) + 2 * pad;
    // With y up, the panel's lower edge is its top minus its height.
    paint.Fill(engine::Rect{8, top - h, w, h}, engine::Color{0, 0, 0, 0.6f});
    paint.Label(*t, 8 + pad, top - pad, engine::Color{1, 1, 0.6f, 1});
}

}  // namespace app::frontend
