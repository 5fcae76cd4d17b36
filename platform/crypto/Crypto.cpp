/*
 * Wraps OpenSSL calls in functions that take spans and return fresh byte vectors. Each function
 * checks sizes first, because OpenSSL takes raw pointers and mostly int lengths, then makes the
 * call and trims the output to the length reported. A failed OpenSSL call goes through Fail, which
 * adds the text of the library's error queue to the exception. Encrypt and decrypt share the key
 * and IV checks, the length check and the owning context pointer. No state of its own is kept
 * between calls.
 */
#include "platform/crypto/Crypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace engine::crypto {
namespace {

// The text of OpenSSL's oldest queued error (if any), and the queue emptied, so that one failure
// never leaks into the message of the next.
std::string TakeOpenSslError() {
    // Takes the oldest entry off the queue and gives 0 when the queue is empty; the text then
    // stays empty and Fail reports only its own message.
    unsigned long code = ERR_get_error();
    std::string text;
    if (code != 0) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof buffer);
        text = buffer;
    }
    ERR_clear_error();
    return text;
}

// Call it right after the failing OpenSSL call, since another call in between could add to the
// queue or clear it.
[[noreturn]] void Fail(const std::string& what) {
    std::string detail = TakeOpenSslError();
    throw CryptoError(detail.empty() ? what : what + " (" + detail + ")");
}

// Lets the unique_ptr free the context on every way out, including the exceptions thrown by Fail
// halfway through a cipher run.
struct CipherCtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter>;

// OpenSSL receives the key and IV as bare pointers and reads 32 and 16 bytes from them whatever
// the spans hold, so a shorter span would be read past its end.
void CheckKeyAndIv(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv) {
    if (key.size() != k_AesKeyLength)
        throw CryptoError("AES-256-CBC needs a 32-byte key, got " + std::to_string(key.size()) + " bytes");
    if (iv.size() != k_AesBlockLength)
        throw CryptoError("AES-256-CBC needs a 16-byte IV, got " + std::to_string(iv.size()) + " bytes");
}

// The limit is one block below INT_MAX (2147483647 - 16 = 2147483631), so the sum of the two
// written counts, at most the input plus one block, still fits an int.
int CheckedLength(std::size_t size, const char* what) {
    if (size > static_cast<std::size_t>(INT_MAX - static_cast<int>(k_AesBlockLength)))
        throw CryptoError(std::string(what) + " too large");
    return static_cast<int>(size);
}

}  // namespace

Bytes Aes256CbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                       std::span<const std::uint8_t> plaintext) {
    CheckKeyAndIv(key, iv);
    const int inLength = CheckedLength(plaintext.size(), "plaintext");
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) Fail("encryption failed: cannot create cipher context");
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) != 1)
        Fail("encryption failed: cannot initialise AES-256-CBC");
    // PKCS#7 padding is OpenSSL's default; stated for the reader.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 1);
    // Padding adds 1 to 16 bytes, so one extra block is always enough. For 20 bytes of plaintext
    // the buffer is 36: the update writes 16, the final call 16, and the resize leaves 32. An
    // empty plaintext gives one block of padding.
    Bytes out(plaintext.size() + k_AesBlockLength);
    int written = 0;
    if (EVP_EncryptUpdate(ctx.get(), out.data(), &written, plaintext.data(), inLength) != 1)
        Fail("encryption failed");
    int finalWritten = 0;
    // Writes the last, padded block behind what the update produced, hence the offset by written.
    if (EVP_EncryptFinal_ex(ctx.get(), out.data() + written, &finalWritten) != 1)
        Fail("encryption failed: cannot write the final block");
    out.resize(static_cast<std::size_t>(written + finalWritten));
    return out;
}

Bytes Aes256CbcDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                       std::span<const std::uint8_t> ciphertext) {
    CheckKeyAndIv(key, iv);
    // Needs its own test, because 0 is a multiple of 16 and would pass the next check.
    if (ciphertext.empty()) throw CryptoError("decryption failed: no ciphertext");
    if (ciphertext.size() % k_AesBlockLength != 0)
        throw CryptoError("decryption failed: ciphertext is not a whole number of 16-byte blocks (" +
                          std::to_string(ciphertext.size()) + " bytes)");
    const int inLength = CheckedLength(ciphertext.size(), "ciphertext");
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) Fail("decryption failed: cannot create cipher context");
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) != 1)
        Fail("decryption failed: cannot initialise AES-256-CBC");
    EVP_CIPHER_CTX_set_padding(ctx.get(), 1);
    // The extra block is the room OpenSSL asks for in a decrypting update. With padding on, the
    // update holds back the last block until the final call can strip it: 32 bytes in give 16 from
    // the update and 0 to 15 from the final call.
    Bytes out(ciphertext.size() + k_AesBlockLength);
    int written = 0;
    if (EVP_DecryptUpdate(ctx.get(), out.data(), &written, ciphertext.data(), inLength) != 1)
        Fail("decryption failed");
    int finalWritten = 0;
    if (EVP_DecryptFinal_ex(ctx.get(), out.data() + written, &finalWritten) != 1) {
        // Fail is not used here, so the queue has to be emptied by hand; otherwise this error
        // would turn up in the message of a later failure.
        ERR_clear_error();
        throw CryptoError("decryption failed: bad padding or wrong key");
    }
    out.resize(static_cast<std::size_t>(written + finalWritten));
    return out;
}

