#pragma once
// Which pose a renderer's model shows now: the clips of its object's ModelAnimator, found by name among the model's
// animations, or, without an animator, the model's first clip looping from a moment of the renderer's own (so a
// crowd of the same model does not move in step). No GL: the tests use it too.
#include "app/frontend/model/ModelData.h"

namespace engine {
class MeshRenderer;
}

namespace app::frontend {

struct ModelPlayback {
    ClipTime current;
    ClipTime previous;
    float weight = 1;  // of `current` over `previous`
};

// A clip name the model lacks (or an empty one) plays its first animation.
ModelPlayback PlaybackFor(const ModelData& model, const engine::MeshRenderer& renderer, double worldTime);

}  // namespace app::frontend
