#pragma once
// How readable drawn text is: the contrast ratio (as the web's accessibility guidelines define it, 1 to 21) of
// each text's colour against the pixels behind its glyphs. Two read-backs of one frame: with the texts and with
// them left out (outlines stay, they lie behind the text); the glyphs are where the two differ.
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
    double ratio = 21;      // the ratio that 95 % of the pixels behind the glyphs reach
    engine::Color behind;   // the background pixel with that ratio
};

class ContrastCheck {
public:
    static constexpr double k_Minimum = 4.5;

    // sRGB channels 0..1.
    static double Luminance(engine::Color c);
    static double Ratio(double luminanceA, double luminanceB);
    // `withText`, `behind`: width x height pixels, three bytes each, rows bottom-up (as OpenGL reads them). A text
    // whose glyphs change no pixel at all is measured against its whole box (it cannot be seen).
    static std::vector<ContrastResult> Measure(const std::vector<TextBox>& boxes, const std::vector<std::uint8_t>& withText,
                                               const std::vector<std::uint8_t>& behind, int width, int height);
};

}  // namespace app::frontend
