// libFuzzer target: bytes -> the tower library asset (TowerLibrary, data/assets/td/towers/library.json), whose
// entries refer to the shipped tower templates and level data.
#include "fuzz/AssetFuzz.h"
#include "towerdefense/towers/TowerLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::FuzzAsset<TowerDefense::Towers::TowerLibrary>("TowerLibrary", data, size,
                                                              [](const TowerDefense::Towers::TowerLibrary&) {});
    return 0;
}
