// An 8-bit palette-indexed picture: width x height bytes, rows top-down.
// Every drawing of the game is a blit of one Image into another (the
// Screen) or a rectangle fill.
#pragma once
#include <cstdint>

#include "gfx/DrawnArea.h"
#include "gfx/ResourceName.h"

class ResourceStream;

// Blits from a picture that holds this index anywhere skip its pixels.
constexpr uint8_t TRANSPARENT_INDEX = 236;

// Whether transparent blits may write through byte masks where the
// processor has them (the default); the same pixels result either way, and
// the tests hold both ways to a plain copy.
void allowMaskedStores(bool allowed);

class Image {
public:
    Image(); // 16 x 16
    Image(int32_t width, int32_t height);
    // 16 x 16, then loadBitmap(name), whose result is not reported.
    explicit Image(const ResourceName& name);
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // New pixel memory of that size, all 0; hasTransparency is kept.
    void resize(int32_t width, int32_t height);
    // hasTransparency = some pixel but the very last one holds 236.
    void updateTransparency();

    // Copies source with its top-left pixel at (x, y), clipped to this
    // Image; skips 236 only when source.hasTransparency. Inline for the
    // blit of almost every frame, a small transparent picture (a pulse, a
    // digit) wholly inside: it goes straight to the row blend.
    void blit(const Image& source, int32_t x, int32_t y) {
        const int32_t w = source.width, h = source.height;
        if (maskedBlend && source.hasTransparency && w > 0 && w <= NARROW_WIDTH && h > 0 && pixels &&
            source.pixels && x >= 0 && y >= 0 && w <= width && h <= height && x <= width - w && y <= height - h) {
            if (drawnArea) drawnArea->mark(x, y, w, h);
            maskedBlend(pixels + y * width + x, width, source.pixels, w, static_cast<size_t>(w), h);
            return;
        }
        blitClipped(source, x, y);
    }
    void fillRect(int32_t x, int32_t y, int32_t width, int32_t height);
    void fillRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour);
    // Blits this Image onto the process-wide Screen.
    void draw(int32_t x, int32_t y) const;

    // The image format first, then a bitmap resource, then (for a text
    // name) a .bmp file. False keeps the Image as it was.
    bool loadBitmap(const ResourceName& name);
    // One picture in the image format from a resource or file.
    bool loadResource(const ResourceName& name);
    // The picture at the stream's position; on success the stream is left at
    // the next picture. A bad or short picture changes neither.
    bool readFrom(ResourceStream& stream);
    // A bitmap as a bitmap resource stores it: BITMAPINFOHEADER, colours,
    // rows. Only 8-bit rows are copied; other depths give the size alone.
    bool readBitmapResource(const uint8_t* bytes, uint32_t size);

    int32_t height = 0;
    int32_t width = 0;
    int32_t pixelCount = 0;
    uint8_t fillColour = 0;
    uint8_t* pixels = nullptr;
    bool hasTransparency = false;
    bool borrowedPixels = false;
    // Where every drawing into this picture is noted, when someone keeps
    // track of it (the Screen does); its pixels are written only through the
    // calls above.
    DrawnArea* drawnArea = nullptr;

protected:
    // Frees the pixels unless they are borrowed; leaves none.
    void releasePixels();

private:
    // Pictures up to this wide have their transparent rows blended in one
    // masked piece each, and take the inline path of blit.
    static constexpr int32_t NARROW_WIDTH = 16;
    // The row blend through byte masks, where the processor can write bytes
    // by a mask and allowMaskedStores has not turned it off; null elsewhere,
    // and then transparent blits select pixels by compare and every blit
    // takes the general path.
    using RowBlend = void (*)(uint8_t* out, int32_t outStride, const uint8_t* in, int32_t inStride, size_t columns,
        int32_t rows);
    static RowBlend maskedBlend;
    friend void allowMaskedStores(bool allowed);

    void blitClipped(const Image& source, int32_t x, int32_t y);
    bool loadBitmapBytes(const uint8_t* bytes, uint32_t size, uint32_t bitsOffset);
};
