// The per-frame commit of the preference store: every change a frame made is written in one transaction when the
// frame ends (after deferred destructions), so a frame of play costs at most one commit whatever it writes, and a
// crash loses at most the frame it happens in. Runs last of the systems so that their end-of-frame writes count.
#include "platform/engine/World.h"
#include "platform/services/Preferences.h"

namespace engine {

class PreferenceCommitSystem : public WorldSystem {
public:
    explicit PreferenceCommitSystem(World&) {}
    ~PreferenceCommitSystem() override { Preferences::Commit(); }
    void EndFrame() override { Preferences::CommitFrame(); }
};

BW_WORLD_SYSTEM(PreferenceCommitSystem, 1000);

}  // namespace engine
