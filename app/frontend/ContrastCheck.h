#pragma once
// How readable drawn text is: the contrast ratio (as the web's accessibility guidelines define it, 1 to 21) of
// each text's colour against the frame's pixels behind it, read back from the window with the texts left out.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Geometry.h"

namespace app::frontend {

struct TextBox {
    std::string text;
    std::string owner;   // the object that draws it
    engine::Rect rect;   // the rendered text's box, screen pixels
    engine::Color color;
};

struct ContrastResult {
    TextBox box;
    double ratio = 21;      // the ratio that 95 % of the pixels behind the text reach
    engine::Color behind;   // the background pixel with that ratio
};

class ContrastCheck {
public:
    static constexpr double k_Minimum = 4.5;

    // sRGB channels 0..1.
    static double Luminance(engine::Color c);
    static double Ratio(double luminanceA, double luminanceB);
    // `rgb`: width x height pixels, three bytes each, rows bottom-up (as OpenGL reads them).
    static std::vector<ContrastResult> Measure(const std::vector<TextBox>& boxes, const std::vector<std::uint8_t>& rgb,
                                               int width, int height);
};

}  // namespace app::frontend
