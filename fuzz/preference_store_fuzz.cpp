// libFuzzer target: bytes -> the preference store's file (prefs.sqlite3). Whatever the file holds, the tool's
// read-only view either lists it or throws PreferenceFileError and changes nothing; the game's open never throws
// (a damaged store is moved aside and a fresh one made), and the store it ends with takes a write and reads it
// back. Never a crash, never undefined behaviour.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fuzz/FuzzTempFolder.h"
#include "platform/engine/Log.h"
#include "platform/services/PreferenceFile.h"
#include "platform/services/Preferences.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetPrinting(false);
    (void)fuzzsupport::ScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path folder = fuzzsupport::ScratchFolder() / "store";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "prefs.sqlite3";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        (void)engine::Preferences::ReadFile(file);
    } catch (const engine::PreferenceFileError&) {
    }
    if (std::filesystem::exists(folder / "prefs.sqlite3.damaged")) std::abort();  // the tool moved something

    engine::Preferences::Open(file);
    (void)engine::Preferences::All();
    engine::Preferences::SetInt("fuzz", 7);
    const bool written = engine::Preferences::Commit();
    if (engine::Preferences::GetInt("fuzz") != 7) std::abort();
    engine::Preferences::UseMemory();
    if (written) {
        engine::Preferences::Open(file);
        if (engine::Preferences::GetInt("fuzz") != 7) std::abort();  // a committed write was lost
        engine::Preferences::UseMemory();
    }
    return 0;
}
