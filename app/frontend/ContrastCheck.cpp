/*
 * Measures text contrast by comparing two pictures of the same frame. Luminance and Ratio are the
 * building blocks: one turns a colour into relative brightness, the other sets two of those
 * against each other. Measure applies them to each pixel of a text's box, keeps the pixels the
 * text changed, and reports a low percentile rather than the single worst pixel.
 */
#include "app/frontend/ContrastCheck.h"

#include <algorithm>
#include <cmath>

namespace app::frontend {

namespace {
constexpr int k_GlyphChange = 24;  // summed channel difference that marks a pixel as part of a glyph

// Undoes the sRGB curve, because brightness adds up correctly only in linear light; a channel of
// 0.5 becomes about 0.21.
double Linear(float channel) {
    const double c = std::clamp(static_cast<double>(channel), 0.0, 1.0);
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
}  // namespace

double ContrastCheck::Luminance(engine::Color c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

// Takes its arguments in either order: white on black gives 1.05 / 0.05 = 21, equal colours give
// 1.
double ContrastCheck::Ratio(double a, double b) {
    const double hi = std::max(a, b), lo = std::min(a, b);
    return (hi + 0.05) / (lo + 0.05);
}

std::vector<ContrastResult> ContrastCheck::Measure(const std::vector<TextBox>& boxes,
                                                   const std::vector<std::uint8_t>& withText,
                                                   const std::vector<std::uint8_t>& rgb, int width, int height) {
    std::vector<ContrastResult> results;
    for (const TextBox& box : boxes) {
        const int x0 = std::max(0, static_cast<int>(std::floor(box.rect.x)));
        const int y0 = std::max(0, static_cast<int>(std::floor(box.rect.y)));
        const int x1 = std::min(width, static_cast<int>(std::ceil(box.rect.xMax())));
        const int y1 = std::min(height, static_cast<int>(std::ceil(box.rect.yMax())));
        // A box outside the picture or with no opacity adds no result, so results can be shorter
        // than boxes.
        if (x1 <= x0 || y1 <= y0 || box.color.a <= 0) continue;
        std::vector<std::pair<double, engine::Color>> samples, glyphs;
        samples.reserve(static_cast<std::size_t>((x1 - x0) * (y1 - y0)));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
                const int change = std::abs(withText[at] - rgb[at]) + std::abs(withText[at + 1] - rgb[at + 1]) +
                                   std::abs(withText[at + 2] - rgb[at + 2]);
                const engine::Color bg{rgb[at] / 255.0f, rgb[at + 1] / 255.0f, rgb[at + 2] / 255.0f, 1};
                // A translucent text shows some of what is behind it.
                const float a = box.color.a;
                const engine::Color fg{box.color.r * a + bg.r * (1 - a), box.color.g * a + bg.g * (1 - a),
                                       box.color.b * a + bg.b * (1 - a), 1};
                samples.emplace_back(Ratio(Luminance(fg), Luminance(bg)), bg);
                if (change > k_GlyphChange) glyphs.push_back(samples.back());
            }
        if (!glyphs.empty()) samples = std::move(glyphs);
        // The sample a twentieth of the way up: with 200 pixels index 10, with fewer than 20 the
        // lowest ratio.
        const std::size_t fifth = samples.size() / 20;
        std::nth_element(samples.begin(), samples.begin() + static_cast<long>(fifth), samples.end(),
                         [](const auto& l, const auto& r) { return l.first < r.first; });
        results.push_back({box, samples[fifth].first, samples[fifth].second});
    }
    return results;
}

}  // namespace app::frontend
