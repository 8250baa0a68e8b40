// Arbitrary bytes as the palette bitmap and as an 8-bit bitmap resource:
// the colour-table reader, the Screen's palette set-up and the bitmap
// loader must stay inside the bytes.
#include <cstddef>
#include <cstdint>

#include "gfx/BitmapInfo.h"
#include "gfx/Image.h"
#include "gfx/Screen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const uint32_t byteCount = static_cast<uint32_t>(size);

    RgbQuad colours[256];
    if (readBitmapColours(data, byteCount, colours) > 256) __builtin_trap();

    Screen screen(420, 300);
    screen.createFrom(data, byteCount);
    screen.fillRect(0, 0, 420, 300, 1);

    Image image;
    if (image.readBitmapResource(data, byteCount) && image.pixelCount > 0) {
        volatile uint8_t last = image.pixels[image.pixelCount - 1];
        (void)last;
        image.updateTransparency();
    }
    return 0;
}
