// The back buffer as an 8-bit DIB section whose colour table is the game's
// palette, copied to the window at the field's scale with one StretchDIBits.
// On a palette display the same colours are realised as a logical palette.
#include <windows.h>

#include <cstring>
#include <map>

#include "platform/Display.h"
#include "platform/win32/Win32Window.h"

namespace {

// Laid out as a BITMAPINFO with room for all 256 colours, since the standard one declares a single
// entry. It is cast to that type, so the header must come first.
struct BackBufferInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
};

BackBufferInfo info{};
// Owns each bitmap, keyed by the address of its pixels, which is all the game holds of a buffer.
std::map<const uint8_t*, HBITMAP> sections;
// The address of the last frame, not a copy: a repaint shows what the buffer holds at that moment.
const uint8_t* lastPixels = nullptr;
int lastWidth = 0, lastHeight = 0;

// Fills the header only, leaving the palette alone. It is redone before each copy because buffers
// may differ in size.
void describe(int width, int height) {
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = -height; // rows top-down
    info.header.biPlanes = 1;
    info.header.biBitCount = 8;
    info.header.biCompression = BI_RGB;
    info.header.biClrUsed = 256;
    info.header.biClrImportant = 256;
}

// Blackens the bars above, below, left and right, never the field itself, so the picture does not
// flicker. A 640 by 480 field at (80, 60) in an 800 by 600 client leaves 800 by 60 bars and 80 by
// 480 sides.
void fillBorders(HDC dc, const platform::win32::FieldLayout& layout, int fieldWidth, int fieldHeight) {
    RECT client{};
    GetClientRect(platform::win32::mainWindow(), &client);
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    int right = layout.x + fieldWidth, bottom = layout.y + fieldHeight;
    RECT parts[4] = {{0, 0, client.right, layout.y},
        {0, bottom, client.right, client.bottom},
        {0, layout.y, layout.x, bottom},
        {right, layout.y, client.right, bottom}};
    for (const RECT& part : parts)
        if (part.right > part.left && part.bottom > part.top) FillRect(dc, &part, black);
}

void copyToWindow(HDC dc, const uint8_t* pixels, int width, int height) {
    platform::win32::FieldLayout layout = platform::win32::fieldLayout();
    describe(width, height);
    fillBorders(dc, layout, width * layout.scale, height * layout.scale);
    StretchDIBits(dc, layout.x, layout.y, width * layout.scale, height * layout.scale, 0, 0, width, height, pixels,
        reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
}

} // namespace

namespace platform::win32 {

void presentLastFrame(HDC dc) {
    // Pixels that did not come from createBackBuffer can be presented but are not repainted here.
    if (lastPixels && sections.count(lastPixels)) copyToWindow(dc, lastPixels, lastWidth, lastHeight);
}

} // namespace platform::win32

namespace platform {

uint8_t* createBackBuffer(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    describe(width, height);
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!section || !bits) return nullptr;
    std::memset(bits, 0, static_cast<size_t>(width) * static_cast<size_t>(height));
    sections[static_cast<uint8_t*>(bits)] = section;
    return static_cast<uint8_t*>(bits);
}

void releaseBackBuffer(uint8_t* pixels) {
    auto found = sections.find(pixels);
    if (found == sections.end()) return;
    // Forgotten before the bitmap goes, so a later repaint does not read freed pixels.
    if (lastPixels == pixels) lastPixels = nullptr;
    DeleteObject(found->second);
    sections.erase(found);
}

void realizePalette(const PaletteColour colours[256]) {
    // Stored even without a window. The new colours show on screen with the next copy.
    for (int i = 0; i < 256; ++i) info.colours[i] = RGBQUAD{colours[i].blue, colours[i].green, colours[i].red, 0};
    HWND window = win32::mainWindow();
    if (!window) return;
    // Only a palette display needs the logical palette; elsewhere the colour
    // table of every copy carries the colours.
    struct {
        WORD version;
        WORD count;
        PALETTEENTRY entries[256];
    } logical{0x300, 256, {}};
    // PC_NOCOLLAPSE asks for a system palette entry of its own instead of a match with an existing
    // colour.
    for (int i = 0; i < 256; ++i) logical.entries[i] = PALETTEENTRY{colours[i].red, colours[i].green, colours[i].blue, PC_NOCOLLAPSE};
    HPALETTE palette = CreatePalette(reinterpret_cast<const LOGPALETTE*>(&logical));
    if (!palette) return;
    HDC dc = GetDC(window);
    HPALETTE old = SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
    // A palette still selected into a device context cannot be deleted, so the old one goes back
    // first.
    SelectPalette(dc, old, FALSE);
    ReleaseDC(window, dc);
    DeleteObject(palette);
}

void presentBackBuffer(const uint8_t* pixels, int width, int height) {
    HWND window = win32::mainWindow();
    if (!window || !pixels) return;
    // GDI may batch its drawing; this finishes what is pending before the pixels are read.
    GdiFlush();
    lastPixels = pixels;
    lastWidth = width;
    lastHeight = height;
    HDC dc = GetDC(window);
    copyToWindow(dc, pixels, width, height);
    ReleaseDC(window, dc);
}

} // namespace platform
