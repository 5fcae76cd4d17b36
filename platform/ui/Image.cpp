/*
 * Registers the image's two enums and its settings, on top of those of Graphic, under the names
 * scene files use, and supplies the fill amount limited to the range that can be drawn.
 */
#include "platform/ui/Image.h"

#include "platform/engine/Engine.h"

namespace engine {

BW_ENUM(ImageType, "ImageType",
        {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Tiled", ImageType::Tiled},
         {"Filled", ImageType::Filled}});
BW_ENUM(FillMethod, "FillMethod",
        {{"Horizontal", FillMethod::Horizontal},
         {"Vertical", FillMethod::Vertical},
         {"Radial90", FillMethod::Radial90},
         {"Radial180", FillMethod::Radial180},
         {"Radial360", FillMethod::Radial360}});

BW_COMPONENT(Image, "Image") {
    t.Base<Graphic>();
    t.Setting("sprite", &Image::sprite);
    t.Setting("imageType", &Image::type);  // "type" names the component itself in scene files
    t.Setting("fillMethod", &Image::fillMethod);
    t.Setting("fillOrigin", &Image::fillOrigin);
    t.Setting("fillAmount", &Image::fillAmount);
    t.Setting("preserveAspect", &Image::preserveAspect);
}

// The setting itself is left as written: a fillAmount of 1.2 stays 1.2 while this returns 1.
float Image::clampedFillAmount() const { return Mathf::Clamp01(fillAmount); }

}  // namespace engine
