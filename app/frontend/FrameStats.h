#pragma once
// Frame, update and draw times of the window, averaged over recent frames, and the overlay that shows them (F3).
#include <array>
#include <cstddef>

namespace app::frontend {

class TextRenderer;

class FrameStats {
public:
    // Seconds spent on the whole frame, on stepping the world, and on drawing it.
    void Record(double frameSeconds, double updateSeconds, double drawSeconds);
    double AverageFrameMs() const { return Average(m_frame); }
    double AverageUpdateMs() const { return Average(m_update); }
    double AverageDrawMs() const { return Average(m_draw); }

    bool visible = false;
    // Draws the overlay in the top-left corner; expects a pixel projection of the given size (y up).
    void Draw(TextRenderer& text, int screenWidth, int screenHeight) const;

private:
    static constexpr std::size_t k_Samples = 30;
    double Average(const std::array<double, k_Samples>& samples) const;

    std::array<double, k_Samples> m_frame{}, m_update{}, m_draw{};
    std::size_t m_next = 0;
    std::size_t m_count = 0;
};

}  // namespace app::frontend
