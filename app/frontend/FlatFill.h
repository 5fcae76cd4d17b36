#pragma once
// The front-end's one way to fill a screen rectangle with a flat colour (blended by its alpha), for panels,
// bars and the built-in looks of widgets. Draws in the current 2D projection of screen pixels.
#include "platform/math/Geometry.h"

namespace app::frontend {

// Nothing for an empty rectangle or a fully transparent colour.
void FillRect(engine::Rect r, engine::Color c);

}  // namespace app::frontend
