/*
 * Saves tightly packed 8-bit RGB as a PNG and loads a PNG back as 8-bit RGBA, both through
 * libpng's simplified interface. Each call works on its own zeroed png_image, which carries size
 * and format in and libpng's message out. Reading takes two steps, header then pixels, with the
 * size checked between them, so no buffer is allocated for refused dimensions.
 */
#include "app/frontend/PngFile.h"

#include <png.h>

#include <cstring>

namespace app::frontend {
namespace {

png_image NewPngImage() {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    return image;
}

}  // namespace

bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgb,
              std::string& error) {
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    // A 2x2 image must bring exactly 12 bytes. A negative width wraps in stride, but the sign
    // tests reject it before stride is used.
    if (width <= 0 || height <= 0 || rgb.size() != stride * static_cast<std::size_t>(height)) {
        error = "image size does not match its pixels";
        return false;
    }
    png_image image = NewPngImage();
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, file.c_str(), 0, rgb.data(), static_cast<png_int_32>(stride), nullptr)) {
        error = "cannot write " + file.string() + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

bool ReadPng(const std::filesystem::path& file, PngPicture& out, std::string& error) {
    png_image image = NewPngImage();
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        error = file.string() + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > k_MaxPngSide || image.height > k_MaxPngSide) {
        error = file.string() + ": " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                " is outside the sizes read (1 to " + std::to_string(k_MaxPngSide) + " a side)";
        png_image_free(&image);
        return false;
    }
    // Must be set before PNG_IMAGE_SIZE, which counts 4 bytes a pixel from it; the largest
    // accepted picture then takes 1 GiB.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        error = file.string() + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    // Assigned only on success, so a failed read leaves the caller's picture untouched.
    out = {static_cast<int>(image.width), static_cast<int>(image.height), std::move(pixels)};
    return true;
}

}  // namespace app::frontend
