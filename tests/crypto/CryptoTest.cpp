/*
 * Checks the crypto helpers against fixed published answers, round trips and rejected input.
 * Expected values are mostly kept as lowercase hex, so results pass through ToHex before they are
 * compared, and the AES tests share one key and IV. Bad sizes, parameters and hex text must all
 * surface as CryptoError.
 */
#include "platform/crypto/Crypto.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine::crypto;

namespace {

// NIST SP 800-38A, F.2.5 (CBC-AES256.Encrypt).
const Bytes k_NistKey = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const Bytes k_NistIv = FromHex("000102030405060708090a0b0c0d0e0f");
// Each row is 32 bytes, so the text is 64 bytes, exactly four AES blocks.
const Bytes k_NistPlain = FromHex(
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
// Kept as hex text rather than Bytes so the padding block can be appended to it before comparing.
const std::string k_NistCipher =
    "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
    "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b";
// The PKCS#7 block that follows (16 bytes of 0x10), as `openssl enc -aes-256-cbc` writes it.
const std::string k_NistPaddingBlock = "3f461796d6b0d6b2e0c2a72b4d80e644";

// Takes string views so that a password or salt holding a zero byte keeps its full length.
std::string Pbkdf2Hex(std::string_view password, std::string_view salt, int iterations, std::size_t length) {
    return ToHex(Pbkdf2HmacSha1(password, AsBytes(salt), iterations, length));
}

}  // namespace

TEST(CryptoAes, KnownAnswerNistCbcAes256) {
    const Bytes cipher = Aes256CbcEncrypt(k_NistKey, k_NistIv, k_NistPlain);
    // 64 bytes of text already fill their blocks, so padding adds a whole one: 64 + 16 = 80.
    ASSERT_EQ(cipher.size(), 80u);
    EXPECT_EQ(ToHex(cipher), k_NistCipher + k_NistPaddingBlock);
    EXPECT_EQ(Aes256CbcDecrypt(k_NistKey, k_NistIv, cipher), k_NistPlain);
}

TEST(CryptoAes, KnownAnswerShortTextMatchesOpenSslCommandLine) {
    // echo -n hello | openssl enc -aes-256-cbc -K <NIST key> -iv <NIST IV>
    const Bytes cipher = Aes256CbcEncrypt(k_NistKey, k_NistIv, AsBytes("hello"));
    EXPECT_EQ(ToHex(cipher), "11567e234fd4575f682ce39def007307");
    const Bytes plain = Aes256CbcDecrypt(k_NistKey, k_NistIv, cipher);
    EXPECT_EQ(std::string(plain.begin(), plain.end()), "hello");
}

TEST(CryptoAes, RoundTripsEveryLengthAroundBlocks) {
    for (std::size_t n = 0; n <= 48; ++n) {
        Bytes plain(n);
        // The pattern depends on n as well as i, so buffers of different lengths also differ in
        // content.
        for (std::size_t i = 0; i < n; ++i) plain[i] = static_cast<std::uint8_t>(i * 7 + n);
        const Bytes cipher = Aes256CbcEncrypt(k_NistKey, k_NistIv, plain);
        // Padding adds 1 to 16 bytes: n = 15 gives 16, while n = 16 gives 32.
        EXPECT_EQ(cipher.size(), (n / 16 + 1) * 16) << n;
        EXPECT_EQ(Aes256CbcDecrypt(k_NistKey, k_NistIv, cipher), plain) << n;
    }
}

TEST(CryptoAes, WrongKeyFailsWithClearMessage) {
    const Bytes cipher = Aes256CbcEncrypt(k_NistKey, k_NistIv, AsBytes("{\"currency\":100}"));
    Bytes wrongKey = k_NistKey;
    // A single flipped bit garbles the whole decrypted padding block. Garbled padding could look
    // valid by chance, but the inputs are fixed, so the outcome is the same on every run.
    wrongKey[0] ^= 0x01;
    try {
        Aes256CbcDecrypt(wrongKey, k_NistIv, cipher);
        FAIL() << "expected CryptoError";
    } catch (const CryptoError& e) {
        EXPECT_STREQ(e.what(), "decryption failed: bad padding or wrong key");
    }
}

TEST(CryptoAes, RejectsBadSizes) {
    // One whole block suits both directions, so in the first three checks only the key or IV
    // length is wrong.
    const Bytes block(16, 0);
    EXPECT_THROW(Aes256CbcEncrypt(Bytes(31, 0), k_NistIv, block), CryptoError);
    EXPECT_THROW(Aes256CbcEncrypt(k_NistKey, Bytes(15, 0), block), CryptoError);
    EXPECT_THROW(Aes256CbcDecrypt(Bytes(16, 0), k_NistIv, block), CryptoError);
    // Padding makes even an empty text one block long, so empty ciphertext cannot be genuine.
    EXPECT_THROW(Aes256CbcDecrypt(k_NistKey, k_NistIv, Bytes{}), CryptoError);
    EXPECT_THROW(Aes256CbcDecrypt(k_NistKey, k_NistIv, Bytes(17, 0)), CryptoError);
    // CryptoError is a std::runtime_error.
    EXPECT_THROW(Aes256CbcDecrypt(k_NistKey, k_NistIv, Bytes(17, 0)), std::runtime_error);
}

// RFC 6070 test vectors (the 16777216-iteration one is left out: it takes seconds).
TEST(CryptoPbkdf2, Rfc6070Vectors) {
    EXPECT_EQ(Pbkdf2Hex("password", "salt", 1, 20), "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6");
    EXPECT_EQ(Pbkdf2Hex("password", "salt", 2, 20), "ea600e44311f192490414fa62d3027f05da0c066");
    EXPECT_EQ(Pbkdf2Hex("password", "salt", 4096, 20), "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633");
    // 25 bytes need a second SHA-1 block, since each yields 20.
    EXPECT_EQ(Pbkdf2Hex("passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25),
              "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038");
    // The explicit lengths matter: built from the bare literals, the views would end at the zero
    // byte, as "pass" and "sa".
    EXPECT_EQ(Pbkdf2Hex(std::string_view("pass\0word", 9), std::string_view("sa\0lt", 5), 4096, 16),
              "56fa6aa75548099dcc37d7f03425e0c3");
}

TEST(CryptoPbkdf2, LongerKeysExtendTheShorterOne) {
    // A 32-byte key (the save's) begins with the 20-byte one: PBKDF2 blocks are independent.
    const std::string k20 = Pbkdf2Hex("password", "salt", 2, 20);
    const std::string k32 = Pbkdf2Hex("password", "salt", 2, 32);
    EXPECT_EQ(k32.size(), 64u);
    // 40 hex digits are the first 20 bytes.
    EXPECT_EQ(k32.substr(0, 40), k20);
}

TEST(CryptoPbkdf2, RejectsBadParameters) {
    EXPECT_THROW(Pbkdf2Hex("password", "salt", 0, 20), CryptoError);
    EXPECT_THROW(Pbkdf2Hex("password", "salt", 1, 0), CryptoError);
    // An empty password and salt are accepted; the zero iteration count and zero length above are
    // not.
    EXPECT_NO_THROW(Pbkdf2Hex("", "", 1, 32));
}

TEST(CryptoHmac, Rfc4231Case2) {
    EXPECT_EQ(ToHex(HmacSha256(AsBytes("Jefe"), AsBytes("what do ya want for nothing?"))),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(CryptoRandom, GivesFreshBytesOfTheAskedLength) {
    EXPECT_TRUE(RandomBytes(0).empty());
    const Bytes a = RandomBytes(16);
    const Bytes b = RandomBytes(16);
    EXPECT_EQ(a.size(), 16u);
    // Two equal 16-byte draws have a chance of about 1 in 2^128, so a match means repeated output.
    EXPECT_NE(a, b);
    EXPECT_EQ(RandomBytes(100000).size(), 100000u);
}

TEST(CryptoHex, RoundTripsAndRejectsBadText) {
    const Bytes bytes{0x00, 0x0f, 0xa5, 0xff};
    EXPECT_EQ(ToHex(bytes), "000fa5ff");
    // Upper and lower case digits both parse, though ToHex writes lower case.
    EXPECT_EQ(FromHex("000FA5ff"), bytes);
    EXPECT_THROW(FromHex("abc"), CryptoError);
    // The length is even here, so the rejection comes from the digits, whereas "abc" fails for its
    // odd length.
    EXPECT_THROW(FromHex("zz"), CryptoError);
}
