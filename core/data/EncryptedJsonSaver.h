#pragma once
// EncryptedJsonSaver: the JSON text of the record, encrypted under a key derived from
// the device's identifier. File layout (docs/save-format.md):
//     bytes 0..15   the IV, plain (16 fresh random bytes per save)
//     bytes 16..    AES-256-CBC with PKCS#7 padding of the UTF-8 JSON text
// key = PBKDF2-HMAC-SHA1(device id, salt, iterations) with salt and iterations from
// data/settings/save.json (SaveSettings); the key is derived anew for every save and load.
#include "core/data/JsonSaver.h"
#include "platform/services/Application.h"

#include <functional>
#include <utility>

namespace Core::Data {

template <typename T>
class EncryptedJsonSaver : public JsonSaver<T> {
public:
    static constexpr std::size_t k_KeyLength = 32;
    static constexpr std::size_t k_InitializationVectorLength = 16;

    // Where the password comes from: by default the engine's device identifier.
    using DeviceIdSource = std::function<std::string()>;

    explicit EncryptedJsonSaver(std::string_view baseFilename, DeviceIdSource deviceId = {})
        : JsonSaver<T>(baseFilename), m_DeviceId(std::move(deviceId)) {}

protected:
    Bytes EncodeFile(std::string_view text) const override {
        return EncryptSaveText(text, DeviceId(), SaveSettings::Current());
    }

    std::string DecodeFile(std::span<const std::uint8_t> bytes) const override {
        return DecryptSaveBytes(bytes, DeviceId(), SaveSettings::Current());
    }

private:
    std::string DeviceId() const { return m_DeviceId ? m_DeviceId() : engine::Application::DeviceId(); }

    DeviceIdSource m_DeviceId;
};

}  // namespace Core::Data
