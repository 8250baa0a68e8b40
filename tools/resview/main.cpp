// didavav-resources: reads the program's own resource table with the
// program's own readers and shows what it holds.
//   --list                 one JSON object per line and resource
//   --contact-sheet F.png  every picture of every image set, labelled
//   --play-field F.png     a composed play-field frame
#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/CursorResource.h"
#include "app/DialogTemplate.h"
#include "app/MenuTemplate.h"
#include "game/PlayFieldGeometry.h"
#include "gfx/BitmapInfo.h"
#include "gfx/Image.h"
#include "gfx/ImageSet.h"
#include "platform/JsonWriter.h"
#include "platform/Resources.h"
#include "resources/ResourceIds.h"
#include "sound/Wave.h"

namespace {

// Both the listing and the contact sheet go through the sets in this order.
const int IMAGE_SETS[] = {BANNER_IMAGES_ID, DIGIT_IMAGES_ID, SCREEN_IMAGES_ID, DEFLECTOR_IMAGES_ID, TILE_IMAGES_ID, TV_IMAGES_ID, PULSE_IMAGES_ID};
const int WAVES[] = {TRANSMISSION_SOUND_ID, REMOVE_SOUND_ID, HOUSE_SOUND_ID, STOPPED_SOUND_ID, PLACE_SOUND_ID, DEFLECTOR_SOUND_ID, TITLE_SOUND_ID, LEVEL_SOUND_EVEN_ID, LEVEL_SOUND_ODD_ID};
const int DIALOGS[] = {INFORMATION_DIALOG_ID, REGISTRATION_DIALOG_ID, SUBMIT_PROMPT_ID};

using platform::JsonWriter;

// One line of the listing: {"type": ..., "id": ..., then the members.
JsonWriter startLine(const char* type, int id) {
    // The object is left open so that the caller can add members; printLine closes it.
    JsonWriter line;
    line.open(nullptr, '{').string("type", type).number("id", id);
    return line;
}

// Closes only the outermost object, so callers must have closed their inner arrays and objects
// first.
void printLine(JsonWriter& line) { std::printf("%s\n", line.close('}').text.c_str()); }

void printMissing(const char* type, int id, const char* error) {
    JsonWriter line = startLine(type, id);
    printLine(line.string("error", error));
}

void imageMembers(JsonWriter& json, const Image& image) {
    json.number("width", image.width).number("height", image.height).boolean("transparent", image.hasTransparency);
}

// Writes one menu level and calls itself for popups, so the JSON nests as the menu does. A popup
// gets an "items" array where a plain entry gets an "id".
void menuItems(JsonWriter& json, const char* name, const std::vector<platform::MenuItem>& items) {
    json.open(name, '[');
    for (const platform::MenuItem& item : items) {
        json.open(nullptr, '{').string("text", item.text);
        if (item.popup)
            menuItems(json, "items", item.items);
        else
            json.number("id", item.id);
        json.close('}');
    }
    json.close(']');
}

// Gives the keywords of the resource script, which differ from the enum names in two cases: EDIT
// is shown as EDITTEXT and STATIC as LTEXT. The final return serves values outside the enum.
const char* controlKindName(platform::ControlKind kind) {
    switch (kind) {
    case platform::ControlKind::PUSHBUTTON: return "PUSHBUTTON";
    case platform::ControlKind::DEFPUSHBUTTON: return "DEFPUSHBUTTON";
    case platform::ControlKind::EDIT: return "EDITTEXT";
    case platform::ControlKind::GROUPBOX: return "GROUPBOX";
    case platform::ControlKind::STATIC: return "LTEXT";
    }
    return "?";
}

// Tests the bits one by one, so a combined style lists several names in table order. Bits without
// a table entry are not shown.
void styles(JsonWriter& json, uint32_t style) {
    static const std::pair<uint32_t, const char*> NAMES[] = {
        {platform::STYLE_TABSTOP, "TABSTOP"}, {platform::STYLE_BORDER, "BORDER"},
        {platform::STYLE_MULTILINE, "MULTILINE"}, {platform::STYLE_READONLY, "READONLY"},
        {platform::STYLE_VSCROLL, "VSCROLL"}, {platform::STYLE_AUTOHSCROLL, "AUTOHSCROLL"},
        {platform::STYLE_AUTOVSCROLL, "AUTOVSCROLL"}, {platform::STYLE_PASSWORD, "PASSWORD"}};
    json.open("style", '[');
    for (auto& n : NAMES)
        if (style & n.first) json.string(nullptr, n.second);
    json.close(']');
}

// Used by the listing and by writePng. False means that the bitmap is absent or its header cannot
// be read.
bool readPalette(RgbQuad colours[256], BitmapInfoHeader& header) {
    platform::ResourceBytes bytes;
    if (!platform::findResource(platform::ResourceType::BITMAP, PALETTE_BITMAP_ID, bytes)) return false;
    if (!readBitmapInfoHeader(bytes.data, bytes.size, header)) return false;
    // Every entry gets a default first, so the caller has 256 initialized colours even when the
    // bitmap supplies fewer.
    for (int i = 0; i < 256; ++i) colours[i] = RgbQuad();
    readBitmapColours(bytes.data, bytes.size, colours);
    return true;
}

// Goes on after a failure, so one run reports all the missing resources. A failed resource still
// gets a line, with an "error" member, and `ok` turns the exit code into 1.
int list() {
    bool ok = true;
    for (int id : IMAGE_SETS) {
        ImageSet set;
        if (!set.load(id)) {
            printMissing("RCDATA", id, "missing");
            ok = false;
            continue;
        }
        JsonWriter line = startLine("RCDATA", id);
        line.open("images", '[');
        for (int i = 0; i < set.count; ++i) {
            line.open(nullptr, '{');
            // The set owns its pictures, so the line must be filled while `set` is in scope.
            imageMembers(line, *set.images[i]);
            line.close('}');
        }
        printLine(line.close(']'));
    }
    {
        Image frame;
        if (frame.loadResource(PLAYFIELD_FRAME_ID)) {
            JsonWriter line = startLine("RCDATA", PLAYFIELD_FRAME_ID);
            imageMembers(line, frame);
            printLine(line);
        } else {
            printMissing("RCDATA", PLAYFIELD_FRAME_ID, "missing");
            ok = false;
        }
    }
    {
        RgbQuad colours[256];
        BitmapInfoHeader header;
        if (readPalette(colours, header)) {
            JsonWriter line = startLine("BITMAP", PALETTE_BITMAP_ID);
            line.number("width", header.biWidth)
                .number("height", header.biHeight)
                .number("bitCount", header.biBitCount)
                .number("clrUsed", header.biClrUsed)
                .open("colours", '[');
            // All 256 entries are listed whatever clrUsed says, each as [red, green, blue], so the
            // position in the array is the palette index.
            for (int i = 0; i < 256; ++i) {
                line.open(nullptr, '[')
                    .number(nullptr, colours[i].rgbRed)
                    .number(nullptr, colours[i].rgbGreen)
                    .number(nullptr, colours[i].rgbBlue)
                    .close(']');
            }
            printLine(line.close(']'));
        } else {
            printMissing("BITMAP", PALETTE_BITMAP_ID, "missing");
            ok = false;
        }
    }
    for (int id : WAVES) {
        platform::ResourceBytes bytes;
        WaveImage wave;
        // The order of the tests matters: parseWave needs the bytes that findResource supplies.
        // The format block must have 16 bytes because the sample size is read from its bytes 14
        // and 15.
        if (!platform::findResource(platform::ResourceType::WAVE, id, bytes) || !parseWave(bytes.data, bytes.size, wave) ||
            wave.formatSize < 16) {
            printMissing("WAVE", id, "missing or damaged");
            ok = false;
            continue;
        }
        // Built byte by byte, so neither alignment nor the host's byte order matters. The bytes 44
        // AC give 0xAC44, which is 44100.
        auto le16 = [](const uint8_t* p) { return static_cast<unsigned>(p[0] | (p[1] << 8)); };
        auto le32 = [](const uint8_t* p) {
            // The top byte is widened to unsigned before the shift; as an int, a value of 0x80 or
            // more would reach the sign bit.
            return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24));
        };
        JsonWriter line = startLine("WAVE", id);
        // Offsets in the standard format block: tag at 0, channels at 2, sample rate at 4, bits
        // per sample at 14. The byte rate at 8 and block alignment at 12 are skipped.
        line.number("formatTag", le16(wave.format))
            .number("channels", le16(wave.format + 2))
            .number("samplesPerSec", le32(wave.format + 4))
            .number("bitsPerSample", le16(wave.format + 14))
            .number("dataBytes", wave.dataSize)
            .open("chunks", '[');
        // The chunk list is only shown, so a plain walk of the headers that
        // parseWave has already found sound is enough.
        for (uint32_t at = 12; at + 8 <= bytes.size;) {
            // The name is added before the length is checked, so a chunk that is cut short still
            // appears as the last one.
            line.string(nullptr, std::string(reinterpret_cast<const char*>(bytes.data + at), 4));
            uint32_t length = le32(bytes.data + at + 4);
            // The loop condition guarantees at + 8 <= size, so the subtraction cannot wrap below
            // zero. Comparing this way also avoids adding a huge length to `at`.
            if (length > bytes.size - at - 8) break;
            // RIFF chunks start at even offsets, so an odd length is followed by a pad byte: a
            // length of 5 advances by 8 + 5 + 1 = 14.
            at += 8 + length + (length & 1);
        }
        printLine(line.close(']'));
    }
    {
        std::vector<platform::MenuItem> menu;
        if (loadMenuResource(MENU_ID, menu)) {
            JsonWriter line = startLine("MENU", MENU_ID);
            menuItems(line, "items", menu);
            printLine(line);
        } else {
            printMissing("MENU", MENU_ID, "missing or damaged");
            ok = false;
        }
    }
    for (int id : DIALOGS) {
        platform::DialogTemplate t;
        if (!loadDialogTemplate(id, t)) {
            printMissing("DIALOG", id, "missing or damaged");
            ok = false;
            continue;
        }
        JsonWriter line = startLine("DIALOG", id);
        line.string("caption", t.caption)
            .number("width", t.width)
            .number("height", t.height)
            .boolean("systemMenu", t.systemMenu)
            .string("font", t.fontName)
            .number("points", t.fontPoints)
            .open("controls", '[');
        for (const platform::DialogControl& c : t.controls) {
            line.open(nullptr, '{')
                .string("kind", controlKindName(c.kind))
                .number("id", c.id)
                .string("text", c.text)
                .number("x", c.x)
                .number("y", c.y)
                .number("width", c.width)
                .number("height", c.height);
            styles(line, c.style);
            line.close('}');
        }
        printLine(line.close(']'));
    }
    {
        platform::CursorImage cursor;
        if (loadCursorResource(CURSOR_ID, cursor)) {
            JsonWriter line = startLine("CURSOR", CURSOR_ID);
            printLine(line.number("width", cursor.width)
                          .number("height", cursor.height)
                          .number("hotX", cursor.hotX)
                          .number("hotY", cursor.hotY));
        } else {
            printMissing("CURSOR", CURSOR_ID, "missing or damaged");
            ok = false;
        }
    }
    return ok ? 0 : 1;
}

