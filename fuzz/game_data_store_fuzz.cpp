// libFuzzer target: bytes -> the game's data store (Core::Data::GameDataStore), through the same savers the
// level-progress manager uses. The store's own reader checks member types and ranges (32-bit whole numbers,
// float volumes); whatever the bytes, loading must not crash, a failed load must leave the store exactly as
// it was, and a loaded store must save and load back to itself.
#include "core/data/EncryptedJsonSaver.h"
#include "fuzz/FuzzTempFolder.h"
#include "core/data/JsonSaver.h"
#include "core/game/GameDataStore.h"
#include "platform/services/Application.h"

#include <cstdint>
#include <cstdlib>

namespace {

using Core::Data::GameDataStore;

GameDataStore Sentinel() {
    GameDataStore s;
    s.currency = -12345;
    s.sfxVolume = 0.25f;
    s.completedLevels = {{"sentinel", 2}};
    return s;
}

template <typename Saver>
void CheckBytes(const Saver& saver, std::span<const std::uint8_t> bytes) {
    GameDataStore data = Sentinel();
    const Core::Data::LoadResult result = saver.LoadFromBytes(bytes, data);
    if (!result.Ok()) {
        if (!(data == Sentinel())) std::abort();  // a failed load changed the store
        return;
    }
    GameDataStore again = Sentinel();
    if (!saver.LoadFromBytes(saver.SaveToBytes(data), again).Ok() || !(again == data)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::setenv("BRIMWALD_DEVICE_ID", "fuzz-device", 1);
    engine::Application::SetDataFolder(fuzzsupport::ScratchFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Core::Data::JsonSaver<GameDataStore> plain("save.json");
    static const Core::Data::EncryptedJsonSaver<GameDataStore> encrypted("save");
    const std::span<const std::uint8_t> bytes(data, size);
    CheckBytes(plain, bytes);
    CheckBytes(encrypted, bytes);
    return 0;
}
