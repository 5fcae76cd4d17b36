#pragma once
// An alignment asset listing its own opponents (not symmetric: each asset lists whom it may harm).
//
// Alignments name each other (the player's lists the enemy's and back), so in files `opponents` holds asset
// paths ("@td/alignments/enemy") that are checked to exist at load and resolved at first use.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "towerdefense/health/IAlignmentProvider.h"

namespace Core::Health {

class SimpleAlignment : public engine::DataAsset, public IAlignmentProvider {
public:
    // True for no alignment; for a SimpleAlignment, exactly when it is listed; false for any other provider.
    bool CanHarm(const IAlignmentProvider* other) const override;

    const std::vector<SimpleAlignment*>& opponents() const;
    void Prepare() const override { opponents(); }
    void SetOpponents(std::vector<SimpleAlignment*> list);
    const std::vector<std::string>& opponentPaths() const { return m_OpponentPaths; }
    void SetOpponentPaths(const std::vector<std::string>& paths);

    void OnAssetLoaded() override;

private:
    std::vector<std::string> m_OpponentPaths;
    mutable std::vector<SimpleAlignment*> m_Opponents;
    mutable bool m_Resolved = true;
};

}  // namespace Core::Health
