/*
 * Packs palette indices into a run-length coded record behind a 13-byte header, and joins such
 * records into a set. The encoder picks a marker byte, then scans the pixels as one stream, so a
 * run may cross from one row into the next. With marker 0, the pixels 5 5 5 5 5 7 become 0 5 5 7:
 * marker, value, count, then a literal.
 */
#include "tools/rescomp/RleEncoder.h"

#include <array>
#include <cstring>

namespace {

// A coded run takes three bytes, so four pixels is the shortest run that saves space. The upper
// limit is what the count byte can hold.
constexpr int MIN_RUN = 4;
constexpr int MAX_RUN = 255;

uint8_t chooseMarker(const std::vector<uint8_t>& pixels) {
    std::array<bool, 256> used{};
    for (uint8_t p : pixels) used[p] = true;
    for (int v = 0; v < 256; ++v)
        if (!used[v]) return static_cast<uint8_t>(v);
    // Every value is used: the marker's own pixels are then coded as runs,
    // which the reader accepts (a run of count 1 is one pixel).
    return 0;
}

} // namespace

std::vector<uint8_t> encodeImageRecord(int width, int height, const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> out;
    for (char c : {'m', 'z', 'b', '/', 'r', 'l', 'e', '\0'}) out.push_back(static_cast<uint8_t>(c));
    // High byte first: a width of 300 (0x012C) is written as 01 2C.
    out.push_back(static_cast<uint8_t>(width >> 8));
    out.push_back(static_cast<uint8_t>(width));
    out.push_back(static_cast<uint8_t>(height >> 8));
    out.push_back(static_cast<uint8_t>(height));
    const uint8_t marker = chooseMarker(pixels);
    out.push_back(marker);

    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    size_t i = 0;
    while (i < count) {
        const uint8_t value = pixels[i];
        size_t length = 1;
        while (i + length < count && pixels[i + length] == value && length < MAX_RUN) ++length;
        // A pixel equal to the marker must be coded even when it stands alone, or it would read as
        // the start of a run.
        if (length >= MIN_RUN || value == marker) {
            out.push_back(marker);
            out.push_back(value);
            out.push_back(static_cast<uint8_t>(length));
        } else {
            out.insert(out.end(), length, value);
        }
        i += length;
    }
    return out;
}

std::vector<uint8_t> packImageSet(const std::vector<std::vector<uint8_t>>& records) {
    std::vector<uint8_t> out;
    out.push_back(static_cast<uint8_t>(records.size() >> 8));
    out.push_back(static_cast<uint8_t>(records.size()));
    for (const auto& record : records) out.insert(out.end(), record.begin(), record.end());
    return out;
}
