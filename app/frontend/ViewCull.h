#pragma once
// Whether a box can show through a view: its corners taken to clip space by the view's projection times its
// placement, it is out of sight when all eight lie beyond one of the six clip planes.
#include "platform/math/Geometry.h"

namespace app::frontend {

// `clipFromBox` takes the box's own coordinates to clip space. Conservative: a box that might show is kept.
bool OutsideView(const engine::Matrix4x4& clipFromBox, const engine::Bounds& box);

}  // namespace app::frontend
