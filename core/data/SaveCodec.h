#pragma once
// The non-generic half of the savers: the save file's place, reading it, and the
// encrypted layout. The generic savers (FileSaver.h, JsonSaver.h, EncryptedJsonSaver.h) call these.
#include "core/data/SaveSettings.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Core::Data {

using Bytes = std::vector<std::uint8_t>;

// A save file larger than this is refused unread (the game's store is a few kilobytes).
inline constexpr std::size_t k_MaxSaveFileSize = 16u * 1024u * 1024u;

// "<application data folder>/<baseFilename>" (format "{0}/{1}"); creates the data folder when
// needed and throws SaveError when it cannot.
std::string GetFinalSaveFilename(std::string_view baseFilename);

// The whole file, or nothing when no file exists. Throws SaveError when it exists but cannot be
// read, or is larger than k_MaxSaveFileSize.
std::optional<Bytes> ReadSaveFile(const std::string& path);

// True when something that is not a regular file (a FIFO, a folder, a device) stands at path.
bool IsNonRegularFile(const std::string& path);

// Replaces the file durably (engine::DurableFile, owner-only permissions). Throws SaveError, also when the path
// holds something that is not a regular file (which is left alone).
void WriteSaveFile(const std::string& path, std::span<const std::uint8_t> bytes);

// Removes the file; no file is not an error. Throws SaveError when it cannot be removed.
void DeleteSaveFile(const std::string& path);

// Key = PBKDF2-HMAC-SHA1(deviceId bytes, settings.salt, settings.iterations), 32 bytes.
Bytes DeriveSaveKey(std::string_view deviceId, const SaveSettings& settings);

// IV (16 fresh random bytes) followed by AES-256-CBC/PKCS#7 of text under the derived key.
Bytes EncryptSaveText(std::string_view text, std::string_view deviceId, const SaveSettings& settings);

// The inverse; throws SaveError ("too short", "truncated", "bad padding or wrong key") on a file
// that is not such a save for this device.
std::string DecryptSaveBytes(std::span<const std::uint8_t> file, std::string_view deviceId,
                             const SaveSettings& settings);

}  // namespace Core::Data
