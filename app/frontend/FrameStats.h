#pragma once
// Frame, update and draw times of the window and its draw calls, averaged over recent frames, the overlay that
// shows them (F3), and the whole run's means for the summary line the window logs when it closes.
#include <array>
#include <cstddef>
#include <string>

namespace app::frontend {

class TextRenderer;
class UiPainter;

class FrameStats {
public:
    // Seconds spent on the whole frame (with the wait for the frame rate), on stepping the world, and on drawing
    // it (until the picture is handed to the display), and the draw calls made.
    void Record(double frameSeconds, double updateSeconds, double drawSeconds, int drawCalls);
    double AverageFrameMs() const { return Average(m_frame); }
    double AverageUpdateMs() const { return Average(m_update); }
    double AverageDrawMs() const { return Average(m_draw); }
    int LastDrawCalls() const { return m_lastDrawCalls; }
    // "N frames: mean frame time X ms (update U ms, draw D ms) without the frame-rate wait, C draw calls a frame".
    std::string RunSummary() const;

    bool visible = false;
    // Appends the overlay in the top-left corner to `paint` (screen pixels, y up).
    void Draw(TextRenderer& text, UiPainter& paint, int screenWidth, int screenHeight) const;

private:
    static constexpr std::size_t k_Samples = 30;
    double Average(const std::array<double, k_Samples>& samples) const;

    std::array<double, k_Samples> m_frame{}, m_update{}, m_draw{};
    std::size_t m_next = 0;
    std::size_t m_count = 0;
    int m_lastDrawCalls = 0;
    long long m_runFrames = 0;
    double m_runUpdate = 0, m_runDraw = 0;
    long long m_runDrawCalls = 0;
};

}  // namespace app::frontend
