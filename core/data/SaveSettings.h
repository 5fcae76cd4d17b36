#pragma once
// The settings of the encrypted save file: the fixed salt and the iteration count of the key
// derivation. They live in the data file data/settings/save.json (documented in
// docs/save-format.md), not in the code. Every build must ship the same values: a save written
// under one salt cannot be read under another.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace Core::Data {

// A save could not be written or read. Its message says which file and why.
class SaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SaveSettings {
    static constexpr std::size_t k_SaltLength = 32;

    std::vector<std::uint8_t> salt;  // 32 bytes
    int iterations = 1000;           // PBKDF2 iterations

    // Reads and checks a settings file: {"salt": "<64 hex digits>", "iterations": <1..10000000>}.
    // Throws SaveError naming the file and the problem.
    static SaveSettings Load(const std::filesystem::path& file);

    // The game's settings: read once from File() and kept (thread-safe). Throws SaveError when the
    // file is missing or malformed (a broken installation: the save can then be neither read nor
    // written, which is safer than guessing a salt).
    static const SaveSettings& Current();

    // Where Current() reads from: by default settings/save.json in the game data (GameContent::Folder(),
    // found at run time); tests may point it elsewhere. Setting it forgets the settings read before.
    static std::filesystem::path File();
    static void SetFile(const std::filesystem::path& file);
};

}  // namespace Core::Data
