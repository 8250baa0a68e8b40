/*
 * Decodes a PNG with libpng into a tightly packed array, either one palette index or four RGBA
 * bytes per pixel. Both public readers run the same path: openPng checks the signature and creates
 * the libpng structs, the reader sets its transformations, and readRows fetches the pixels. A
 * libpng error jumps back to the latest setjmp and becomes a false result with a message. PngFile
 * owns the file and structs, so an early return releases them.
 */
#include "tools/rescomp/PngReader.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

namespace {

// The members start null and the destructor tests them, so an object that openPng filled only in
// part is still released correctly.
struct PngFile {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngFile() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (file) std::fclose(file);
    }
};

bool openPng(PngFile& f, const std::string& path, std::string& error) {
    f.file = std::fopen(path.c_str(), "rb");
    if (!f.file) {
        error = "cannot open " + path;
        return false;
    }
    unsigned char signature[8];
    // These 8 bytes are consumed here, so each reader must call png_set_sig_bytes with 8 before
    // png_read_info.
    if (std::fread(signature, 1, 8, f.file) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
        error = path + " is not a PNG file";
        return false;
    }
    f.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    f.info = f.png ? png_create_info_struct(f.png) : nullptr;
    if (!f.png || !f.info) {
        error = "out of memory reading " + path;
        return false;
    }
    return true;
}

// Reads all rows after the transformations are set; returns false on a libpng error.
bool readRows(PngFile& f, int rowBytes, int height, std::vector<uint8_t>& out) {
    out.assign(static_cast<size_t>(rowBytes) * height, 0);
    std::vector<png_bytep> rows(height);
    for (int y = 0; y < height; ++y) rows[y] = out.data() + static_cast<size_t>(y) * rowBytes;
    // This replaces the caller's jump target, and it dies when readRows returns. No libpng call
    // that can raise an error may follow readRows.
    if (setjmp(png_jmpbuf(f.png))) return false;
    png_read_image(f.png, rows.data());
    png_read_end(f.png, nullptr);
    return true;
}

} // namespace

bool readIndexedPng(const std::string& path, IndexedPicture& picture, std::string& error) {
    PngFile f;
    if (!openPng(f, path, error)) return false;
    if (setjmp(png_jmpbuf(f.png))) {
        error = path + ": damaged PNG";
        return false;
    }
    png_init_io(f.png, f.file);
    png_set_sig_bytes(f.png, 8);
    png_read_info(f.png, f.info);
    if (png_get_color_type(f.png, f.info) != PNG_COLOR_TYPE_PALETTE) {
        error = path + ": not an indexed (palette) PNG";
        return false;
    }
    // Packing spreads small indices to one byte each, which makes a row exactly `width` bytes. A
    // 4-bit row of 10 pixels grows from 5 bytes to 10.
    if (png_get_bit_depth(f.png, f.info) < 8) png_set_packing(f.png);
    png_read_update_info(f.png, f.info);
    picture.width = static_cast<int>(png_get_image_width(f.png, f.info));
    picture.height = static_cast<int>(png_get_image_height(f.png, f.info));
    // An image record stores each dimension in 16 bits.
    if (picture.width > 65535 || picture.height > 65535) {
        error = path + ": too large for the image format";
        return false;
    }
    if (!readRows(f, picture.width, picture.height, picture.indices)) {
        error = path + ": damaged PNG";
        return false;
    }
    return true;
}

bool readRgbaPng(const std::string& path, RgbaPicture& picture, std::string& error) {
    PngFile f;
    if (!openPng(f, path, error)) return false;
    if (setjmp(png_jmpbuf(f.png))) {
        error = path + ": damaged PNG";
        return false;
    }
    png_init_io(f.png, f.file);
    png_set_sig_bytes(f.png, 8);
    png_read_info(f.png, f.info);
    // Together these four settings bring the colour types to 8-bit RGBA, so a row is width * 4
    // bytes. The 0xFF alpha goes only to pictures that have no alpha after expansion.
    png_set_expand(f.png);
    png_set_strip_16(f.png);
    png_set_gray_to_rgb(f.png);
    png_set_add_alpha(f.png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(f.png, f.info);
    picture.width = static_cast<int>(png_get_image_width(f.png, f.info));
    picture.height = static_cast<int>(png_get_image_height(f.png, f.info));
    if (!readRows(f, picture.width * 4, picture.height, picture.rgba)) {
        error = path + ": damaged PNG";
        return false;
    }
    return true;
}
