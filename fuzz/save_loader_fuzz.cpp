// libFuzzer target: bytes -> the save loaders. Whatever the bytes, loading must not
// crash and must either succeed or leave the record exactly as it was (never partly filled).
//
// Each input is loaded as a save file of both savers: as the encrypted save (the game's; the
// fuzzer rarely gets past the padding check, which is what protects the JSON layer there) and as
// a plain JSON save (the same record conversion, reached by every input). One input in 64 also
// goes through the file path (write to a scratch data folder, removed afterwards, then Load/TryLoad).
#include "core/data/EncryptedJsonSaver.h"
#include "fuzz/FuzzTempFolder.h"
#include "core/data/JsonSaver.h"
#include "platform/services/Application.h"
#include "tests/core/data/SaveTestRecord.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

SaveTest::Store Sentinel() {
    SaveTest::Store s;
    s.currency = -12345;
    s.completedLevels = {{"sentinel", 2}};
    return s;
}

template <typename Saver>
void CheckBytes(const Saver& saver, std::span<const std::uint8_t> bytes) {
    SaveTest::Store data = Sentinel();
    const Core::Data::LoadResult result = saver.LoadFromBytes(bytes, data);
    if (!result.Ok() && !(data == Sentinel())) std::abort();  // a failed load changed the record
    if (result.Ok()) {
        // A loaded record saves and loads back to itself.
        SaveTest::Store again = Sentinel();
        if (!saver.LoadFromBytes(saver.SaveToBytes(data), again).Ok() || !(again == data)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::setenv("BRIMWALD_DEVICE_ID", "fuzz-device", 1);
    engine::Application::SetDataFolder(fuzzsupport::ScratchFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Core::Data::EncryptedJsonSaver<SaveTest::Store> encrypted("save");
    static const Core::Data::JsonSaver<SaveTest::Store> plain("save.json");
    const std::span<const std::uint8_t> bytes(data, size);
    CheckBytes(encrypted, bytes);
    CheckBytes(plain, bytes);

    if (size > 0 && data[0] % 64 == 0) {
        {
            std::ofstream out(encrypted.Filename(), std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        }
        Core::Data::EncryptedJsonSaver<SaveTest::Store> saver("save");
        SaveTest::Store record = Sentinel();
        const auto result = saver.TryLoad(record);
        if (result.status == Core::Data::LoadStatus::NoFile) std::abort();
        if (!result.Ok() && !(record == Sentinel())) std::abort();
        try {
            SaveTest::Store other = Sentinel();
            if (!saver.Load(other)) std::abort();
        } catch (const Core::Data::SaveError&) {
        }
    }
    return 0;
}
