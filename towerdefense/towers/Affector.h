#pragma once
// What gives a tower level (or an attacking enemy) an effect on its surroundings, and the range a tower shows.
#include <string>

#include "platform/engine/Engine.h"
#include "towerdefense/health/IAlignmentProvider.h"

namespace TowerDefense::Towers {

class Targetter;

class Affector : public engine::Component {
public:
    std::string description;
    int enemyMask = -1;

    const Core::Health::IAlignmentProvider* alignment() const { return m_Alignment; }

    // Readies the alignment's answers here (a tower's build, an attacker's spawn) rather than at its first target.
    virtual void Initialize(const Core::Health::IAlignmentProvider* affectorAlignment, int mask) {
        m_Alignment = affectorAlignment;
        enemyMask = mask;
        if (affectorAlignment) affectorAlignment->Prepare();
    }
    // With every layer.
    virtual void Initialize(const Core::Health::IAlignmentProvider* affectorAlignment) { Initialize(affectorAlignment, -1); }

protected:
    const Core::Health::IAlignmentProvider* m_Alignment = nullptr;
};

// Implemented by the affectors that have a range to draw.
class ITowerRadiusProvider {
public:
    virtual ~ITowerRadiusProvider() = default;
    virtual float effectRadius() const = 0;
    virtual engine::Color effectColor() const = 0;
    virtual Targetter* targetter() const = 0;
};

}  // namespace TowerDefense::Towers