// --- pictures -------------------------------------------------------------

// A canvas of palette indices that is written out through the palette.
struct Canvas {
    int width, height;
    // Row by row from the top, one byte a pixel; the pixel (x, y) is at y * width + x.
    std::vector<uint8_t> pixels;
    Canvas(int w, int h, uint8_t fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

    void put(int x, int y, uint8_t v) {
        // Points outside the canvas are dropped, so a label at an edge is cut off and does not
        // spill into the next row.
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<size_t>(y) * width + x] = v;
    }
    // Through the program's own blit, so transparency is what the game shows.
    void blit(const Image& image, int x, int y) {
        // The whole canvas is copied into a temporary Image, drawn on and copied back. The copies
        // take Image's pixels to be width * height bytes with no gap between rows. Each call costs
        // two full copies.
        Image target(width, height);
        std::memcpy(target.pixels, pixels.data(), pixels.size());
        target.blit(image, x, y);
        std::memcpy(pixels.data(), target.pixels, pixels.size());
    }
};

// A 3 x 5 font for labels: digits, a colon and a few letters.
void drawLabel(Canvas& canvas, int x, int y, const std::string& text, uint8_t colour) {
    // Each string holds 15 cells, three to a row from the top, and '1' sets a pixel. Cell i is at
    // column i % 3 and row i / 3, so cell 4 is column 1 of row 1. The first ten strings must stay
    // in digit order because the digit is the index.
    static const char* GLYPHS[] = {
        "111101101101111",
        "010110010010111",
        "111001111100111",
        "111001111001111",
        "101101111001001",
        "111100111001111",
        "111100111101111",
        "111001001010010",
        "111101111101111",
        "111101111001111",
    };
    for (char c : text) {
        // A character without a glyph draws nothing but still takes its place in the label.
        const char* g = nullptr;
        if (c >= '0' && c <= '9') g = GLYPHS[c - '0'];
        if (c == ':') g = "000010000010000";
        if (c == '#') g = "101111101111101";
        if (g)
            for (int i = 0; i < 15; ++i)
                if (g[i] == '1') canvas.put(x + i % 3, y + i / 3, colour);
        // Three columns of glyph and one of space.
        x += 4;
    }
}

