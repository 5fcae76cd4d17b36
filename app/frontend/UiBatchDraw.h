#pragma once
// Draws a UiBatch over the frame in a pixel projection of the screen (y up): a vertex-array draw per run, binding
// its texture and setting its scissor only where they change; counted as one draw call per run.
#include "app/frontend/UiBatch.h"

namespace app::frontend {

void DrawUiBatch(const UiBatch& batch, int screenWidth, int screenHeight);

}  // namespace app::frontend
