#include "gfx/Screen.h"

#include "platform/Display.h"
#include "platform/Resources.h"

Screen* theScreen = nullptr;
bool paletteRealizeRequested = false;

Screen::Screen(int32_t newWidth, int32_t newHeight) : Image(newWidth, newHeight) {
    // No pixels until create: the platform owns the back buffer's memory.
    delete[] pixels;
    pixels = nullptr;
    borrowedPixels = true;
    view = View{0, 0, width, height};
    drawnArea = &drawn;
}

Screen::~Screen() {
    if (backBuffer) platform::releaseBackBuffer(backBuffer);
    // The Image part frees only memory a resize gave it.
    if (borrowedPixels) pixels = nullptr;
}

void Screen::setView(int32_t left, int32_t top, int32_t w, int32_t h) { view = View{left, top, w, h}; }

void Screen::create() {
    if (created) return;
    // A missing bitmap arrives as no bytes: the header is written all the
    // same and nothing else is made.
    platform::ResourceBytes bitmap;
    platform::findResource(platform::ResourceType::BITMAP, PALETTE_BITMAP_ID, bitmap);
    createFrom(bitmap.data, bitmap.size);
}

void Screen::writeHeader() {
    BitmapInfoHeader& header = bitmapInfo.header;
    header = BitmapInfoHeader{};
    header.biSize = BITMAP_INFO_HEADER_SIZE;
    header.biWidth = SCREEN_WIDTH;
    header.biHeight = -SCREEN_HEIGHT; // rows run top-down
    header.biPlanes = 1;
    header.biBitCount = 8;
    header.biClrUsed = 256;
    header.biClrImportant = 256;
}

void Screen::createFrom(const uint8_t* bitmap, uint32_t size) {
    if (created) return;
    writeHeader();
    BitmapInfoHeader source;
    if (!readBitmapInfoHeader(bitmap, size, source)) return;

    // Colours beyond the bitmap's own stay black.
    if (source.biBitCount == 8) {
        RgbQuad working[256];
        readBitmapColours(bitmap, size, working);
        logicalPalette.version = 0x300;
        logicalPalette.entryCount = 256;
        for (int i = 0; i < 256; i++) {
            bitmapInfo.colours[i] = working[i];
            logicalPalette.entries[i] =
                PaletteEntry{working[i].rgbRed, working[i].rgbGreen, working[i].rgbBlue, PC_NOCOLLAPSE};
        }
    }
    realizePalette();

    uint8_t* memory = platform::createBackBuffer(SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!memory) return;
    // The back buffer is always 420 x 300, whatever size the Screen was
    // made with; blits clip to the memory that is really there.
    releasePixels();
    drawn.markAll();
    backBuffer = memory;
    pixels = memory;
    borrowedPixels = true;
    width = SCREEN_WIDTH;
    height = SCREEN_HEIGHT;
    pixelCount = SCREEN_WIDTH * SCREEN_HEIGHT;
    created = true;
}

void Screen::present() {
    if (!created) return;
    if (paletteRealizeRequested) {
        paletteRealizeRequested = false;
        realizePalette();
    }
    platform::presentBackBuffer(backBuffer, SCREEN_WIDTH, SCREEN_HEIGHT);
}

void Screen::realizePalette() {
    platform::PaletteColour colours[256];
    for (int i = 0; i < 256; i++) {
        const PaletteEntry& e = logicalPalette.entries[i];
        colours[i] = platform::PaletteColour{e.peRed, e.peGreen, e.peBlue};
    }
    platform::realizePalette(colours);
}

void Screen::drawImage(const Image& image, int32_t x, int32_t y) { blit(image, x, y); }
