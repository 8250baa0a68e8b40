/*
 * Turns a GIMP palette text file into the bytes of a small 8-bit bitmap. readGimpPalette fills an
 * array of 256 colours or says why it cannot, and makePaletteBitmap puts a header, that colour
 * table and the pixel rows one after another into a byte vector. Numbers go out byte by byte
 * through put16 and put32, so the result does not depend on the byte order or struct layout of the
 * building machine.
 */
#include "tools/rescomp/PaletteBitmap.h"

#include <fstream>
#include <sstream>

namespace {

// Low byte first; bits above the lowest 16 are dropped.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// Low half first, so 40 becomes the bytes 0x28, 0, 0, 0.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

constexpr int BITMAP_WIDTH = 9;
constexpr int BITMAP_HEIGHT = 13;

} // namespace

// The array is filled while lines are read, so after a false return it may hold part of a palette.
// The error text is set on each failure and left alone on success.
bool readGimpPalette(const std::string& path, std::array<PaletteRgb, 256>& colours, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::string line;
    if (!std::getline(in, line) || line.rfind("GIMP Palette", 0) != 0) {
        error = path + ": not a GIMP palette";
        return false;
    }
    int count = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line.rfind("Name:", 0) == 0 || line.rfind("Columns:", 0) == 0) continue;
        std::istringstream fields(line);
        // Read as int, because reading into a uint8_t would take a single character, and a value
        // such as 256 has to be seen to be refused. Text after the three numbers, such as a colour
        // name, is ignored.
        int r, g, b;
        if (!(fields >> r >> g >> b) || r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) {
            error = path + ": bad colour line: " + line;
            return false;
        }
        // Tested before the write, so a 257th colour cannot land past the end of the array.
        if (count == 256) {
            error = path + ": more than 256 colours";
            return false;
        }
        colours[count++] = PaletteRgb{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
    }
    if (count != 256) {
        error = path + ": " + std::to_string(count) + " colours instead of 256";
        return false;
    }
    return true;
}

std::vector<uint8_t> makePaletteBitmap(const std::array<PaletteRgb, 256>& colours) {
    std::vector<uint8_t> out;
    // Rounds 9 up to 12, so three zero bytes end each row and the rows take 12 * 13 = 156 bytes.
    const int stride = (BITMAP_WIDTH + 3) & ~3;
    put32(out, 40);                                            // biSize
    put32(out, BITMAP_WIDTH);                                  // biWidth
    put32(out, BITMAP_HEIGHT);                                 // biHeight: positive, rows bottom-up
    put16(out, 1);                                             // biPlanes
    put16(out, 8);                                             // biBitCount
    put32(out, 0);                                             // biCompression: BI_RGB
    put32(out, static_cast<uint32_t>(stride * BITMAP_HEIGHT)); // biSizeImage
    put32(out, 0);                                             // biXPelsPerMeter
    put32(out, 0);                                             // biYPelsPerMeter
    put32(out, 0);                                             // biClrUsed: 0, so all 256 colours count
    put32(out, 0);                                             // biClrImportant
    for (const PaletteRgb& c : colours) {
        out.push_back(c.blue);
        out.push_back(c.green);
        out.push_back(c.red);
        out.push_back(0);
    }
    // Row 12 goes out first with the indices 108 to 116 and row 0 last with 0 to 8, so the picture
    // counts up from its top left corner. The highest index, 116, fits in a byte.
    for (int row = BITMAP_HEIGHT - 1; row >= 0; --row) {
        for (int x = 0; x < stride; ++x)
            out.push_back(x < BITMAP_WIDTH ? static_cast<uint8_t>(row * BITMAP_WIDTH + x) : 0);
    }
    return out;
}
