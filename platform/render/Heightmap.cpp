/*
 * Reads a grayscale PNG into floats and interpolates between them. Load checks the file's
 * signature, channels and size before decoding any pixels, then hands the samples to the
 * constructor, which holds every non-empty map to at least 2x2 samples. Sample relies on that
 * minimum to find four neighbours through At.
 */
#include "platform/render/Heightmap.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/engine/Errors.h"

namespace engine {

namespace {

// Bounds the memory a picture can claim: 8192 x 8192 floats take 256 MiB.
constexpr int k_MaxHeightmapSide = 8192;

}  // namespace

Heightmap::Heightmap(int width, int height, std::vector<float> samples)
    : m_width(width), m_height(height), m_samples(std::move(samples)) {
    // The member is measured because `samples` has been moved from. Widening before the
    // multiplication keeps large sides from overflowing int.
    if (width < 2 || height < 2 || m_samples.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        throw EngineError("Heightmap needs at least 2x2 samples, one per pixel");
}

Heightmap Heightmap::Load(const std::filesystem::path& file) {
    const std::string name = file.string();
    // Closes the file on every way out, including the throws below.
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(name.c_str(), "rb"), &std::fclose);
    if (!f) throw LoadError(name + ": cannot open the heightmap");
    // The decoder reads other picture formats too, so PNG is enforced here.
    static constexpr unsigned char k_PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char signature[8] = {};
    if (std::fread(signature, 1, 8, f.get()) != 8 || std::memcmp(signature, k_PngSignature, 8) != 0)
        throw LoadError(name + ": not a PNG file");
    // The decoder reads from the current position, which is now 8 bytes in.
    std::rewind(f.get());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_file(f.get(), &width, &height, &channels))
        throw LoadError(name + ": not a readable PNG (" + stbi_failure_reason() + ")");
    // Must come before decoding: asking for one channel would silently turn a colour picture into
    // gray.
    if (channels != 1) throw LoadError(name + ": a heightmap must be a grayscale PNG");
    if (width < 2 || height < 2 || width > k_MaxHeightmapSide || height > k_MaxHeightmapSide)
        throw LoadError(name + ": a heightmap must be between 2x2 and " + std::to_string(k_MaxHeightmapSide) +
                        " pixels a side");
    // 8-bit files are widened to 16 bits by the decoder, so both depths read the same way.
    std::unique_ptr<stbi_us, void (*)(void*)> pixels(stbi_load_from_file_16(f.get(), &width, &height, &channels, 1),
                                                     &stbi_image_free);
    if (!pixels) throw LoadError(name + ": not a readable PNG (" + stbi_failure_reason() + ")");
    std::vector<float> samples(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Full white becomes exactly 1 at both depths, as 255 is widened to 65535.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(pixels.get()[i]) / 65535.0f;
    return Heightmap(width, height, std::move(samples));
}

float Heightmap::At(int column, int row) const {
    // An empty map must leave here, since its upper bound of -1 would make the clamp's range
    // invalid.
    if (m_samples.empty()) return 0;
    column = std::clamp(column, 0, m_width - 1);
    row = std::clamp(row, 0, m_height - 1);
    return m_samples[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(column)];
}

float Heightmap::Sample(float u, float v) const {
    if (m_samples.empty()) return 0;
    const float x = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(m_width - 1);
    const float y = std::clamp(v, 0.0f, 1.0f) * static_cast<float>(m_height - 1);
    // The cell starts at most one short of the last sample, so x0 + 1 exists. With width 5 and u
    // 1, x is 4, x0 is 3 and tx is 1: exactly the last column.
    const int x0 = std::min(static_cast<int>(x), m_width - 2), y0 = std::min(static_cast<int>(y), m_height - 2);
    const float tx = x - static_cast<float>(x0), ty = y - static_cast<float>(y0);
    const float top = At(x0, y0) + (At(x0 + 1, y0) - At(x0, y0)) * tx;
    const float bottom = At(x0, y0 + 1) + (At(x0 + 1, y0 + 1) - At(x0, y0 + 1)) * tx;
    // Blends along the row above and the row below first, then between them: 0.2 and 0.6 with ty
    // 0.5 give 0.4.
    return top + (bottom - top) * ty;
}

}  // namespace engine
