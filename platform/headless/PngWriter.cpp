/*
 * Builds a whole PNG in memory from palette indexes and writes it out in one go. encodePng puts
 * the signature and the chunks in the order the format requires, with putChunk framing each one.
 * An empty result means that compression failed, and writePngFile then returns false before it
 * opens the file.
 */
#include "platform/headless/PngWriter.h"

#include <zlib.h>

#include <cstdio>

namespace headless {

namespace {

// PNG stores numbers with the high byte first: 420 becomes 00 00 01 A4.
void putU32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

void putChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& body) {
    putU32(out, static_cast<uint32_t>(body.size()));
    // The checksum covers type and body but not the length. An index is kept because the inserts
    // may move the vector's memory.
    size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    putU32(out, static_cast<uint32_t>(crc32(0, out.data() + typeAt, static_cast<uInt>(body.size() + 4))));
}

// Tests read the shots back and compare them byte for byte, so the rows go
// into stored deflate blocks: the same file from every zlib, and fast.
std::vector<uint8_t> zlibStored(const std::vector<uint8_t>& raw) {
    // This is the upper bound compress2 needs as room; the call then sets size to the length
    // really used.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> out(size);
    if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_NO_COMPRESSION) != Z_OK) return {};
    out.resize(size);
    return out;
}

} // namespace

std::vector<uint8_t> encodePng(const uint8_t* pixels, int width, int height, const platform::PaletteColour palette[256]) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    putU32(header, static_cast<uint32_t>(width));
    putU32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 3, 0, 0, 0}); // 8-bit indexed, no interlace
    putChunk(out, "IHDR", header);

    std::vector<uint8_t> colours;
    for (int i = 0; i < 256; ++i) colours.insert(colours.end(), {palette[i].red, palette[i].green, palette[i].blue});
    putChunk(out, "PLTE", colours);

    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(width + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        // Each row is preceded by its filter byte, so 420 by 300 pixels make 421 * 300 = 126300
        // bytes.
        raw.push_back(0); // filter: none
        const uint8_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(width);
        raw.insert(raw.end(), row, row + width);
    }
    std::vector<uint8_t> stream = zlibStored(raw);
    if (stream.empty()) return {};
    putChunk(out, "IDAT", stream);
    putChunk(out, "IEND", {});
    return out;
}

bool writePngFile(const std::string& path, const uint8_t* pixels, int width, int height, const platform::PaletteColour palette[256]) {
    std::vector<uint8_t> bytes = encodePng(pixels, width, height, palette);
    if (bytes.empty()) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing comes first so that it happens even after a short write; it can also fail itself
    // while flushing buffered data.
    return (std::fclose(file) == 0) && ok;
}

} // namespace headless
