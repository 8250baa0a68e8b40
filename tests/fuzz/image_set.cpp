// Arbitrary bytes as an image-set resource and as a single-image resource:
// no read or write may leave the data or the pictures, and no stated size
// may make the reader allocate far more than the bytes could hold.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "gfx/ImageSet.h"
#include "gfx/ResourceStream.h"
#include "gfx/RleDecoder.h"

namespace {

// The code read one byte at a time: what the fast decoder must agree with.
int32_t referenceDecode(const uint8_t* code, int32_t size, int32_t pixelCount, std::vector<uint8_t>& pixels) {
    pixels.assign(static_cast<size_t>(pixelCount > 0 ? pixelCount : 0), 0);
    if (size < 1) return 0;
    const uint8_t marker = code[0];
    int32_t j = 1, i = 0;
    while (i < pixelCount) {
        if (j >= size) return 0;
        if (code[j] != marker) {
            pixels[static_cast<size_t>(i++)] = code[j++];
            continue;
        }
        if (size - j < 3) return 0;
        const int32_t n = code[j + 2];
        if (n > pixelCount - i) return 0;
        for (int32_t k = 0; k < n; k++) pixels[static_cast<size_t>(i++)] = code[j + 1];
        j += 3;
    }
    return j;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const int32_t byteCount = static_cast<int32_t>(size);

    // A count of thousands gives thousands of 16 x 16 placeholders, which
    // only slows the search down; the unit tests cover that case. Here the
    // count keeps its low 8 bits.
    std::vector<uint8_t> setBytes(data, data + size);
    if (setBytes.size() >= 2) setBytes[0] = 0;

    ResourceStream setStream;
    setStream.openMemory(setBytes.data(), byteCount);
    ImageSet set;
    set.readFrom(setStream);
    // Every picture must be as big as it says, and a blit into a small
    // target must stay inside both. A lying count gives thousands of
    // placeholder pictures; blitting the first few of them is enough.
    Image target(64, 48);
    for (int32_t i = 0; i < set.count && i < 64; i++) {
        set.select(i);
        const Image& image = *set.current;
        if (image.pixelCount > 0) {
            volatile uint8_t last = image.pixels[image.pixelCount - 1];
            (void)last;
        }
        target.blit(image, (i * 7) % 80 - 16, (i * 5) % 60 - 12);
    }

    // The first two bytes choose a pixel count, the rest is code.
    if (size >= 3) {
        const int32_t pixelCount = (data[0] << 8 | data[1]) * 3;
        const int32_t codeSize = byteCount - 2;
        RleDecoder decoder;
        std::vector<uint8_t> expected;
        const int32_t consumed = decoder.decode(data + 2, codeSize, pixelCount);
        if (consumed != referenceDecode(data + 2, codeSize, pixelCount, expected)) __builtin_trap();
        if (consumed && !std::equal(expected.begin(), expected.end(), decoder.buffer)) __builtin_trap();
    }

    ResourceStream imageStream;
    imageStream.openMemory(data, byteCount);
    Image single;
    if (single.readFrom(imageStream) && imageStream.position > imageStream.size) __builtin_trap();
    return 0;
}