Bytes Pbkdf2HmacSha1(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                     int iterations, std::size_t keyLength) {
    if (iterations < 1) throw CryptoError("PBKDF2 needs at least one iteration");
    // The upper bound keeps the cast to int below from overflowing; the next check does the same
    // for password and salt.
    if (keyLength < 1 || keyLength > static_cast<std::size_t>(INT_MAX))
        throw CryptoError("PBKDF2 key length out of range");
    if (password.size() > static_cast<std::size_t>(INT_MAX) || salt.size() > static_cast<std::size_t>(INT_MAX))
        throw CryptoError("PBKDF2 password or salt too large");
    Bytes key(keyLength);
    // OpenSSL reads no byte of a zero-length buffer, but wants a valid pointer.
    static const unsigned char empty = 0;
    const char* pass = password.empty() ? reinterpret_cast<const char*>(&empty)
                                        : reinterpret_cast<const char*>(password.data());
    const unsigned char* saltData = salt.empty() ? &empty : salt.data();
    // The password length is passed explicitly, so zero bytes inside a password count as part of
    // it.
    if (PKCS5_PBKDF2_HMAC(pass, static_cast<int>(password.size()), saltData, static_cast<int>(salt.size()),
                          iterations, EVP_sha1(), static_cast<int>(keyLength), key.data()) != 1)
        Fail("key derivation failed (PBKDF2-HMAC-SHA1)");
    return key;
}

Bytes Pbkdf2HmacSha1(std::string_view password, std::span<const std::uint8_t> salt, int iterations,
                     std::size_t keyLength) {
    return Pbkdf2HmacSha1(AsBytes(password), salt, iterations, keyLength);
}

Bytes HmacSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> data) {
    // Only the key length is passed as an int; the data length goes in as a size_t and needs no
    // limit here.
    if (key.size() > static_cast<std::size_t>(INT_MAX)) throw CryptoError("HMAC key too large");
    static const unsigned char empty = 0;
    // Room for the largest digest OpenSSL supports; the length it reports, 32 for SHA-256, then
    // trims the vector.
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (HMAC(EVP_sha256(), key.empty() ? &empty : key.data(), static_cast<int>(key.size()),
             data.empty() ? &empty : data.data(), data.size(), out.data(), &length) == nullptr)
        Fail("HMAC-SHA256 failed");
    out.resize(length);
    return out;
}

Bytes RandomBytes(std::size_t count) {
    Bytes out(count);
    std::size_t done = 0;
    while (done < count) {
        // RAND_bytes takes an int count, so large requests are split: 3000000000 bytes become
        // 2147483647 and then 852516353. A count of 0 skips the loop and returns an empty vector.
        const std::size_t chunk = std::min<std::size_t>(count - done, INT_MAX);
        if (RAND_bytes(out.data() + done, static_cast<int>(chunk)) != 1)
            Fail("random generator failed: no secure random bytes available");
        done += chunk;
    }
    return out;
}

std::string ToHex(std::span<const std::uint8_t> bytes) {
    static constexpr char k_Digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        // High half first, so the byte 0x3f becomes "3f".
        out.push_back(k_Digits[b >> 4]);
        out.push_back(k_Digits[b & 0x0f]);
    }
    return out;
}

Bytes FromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) throw CryptoError("hex text has an odd number of digits");
    // Returns 0 to 15 for a digit of either case and throws for the rest, so spaces and a "0x"
    // prefix are refused.
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        throw CryptoError(std::string("hex text has a character that is not a hex digit: '") + c + "'");
    };
    // Two digits make one byte: "3f" gives 3 << 4 | 15 = 63. Empty text gives an empty vector.
    Bytes out(hex.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::uint8_t>(digit(hex[2 * i]) << 4 | digit(hex[2 * i + 1]));
    return out;
}

}  // namespace engine::crypto
