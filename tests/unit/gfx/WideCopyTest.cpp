// The blits and the decoder move pixels in wide pieces that may overlap
// and run past a row or a stretch; these tests hold them to plain
// pixel-at-a-time loops over many random sizes, positions and pictures.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "gfx/Image.h"
#include "gfx/RleDecoder.h"
#include "unit/gfx/GfxFixtures.h"

namespace {

void randomPixels(Image& image, std::mt19937& random, bool manyTransparent) {
    for (int32_t i = 0; i < image.pixelCount; i++) {
        const uint32_t r = random();
        image.pixels[i] = manyTransparent && r % 3 == 0 ? TRANSPARENT_INDEX : static_cast<uint8_t>(r >> 8);
    }
}

// Every source pixel that lands inside the destination, one at a time.
std::vector<uint8_t> plainBlit(const Image& destination, const Image& source, int32_t x, int32_t y) {
    std::vector<uint8_t> pixels(destination.pixels, destination.pixels + destination.pixelCount);
    for (int32_t j = 0; j < source.height; j++)
        for (int32_t i = 0; i < source.width; i++) {
            const int32_t X = x + i, Y = y + j;
            if (X < 0 || Y < 0 || X >= destination.width || Y >= destination.height) continue;
            const uint8_t p = source.pixels[j * source.width + i];
            if (source.hasTransparency && p == TRANSPARENT_INDEX) continue;
            pixels[Y * destination.width + X] = p;
        }
    return pixels;
}

// The code read one byte at a time: the bytes consumed, or 0.
int32_t plainDecode(const Bytes& code, int32_t pixelCount, Bytes& pixels) {
    pixels.clear();
    if (code.empty()) return 0;
    if (pixelCount <= 0) return 1;
    const uint8_t marker = code[0];
    size_t in = 1;
    while (static_cast<int32_t>(pixels.size()) < pixelCount) {
        if (in >= code.size()) return 0;
        if (code[in] != marker) {
            pixels.push_back(code[in++]);
            continue;
        }
        if (code.size() - in < 3) return 0;
        if (code[in + 2] > pixelCount - static_cast<int32_t>(pixels.size())) return 0;
        pixels.insert(pixels.end(), code[in + 2], code[in + 1]);
        in += 3;
    }
    return static_cast<int32_t>(in);
}

// Codes for about `pixels` pixels: stretches of single pixels of every
// length, runs of every count (0 too, and values equal to the marker),
// and often runs whose value or count reads as the marker.
Bytes randomCode(std::mt19937& random, int32_t pixels) {
    const uint8_t marker = static_cast<uint8_t>(random());
    Bytes code = {marker};
    int32_t made = 0;
    const uint32_t longStretches = random() % 4;
    while (made < pixels) {
        if (random() % 2) {
            const int32_t n = static_cast<int32_t>(random() % (longStretches ? 90 : 12));
            for (int32_t i = 0; i < n; i++) {
                uint8_t p = static_cast<uint8_t>(random());
                code.push_back(p == marker ? static_cast<uint8_t>(p + 1) : p);
            }
            made += n;
        } else {
            const uint32_t kind = random() % 4;
            const uint8_t value = kind == 0 ? marker : static_cast<uint8_t>(random());
            const uint8_t count = kind == 1 ? marker : static_cast<uint8_t>(random() % (random() % 2 ? 256 : 40));
            code.insert(code.end(), {marker, value, count});
            made += count;
        }
    }
    return code;
}

} // namespace

TEST(WideCopyTest, BlitsMatchAPixelByPixelCopyAtEverySizeAndClipping) {
    std::mt19937 random(20261220);
    int wrong = 0;
    for (int round = 0; round < 40000 && wrong < 5; round++) {
        // Half the rounds with masked stores, where the processor has them.
        allowMaskedStores(round % 2 == 0);
        const int32_t W = 1 + static_cast<int32_t>(random() % 80), H = 1 + static_cast<int32_t>(random() % 40);
        const int32_t w = 1 + static_cast<int32_t>(random() % 70), h = 1 + static_cast<int32_t>(random() % 30);
        // From wholly off the left or top edge to wholly off the right or bottom.
        const int32_t x = static_cast<int32_t>(random() % static_cast<uint32_t>(W + w + 3)) - w - 1;
        const int32_t y = static_cast<int32_t>(random() % static_cast<uint32_t>(H + h + 3)) - h - 1;
        Image destination(W, H), source(w, h);
        randomPixels(destination, random, false);
        // Opaque pictures hold 236 too: it is copied like any other index.
        randomPixels(source, random, true);
        source.hasTransparency = random() % 2;
        const std::vector<uint8_t> expected = plainBlit(destination, source, x, y);
        destination.blit(source, x, y);
        const bool same = std::equal(expected.begin(), expected.end(), destination.pixels);
        wrong += !same;
        EXPECT_TRUE(same) << w << "x" << h << (source.hasTransparency ? " transparent" : " opaque") << " at (" << x << ", "
                          << y << ") into " << W << "x" << H << (round % 2 == 0 ? " (masked)" : "");
    }
    allowMaskedStores(true);
}

TEST(WideCopyTest, DecoderMatchesAByteAtATimeReadingOfWholeCutAndDamagedCodes) {
    std::mt19937 random(1220);
    RleDecoder kept; // reused, as an image set's loading reuses it
    int wrong = 0;
    for (int round = 0; round < 6000 && wrong < 5; round++) {
        const int32_t pixels = static_cast<int32_t>(random() % (random() % 4 ? 600 : 6000));
        Bytes code = randomCode(random, pixels);
        const uint32_t change = random() % 4;
        if (change == 1) {
            code.resize(random() % code.size() + 1); // cut short
        } else if (change == 2) {
            for (int i = 0; i < 3; i++) code[random() % code.size()] = code[0]; // stray markers
        } else if (change == 3) {
            const size_t more = random() % 200; // the next picture's bytes behind it
            for (size_t i = 0; i < more; i++) code.push_back(static_cast<uint8_t>(random() % 3 ? random() : code[0]));
        }
        // Sometimes more or fewer pixels than the code holds.
        const int32_t asked = random() % 3 ? pixels : static_cast<int32_t>(random() % (pixels + 300));
        Bytes expected;
        const int32_t expectedConsumed = plainDecode(code, asked, expected);

        RleDecoder fresh;
        RleDecoder& decoder = random() % 2 ? kept : fresh;
        const int32_t consumed = decoder.decode(code.data(), static_cast<int32_t>(code.size()), asked);
        bool same = consumed == expectedConsumed && decoder.size == asked;
        if (same && consumed > 0) same = std::equal(expected.begin(), expected.end(), decoder.buffer);
        wrong += !same;
        EXPECT_TRUE(same) << "round " << round << ": " << asked << " pixels from " << code.size() << " code bytes, consumed "
                          << consumed << " instead of " << expectedConsumed;
    }
}
