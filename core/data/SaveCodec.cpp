/*
 * Carries a save between text and disk in two separate halves: one turns text into an IV followed
 * by cipher and back, the other reads, replaces and deletes whole files of bytes. An encrypted
 * save goes out through EncryptSaveText and then WriteSaveFile, and comes back through
 * ReadSaveFile and then DecryptSaveBytes. The functions share no state, and they turn system and
 * crypto failures into SaveError.
 */
#include "core/data/SaveCodec.h"

#include "platform/crypto/Crypto.h"
#include "platform/engine/Log.h"
#include "platform/services/Application.h"
#include "platform/services/DurableFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Core::Data {
namespace {

constexpr std::size_t k_KeyLength = 32;
constexpr std::size_t k_InitializationVectorLength = 16;

// Closes the descriptor on every way out of the scope, including the throws in ReadSaveFile; -1
// means nothing was opened.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::string GetFinalSaveFilename(std::string_view baseFilename) {
    try {
        return engine::Str(engine::Application::DataFolder().string(), "/", baseFilename);
    } catch (const std::filesystem::filesystem_error& e) {
        throw SaveError(std::string("cannot create the data folder: ") + e.what());
    }
}

std::optional<Bytes> ReadSaveFile(const std::string& path) {
    Fd file;
    // Non-blocking: opening a FIFO for reading would otherwise wait for a writer forever.
    file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file.fd < 0) {
        // Only a missing file counts as no save. Other errors must throw, or an existing save
        // could be taken for a first start.
        if (errno == ENOENT) return std::nullopt;
        throw SaveError("cannot open " + path + ": " + std::strerror(errno));
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) throw SaveError("cannot read " + path + ": " + std::strerror(errno));
    // Tested on the open descriptor, not the path, so the file checked is the very one read.
    if (!S_ISREG(info.st_mode)) throw SaveError("cannot read " + path + ": not a regular file");
    ::fcntl(file.fd, F_SETFL, ::fcntl(file.fd, F_GETFL) & ~O_NONBLOCK);
    if (static_cast<std::uintmax_t>(info.st_size) > k_MaxSaveFileSize)
        throw SaveError("cannot read " + path + ": larger than " + std::to_string(k_MaxSaveFileSize) + " bytes");
    Bytes bytes(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (true) {
        // A full buffer must grow before the next read, since a read of 0 bytes returns 0 and
        // would look like the end. A 5000-byte file fills its buffer, grows it to 9096, gets 0 and
        // is trimmed back to 5000.
        if (done == bytes.size()) {
            // The file may have grown since fstat: read on in small steps, up to the cap.
            if (bytes.size() >= k_MaxSaveFileSize + 1) break;
            bytes.resize(std::min(bytes.size() + 4096, k_MaxSaveFileSize + 1));
        }
        ssize_t n = ::read(file.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw SaveError("cannot read " + path + ": " + std::strerror(errno));
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    // The buffer can hold one byte more than the cap, which tells a file that grew past it from
    // one of exactly 16777216 bytes.
    if (done > k_MaxSaveFileSize)
        throw SaveError("cannot read " + path + ": larger than " + std::to_string(k_MaxSaveFileSize) + " bytes");
    bytes.resize(done);
    return bytes;
}

// A failed stat, as for a missing path, gives false, which lets WriteSaveFile create a first save.
// Links are followed.
bool IsNonRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

void WriteSaveFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    // A FIFO, folder or device where the save should be is left alone, never replaced.
    if (IsNonRegularFile(path)) throw SaveError(path + " is not a regular file; it is left alone");
    try {
        engine::DurableFile::Write(path, bytes, 0600);
    } catch (const engine::DurableFileError& e) {
        throw SaveError(e.what());
    }
}

void DeleteSaveFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        throw SaveError("cannot delete " + path + ": " + std::strerror(errno));
}

// The key is derived anew on each call, so every encryption and decryption pays for all the
// iterations.
Bytes DeriveSaveKey(std::string_view deviceId, const SaveSettings& settings) {
    try {
        return engine::crypto::Pbkdf2HmacSha1(deviceId, settings.salt, settings.iterations, k_KeyLength);
    } catch (const engine::crypto::CryptoError& e) {
        throw SaveError(std::string("cannot derive the save key: ") + e.what());
    }
}

Bytes EncryptSaveText(std::string_view text, std::string_view deviceId, const SaveSettings& settings) {
    const Bytes key = DeriveSaveKey(deviceId, settings);
    try {
        // The buffer starts as the IV alone, is passed as such to the cipher, and then gets the
        // result appended. A 100-byte text is padded to 112, giving a file of 128 bytes.
        Bytes file = engine::crypto::RandomBytes(k_InitializationVectorLength);
        const Bytes cipher = engine::crypto::Aes256CbcEncrypt(key, file, engine::crypto::AsBytes(text));
        file.insert(file.end(), cipher.begin(), cipher.end());
        return file;
    } catch (const engine::crypto::CryptoError& e) {
        throw SaveError(std::string("cannot encrypt the save: ") + e.what());
    }
}

std::string DecryptSaveBytes(std::span<const std::uint8_t> file, std::string_view deviceId,
                             const SaveSettings& settings) {
    if (file.size() < k_InitializationVectorLength)
        throw SaveError("save is too short (" + std::to_string(file.size()) + " bytes): no 16-byte IV");
    const auto iv = file.first(k_InitializationVectorLength);
    const auto cipher = file.subspan(k_InitializationVectorLength);
    if (cipher.empty()) throw SaveError("save is truncated: no encrypted data after the IV");
    // Sizes are checked before the costly key derivation. A 40-byte file leaves 24 bytes after the
    // IV, one and a half blocks, and is refused.
    if (cipher.size() % engine::crypto::k_AesBlockLength != 0)
        throw SaveError("save is truncated: encrypted data is not a whole number of 16-byte blocks");
    const Bytes key = DeriveSaveKey(deviceId, settings);
    try {
        const Bytes plain = engine::crypto::Aes256CbcDecrypt(key, iv, cipher);
        return std::string(plain.begin(), plain.end());
    } catch (const engine::crypto::CryptoError& e) {
        throw SaveError(std::string("cannot decrypt the save (damaged, or written on another device): ") + e.what());
    }
}

}  // namespace Core::Data
