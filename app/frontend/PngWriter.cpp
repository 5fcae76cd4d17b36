/*
 * Assembles a complete PNG in memory and then writes it to disk in one go, with zlib supplying
 * only the compression and the checksums. The pixel rows, each led by a filter byte, are deflated
 * into one stream that becomes the single IDAT chunk between IHDR and IEND. The file is opened
 * only after compression has succeeded, so a rejected or uncompressible image leaves an existing
 * file alone.
 */
#include "app/frontend/PngWriter.h"

#include <zlib.h>

#include <fstream>

namespace app::frontend {
namespace {

// Most significant byte first, as PNG stores its integers: 640 goes out as 00 00 02 80.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void PutChunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
    // The length counts the data alone: 13 for IHDR, 0 for IEND. Taking the start after it keeps
    // these four bytes out of the checksum.
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers the chunk type and data, not the length.
    uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    PutU32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgb,
              std::string& error) {
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    if (width <= 0 || height <= 0 || rgb.size() != stride * static_cast<std::size_t>(height)) {
        error = "image size does not match its pixels";
        return false;
    }
    // Each row starts with its filter type; 0 (none) keeps the writer small and zlib still packs flat areas.
    std::vector<std::uint8_t> raw;
    // One extra byte a row for the filter type: a 2x2 image needs (6 + 1) * 2 = 14 bytes.
    raw.reserve((stride + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const std::uint8_t* row = rgb.data() + stride * static_cast<std::size_t>(y);
        raw.insert(raw.end(), row, row + stride);
    }
    // The worst-case size, so incompressible pixels still fit. compress2 takes packedSize as the
    // capacity and overwrites it with the bytes really used, which the resize below relies on to
    // drop the unused tail.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) {
        error = "zlib could not compress the image";
        return false;
    }
    packed.resize(packedSize);

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    PutU32(header, static_cast<std::uint32_t>(width));
    PutU32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, truecolour, deflate, adaptive filters, no interlace
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});

    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot open " + file.string() + " for writing";
        return false;
    }
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes what the stream still buffers, so testing it afterwards also catches a write
    // that fails only at that point.
    out.close();
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace app::frontend
