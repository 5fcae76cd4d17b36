#pragma once
// The engine's cryptography, on OpenSSL's EVP interface: AES-256-CBC with PKCS#7 padding,
// PBKDF2-HMAC-SHA1, HMAC-SHA256 and cryptographically random bytes.
//
// Every OpenSSL failure becomes a CryptoError with a message that says what failed; nothing here
// returns a partial result. Only platform/ includes OpenSSL: game code uses these functions.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::crypto {

using Bytes = std::vector<std::uint8_t>;

class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::size_t k_AesKeyLength = 32;    // AES-256
inline constexpr std::size_t k_AesBlockLength = 16;  // one AES block, also the IV length

// AES-256 in CBC mode with PKCS#7 padding. The key must be 32 bytes and the IV 16 bytes, else
// CryptoError. The result is 16 to 16*(n/16+1) bytes: always at least one block of padding.
Bytes Aes256CbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                       std::span<const std::uint8_t> plaintext);

// The inverse. Throws CryptoError("decryption failed: bad padding or wrong key") when the padding
// does not check out, and a CryptoError naming the problem when the ciphertext is empty or not a
// whole number of blocks. CBC has no integrity check: a wrong key passes the padding check by
// chance about once in 256, so callers validate what they decrypted.
Bytes Aes256CbcDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                       std::span<const std::uint8_t> ciphertext);

// PBKDF2 (RFC 2898 / RFC 8018) with HMAC-SHA1: keyLength bytes from password and salt.
// iterations must be >= 1 and keyLength >= 1, else CryptoError.
Bytes Pbkdf2HmacSha1(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                     int iterations, std::size_t keyLength);
Bytes Pbkdf2HmacSha1(std::string_view password, std::span<const std::uint8_t> salt, int iterations,
                     std::size_t keyLength);

// HMAC-SHA256 (32 bytes) of data under key.
Bytes HmacSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> data);

// count bytes from OpenSSL's cryptographically secure generator (seeded by the system).
Bytes RandomBytes(std::size_t count);

// Lower-case hexadecimal text of bytes, and back (FromHex throws CryptoError on odd length or a
// character that is not a hex digit).
std::string ToHex(std::span<const std::uint8_t> bytes);
Bytes FromHex(std::string_view hex);

// The bytes of a text, unchanged (for passwords and plain texts).
inline std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace engine::crypto
