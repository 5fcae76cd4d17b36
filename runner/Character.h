#pragma once
// The runner dragon's character record: its colour, which tints the dragon's trails and crash effect.
#include "platform/engine/Engine.h"

namespace Skylane {

class Character : public engine::Component {
public:
    engine::Color charColor = engine::Color::white();
};

}  // namespace Skylane
