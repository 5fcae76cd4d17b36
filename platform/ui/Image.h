#pragma once
// A picture in the widget's rectangle: a sprite by name tinted by `color`; a Filled image shows the part
// `fillAmount` (0..1) of it (health bars, progress bars, cool-downs).
#include <string>

#include "platform/ui/Widget.h"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
public:
    // Settings.
    std::string sprite;  // sprite name ("" = a plain rectangle)
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool preserveAspect = false;

    float fillAmount = 1.0f;  // drawn clamped to 0..1

    float clampedFillAmount() const;
};

}  // namespace engine
