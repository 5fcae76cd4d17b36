// libFuzzer target: bytes -> the level catalogue asset (LevelList, data/assets/levels/catalogue.json). A loaded
// catalogue has one map entry per level, each reachable by its id.
#include "core/game/LevelList.h"
#include "fuzz/AssetFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::FuzzAsset<Core::Game::LevelList>("LevelList", data, size, [](const Core::Game::LevelList& list) {
        for (int i = 0; i < list.Count(); ++i)
            if (!list.ContainsKey(list[i].id)) std::abort();
    });
    return 0;
}