// Writes the canvas as an RGB picture by looking each index up in the program's palette. The
// palette is read before the file is opened, so a missing palette leaves an existing output file
// as it was.
bool writePng(const char* path, const Canvas& canvas) {
    RgbQuad colours[256];
    BitmapInfoHeader header;
    if (!readPalette(colours, header)) {
        std::fprintf(stderr, "didavav-resources: the palette bitmap 139 is missing\n");
        return false;
    }
    std::FILE* file = std::fopen(path, "wb");
    if (!file) {
        std::fprintf(stderr, "didavav-resources: cannot write %s\n", path);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // A libpng error during writing lands here and ends the function after releasing the structs
    // and the file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, canvas.width, canvas.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(static_cast<size_t>(canvas.width) * 3);
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            const RgbQuad& c = colours[canvas.pixels[static_cast<size_t>(y) * canvas.width + x]];
            // Three bytes a pixel, in the order that PNG_COLOR_TYPE_RGB expects.
            row[x * 3] = c.rgbRed;
            row[x * 3 + 1] = c.rgbGreen;
            row[x * 3 + 2] = c.rgbBlue;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered data, so a write error that shows up only now still counts as
    // failure.
    return std::fclose(file) == 0;
}

// Works in two passes, because the height of the sheet is known only after all pictures have been
// placed. The first pass records positions and labels, the second creates the canvas and draws.
// Sets that cannot be loaded are left out without affecting the exit code.
int contactSheet(const char* path) {
    // Each set gets a band; pictures flow left to right and wrap at the width.
    const int WIDTH = 900, GAP = 6, LABEL = 8;
    // Borrows its picture from a set or from `frame`, so these must outlive the drawing loop.
    struct Placed {
        const Image* image;
        int x, y;
        std::string label;
    };
    std::vector<Placed> placed;
    // Holds every set created, loaded or not, so that all are deleted at the end. They are
    // pointers so that growing the vector does not move a set whose pictures `placed` already
    // refers to.
    std::vector<ImageSet*> sets;
    Image frame;
    int y = GAP;
    for (int id : IMAGE_SETS) {
        ImageSet* set = new ImageSet;
        sets.push_back(set);
        if (!set->load(id)) continue;
        int x = GAP, rowHeight = 0;
        for (int i = 0; i < set->count; ++i) {
            const Image* image = set->images[i];
            // Wraps when the picture would pass x = 894. The second condition keeps a picture
            // wider than the sheet from wrapping when it is already first in its row, which would
            // only leave an empty row.
            if (x + image->width > WIDTH - GAP && x > GAP) {
                x = GAP;
                y += rowHeight + LABEL + GAP;
                rowHeight = 0;
            }
            // The picture goes 8 pixels below the top of the row, which leaves a strip for its
            // label.
            placed.push_back({image, x, y + LABEL, std::to_string(id) + ":" + std::to_string(i)});
            // Narrow pictures still reserve 24 pixels, room for a label of six characters at 4
            // pixels each, so neighbouring labels do not overlap up to that length.
            x += std::max(image->width, 24) + GAP;
            rowHeight = std::max(rowHeight, image->height);
        }
        // The triple gap separates the bands; rows within a band are only one gap apart.
        y += rowHeight + LABEL + GAP * 3;
    }
    if (frame.loadResource(PLAYFIELD_FRAME_ID)) {
        placed.push_back({&frame, GAP, y + LABEL, "257"});
        y += frame.height + LABEL + GAP;
    }
    // Index 0 is white in the palette; a mid grey shows transparent corners as
    // the background they are drawn on.
    Canvas canvas(WIDTH, y + GAP, 255);
    for (const Placed& p : placed) {
        canvas.blit(*p.image, p.x, p.y);
        // The label starts 7 pixels above the picture and is 5 high, so two rows stay free between
        // them.
        drawLabel(canvas, p.x, p.y - LABEL + 1, p.label, 0);
    }
    bool ok = writePng(path, canvas);
    // Must come after the drawing loop, which reads pictures owned by these sets.
    for (ImageSet* set : sets) delete set;
    return ok ? 0 : 1;
}

// Draws a fixed scene with no game state behind it. Later blits cover earlier ones, so the order
// is frame, tiles, objects, digits.
int playField(const char* path) {
    ImageSet digits, deflectors, tiles, tv, pulses;
    Image frame;
    // All pictures are loaded before anything is drawn, and one failure ends the command without
    // writing a file.
    if (!frame.loadResource(PLAYFIELD_FRAME_ID) || !digits.load(DIGIT_IMAGES_ID) ||
        !deflectors.load(DEFLECTOR_IMAGES_ID) || !tiles.load(TILE_IMAGES_ID) || !tv.load(TV_IMAGES_ID) ||
        !pulses.load(PULSE_IMAGES_ID)) {
        std::fprintf(stderr, "didavav-resources: a picture of the play field is missing\n");
        return 1;
    }
    Canvas canvas(420, 300, 0);
    canvas.blit(frame, 0, 0);
    // A map that shows every tile kind: grass everywhere, the rocks as whole
    // boulders, and the other tiles along two rows.
    int map[10][13];
    for (auto& row : map)
        for (int& t : row) t = 0;
    // One entry for each of the 13 columns of row 1: tiles 1 to 11, then tile 1 twice to fill the
    // row.
    const int loose[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1, 1};
    for (int c = 0; c < 13; ++c) map[1][c] = loose[c];
    // Column and tile number coincide here: columns 6 to 11 of row 8 get tiles 6 to 11.
    for (int c = 0; c < 6; ++c) map[8][c + 6] = 6 + c;
    // Fills a block of w by h cells with consecutive tile numbers, row by row. The first call
    // below puts 12, 13, 14 in row 3 and 15, 16, 17 in row 4, at columns 1 to 3. The block must
    // fit inside the map, since nothing is clipped.
    auto rock = [&](int col, int row, int w, int h, int first) {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) map[row + j][col + i] = first + j * w + i;
    };
    rock(1, 3, 3, 2, 12);
    // This block uses tiles 18 to 23, and the next one 24 to 27, so the three blocks share no
    // tile.
    rock(6, 3, 2, 3, 18);
    rock(9, 4, 2, 2, 24);
    map[0][12] = 4;
    map[6][2] = 1;
    map[6][3] = 1;
    // The map is indexed by row first, while the blit takes x first, so the column gives x and the
    // row gives y.
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 13; ++c) canvas.blit(*tiles.images[map[r][c]], MAP_ORIGIN_X + c * CELL_SIZE, MAP_ORIGIN_Y + r * CELL_SIZE);
    // Takes the middle of the picture, not its corner: a picture 30 wide centred on 150 starts at
    // 135. Half pixels are cut off by the conversion to int.
    auto centred = [&](const Image& image, float x, float y) {
        canvas.blit(image, static_cast<int>(x - image.width * 0.5f), static_cast<int>(y - image.height * 0.5f));
    };
    centred(*deflectors.images[0], TRAY_X, TRAY_Y);
    centred(*tv.images[8], TV_X, TV_Y);
    // Places the pictures at x = 360, 340, 320 and 300, with y alternating between 20 and 24.
    for (int i = 0; i < 4; ++i) centred(*pulses.images[i], 360 - i * 20, 20 + (i % 2) * 4);
    centred(*deflectors.images[6], 150, 170);
    // Digits as the game draws them: 9-pixel pictures with spacing 3,
    // right-aligned on their anchors.
    auto number = [&](const char* text, int anchorX, int anchorY) {
        int n = static_cast<int>(std::strlen(text));
        // Each digit takes 12 pixels. "05" anchored at 179 starts at 155, its second digit is at
        // 167, and the last slot ends at 179. The text may contain digits only, because each
        // character is turned into a picture index.
        int x = anchorX - 12 * n;
        for (int i = 0; i < n; ++i, x += 12) canvas.blit(*digits.images[text[i] - '0'], x, anchorY);
    };
    number("05", 179, 281);
    number("1234", 262, 281);
    number("09", 308, 281);
    number("59", 337, 281);
    // Picture 10 comes after the ten digits, so `number` cannot reach it and it is placed
    // directly.
    centred(*digits.images[10], 310, 288);
    return writePng(path, canvas) ? 0 : 1;
}

} // namespace

// The argument count must match exactly, and anything else prints the usage. The exit code is 0
// for success, 1 when a resource or the output failed, and 2 for a wrong command line.
int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) return list();
    if (argc == 3 && std::strcmp(argv[1], "--contact-sheet") == 0) return contactSheet(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--play-field") == 0) return playField(argv[2]);
    std::fprintf(stderr, "usage: didavav-resources --list | --contact-sheet FILE.png | --play-field FILE.png\n");
    return 2;
}
