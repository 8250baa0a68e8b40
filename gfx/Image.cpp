#include "gfx/Image.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && defined(__GNUC__) && defined(__x86_64__)
#define DIDAVAV_MASKED_BLEND 1
#include <immintrin.h>
#endif

#include "gfx/BitmapInfo.h"
#include "gfx/DrawnArea.h"
#include "gfx/ResourceStream.h"
#include "gfx/RleDecoder.h"
#include "gfx/Screen.h"
#include "platform/Resources.h"

namespace {

// Row copies for the many small pictures (tiles, sprites, digits): a library
// call per row of a few dozen bytes costs more than the copy, so rows up to
// 32 bytes are moved in two fixed-size pieces that overlap in the middle.
// Both pieces are read before either is written.
template <size_t N>
inline void moveTwo(uint8_t* out, const uint8_t* in, size_t n) {
    uint8_t head[N], tail[N];
    std::memcpy(head, in, N);
    std::memcpy(tail, in + n - N, N);
    std::memcpy(out, head, N);
    std::memcpy(out + n - N, tail, N);
}

void copyRows(uint8_t* out, int32_t outStride, const uint8_t* in, int32_t inStride, size_t columns, int32_t rows) {
    if (columns > 32) {
        for (int32_t j = 0; j < rows; j++, in += inStride, out += outStride) std::memcpy(out, in, columns);
    } else if (columns >= 16) {
        for (int32_t j = 0; j < rows; j++, in += inStride, out += outStride) moveTwo<16>(out, in, columns);
    } else if (columns >= 8) {
        for (int32_t j = 0; j < rows; j++, in += inStride, out += outStride) moveTwo<8>(out, in, columns);
    } else if (columns >= 4) {
        for (int32_t j = 0; j < rows; j++, in += inStride, out += outStride) moveTwo<4>(out, in, columns);
    } else {
        for (int32_t j = 0; j < rows; j++, in += inStride, out += outStride)
            for (size_t i = 0; i < columns; i++) out[i] = in[i];
    }
}

// A transparent pixel keeps what the destination holds. The rows are
// written as a select rather than a skip, so that there is no branch per
// pixel; a select may run over the same pixels twice and give the same
// result, which lets short rows be done in two overlapping pieces as above.
#if defined(__SSE2__)

inline __m128i select16(__m128i s, __m128i d, __m128i transparent) {
    const __m128i keep = _mm_cmpeq_epi8(s, transparent);
    return _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, s));
}

inline __m128i load8(const uint8_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }

inline __m128i load16(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

inline void store16(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

inline uint32_t load4(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void store4(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

#if defined(DIDAVAV_MASKED_BLEND)

bool processorHasMaskedStores() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
}

// Asked once at start-up rather than on every blit. A blit made before
// then (none is) would take the other path, with the same pixels.
const bool processorMasks = processorHasMaskedStores();

// Row j of a blend narrower than a register, through byte masks.
__attribute__((target("avx512bw,avx512vl"), always_inline)) inline void narrowRow(uint8_t* out, int32_t outStride,
    const uint8_t* in, int32_t inStride, int32_t j, __mmask16 columns, __m128i transparent) {
    const __m128i s = _mm_maskz_loadu_epi8(columns, in + static_cast<ptrdiff_t>(j) * inStride);
    _mm_mask_storeu_epi8(
        out + static_cast<ptrdiff_t>(j) * outStride, _mm_mask_cmpneq_epi8_mask(columns, s, transparent), s);
}

// Where the processor can store single bytes of a register by a mask, a
// row's opaque pixels are written and the target is never read, which
// saves the read and the select of every piece. Loads past the end of a row
// are masked too, so nothing outside either picture is touched.
__attribute__((target("avx512bw,avx512vl"))) void blendMasked(
    uint8_t* out, int32_t outStride, const uint8_t* in, int32_t inStride, size_t n, int32_t rows) {
    const __m128i transparent = _mm_set1_epi8(static_cast<char>(TRANSPARENT_INDEX));
    const size_t whole = n & ~size_t{15};
    const __mmask16 tail = static_cast<__mmask16>((1u << (n & 15)) - 1);
    if (whole == 0) {
        // Rows narrower than a register (the pulses, the digits), four at a
        // time: the rows are independent, and a short loop that steps one
        // row at a time spends more on stepping than on the row.
        int32_t j = 0;
        for (; j + 4 <= rows; j += 4) {
            narrowRow(out, outStride, in, inStride, j, tail, transparent);
            narrowRow(out, outStride, in, inStride, j + 1, tail, transparent);
            narrowRow(out, outStride, in, inStride, j + 2, tail, transparent);
            narrowRow(out, outStride, in, inStride, j + 3, tail, transparent);
        }
        for (; j < rows; j++) narrowRow(out, outStride, in, inStride, j, tail, transparent);
        return;
    }
    for (int32_t j = 0; j < rows; j++, in += inStride, out += outStride) {
        size_t i = 0;
        for (; i < whole; i += 16) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            _mm_mask_storeu_epi8(out + i, _mm_cmpneq_epi8_mask(s, transparent), s);
        }
        if (tail) {
            const __m128i s = _mm_maskz_loadu_epi8(tail, in + i);
            _mm_mask_storeu_epi8(out + i, _mm_mask_cmpneq_epi8_mask(tail, s, transparent), s);
        }
    }
}

#endif

// `inEnd` and `outEnd` are where the two pictures' pixels end; `masked` is
// the masked blend when it may be used, else null.
void blendRows(uint8_t* out, int32_t outStride, const uint8_t* in, int32_t inStride, size_t n, int32_t rows,
    const uint8_t* inEnd, const uint8_t* outEnd,
    void (*masked)(uint8_t*, int32_t, const uint8_t*, int32_t, size_t, int32_t)) {
    if (masked) {
        masked(out, outStride, in, inStride, n, rows);
        return;
    }
    const __m128i transparent = _mm_set1_epi8(static_cast<char>(TRANSPARENT_INDEX));
    if (n >= 16) {
        // Whole pieces, then the last 16 pixels, which may overlap the one before.
        for (int32_t j = 0; j < rows; j++, in += inStride, out += outStride) {
            size_t i = 0;
            for (; i + 16 <= n; i += 16) store16(out + i, select16(load16(in + i), load16(out + i), transparent));
            if (i < n) store16(out + n - 16, select16(load16(in + n - 16), load16(out + n - 16), transparent));
        }
    } else if (n >= 8) {
        // Rows of 9 to 15 pixels (the signal's pulses, many at a time) go in
        // one piece of 16 while both pictures have room for it: the pixels
        // past the row are read and written back as they were.
        const __m128i beyond = _mm_cmpgt_epi8(
            _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15), _mm_set1_epi8(static_cast<char>(n - 1)));
        for (; rows > 0 && in + 16 <= inEnd && out + 16 <= outEnd; rows--, in += inStride, out += outStride) {
            const __m128i s = load16(in);
            const __m128i d = load16(out);
            const __m128i keep = _mm_or_si128(_mm_cmpeq_epi8(s, transparent), beyond);
            store16(out, _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, s)));
        }
        // Both halves in one register: pixels 0..7 low, n-8..n-1 high.
        for (int32_t j = 0; j < rows; j++, in += inStride, out += outStride) {
            const __m128i s = _mm_unpacklo_epi64(load8(in), load8(in + n - 8));
            const __m128i d = _mm_unpacklo_epi64(load8(out), load8(out + n - 8));
            const __m128i r = select16(s, d, transparent);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), r);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + n - 8), _mm_unpackhi_epi64(r, r));
        }
    } else if (n >= 4) {
        for (int32_t j = 0; j < rows; j++, in += inStride, out += outStride) {
            const __m128i s = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(load4(in))),
                _mm_cvtsi32_si128(static_cast<int>(load4(in + n - 4))));
            const __m128i d = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(load4(out))),
                _mm_cvtsi32_si128(static_cast<int>(load4(out + n - 4))));
            const __m128i r = select16(s, d, transparent);
            store4(out, static_cast<uint32_t>(_mm_cvtsi128_si32(r)));
            store4(out + n - 4, static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(r, 4))));
        }
    } else {
        for (int32_t j = 0; j < rows; j++, in += inStride, out += outStride)
            for (size_t i = 0; i < n; i++) out[i] = in[i] == TRANSPARENT_INDEX ? out[i] : in[i];
    }
}

#else

void blendRows(uint8_t* out, int32_t outStride, const uint8_t* in, int32_t inStride, size_t columns, int32_t rows,
    const uint8_t*, const uint8_t*, void (*)(uint8_t*, int32_t, const uint8_t*, int32_t, size_t, int32_t)) {
    for (int32_t j = 0; j < rows; j++, in += inStride, out += outStride)
        for (size_t i = 0; i < columns; i++) {
            const uint8_t p = in[i];
            out[i] = p == TRANSPARENT_INDEX ? out[i] : p;
        }
}

#endif

} // namespace

#if defined(DIDAVAV_MASKED_BLEND)
Image::RowBlend Image::maskedBlend = processorMasks ? blendMasked : nullptr;
#else
Image::RowBlend Image::maskedBlend = nullptr;
#endif

void allowMaskedStores(bool allowed) {
#if defined(DIDAVAV_MASKED_BLEND)
    Image::maskedBlend = allowed && processorMasks ? blendMasked : nullptr;
#else
    (void)allowed;
#endif
}

Image::Image() { resize(16, 16); }

Image::Image(int32_t newWidth, int32_t newHeight) { resize(newWidth, newHeight); }

Image::Image(const ResourceName& name) {
    resize(16, 16);
    loadBitmap(name);
}

Image::~Image() { releasePixels(); }

void Image::releasePixels() {
    if (!borrowedPixels) delete[] pixels;
    pixels = nullptr;
}

void Image::resize(int32_t newWidth, int32_t newHeight) {
    releasePixels();
    borrowedPixels = false;
    if (drawnArea) drawnArea->markAll();
    if (newWidth < 0) newWidth = 0;
    if (newHeight < 0) newHeight = 0;
    // No picture of the game comes near this; a size beyond it is empty.
    if (int64_t{newWidth} * newHeight > INT32_MAX) newWidth = newHeight = 0;
    width = newWidth;
    height = newHeight;
    pixelCount = newWidth * newHeight;
    pixels = pixelCount > 0 ? new uint8_t[static_cast<size_t>(pixelCount)]() : nullptr;
}

void Image::updateTransparency() {
    hasTransparency = false;
    // The very last pixel is not looked at.
    if (pixelCount > 1 && pixels)
        hasTransparency = std::memchr(pixels, TRANSPARENT_INDEX, static_cast<size_t>(pixelCount - 1)) != nullptr;
}

void Image::blitClipped(const Image& source, int32_t x, int32_t y) {
    const int32_t W = width, H = height, w = source.width, h = source.height;
    if (!pixels || !source.pixels) return;
    if (y >= H || x >= W || y + h < 0 || x + w < 0) return;
    const int32_t firstColumn = x < 0 ? -x : 0;
    const int32_t endColumn = x + w > W ? W - x : w;
    const int32_t firstRow = y < 0 ? -y : 0;
    const int32_t endRow = y + h > H ? H - y : h;
    if (firstRow >= endRow || firstColumn >= endColumn) return;

    const size_t columns = static_cast<size_t>(endColumn - firstColumn);
    const int32_t rows = endRow - firstRow;
    const uint8_t* in = source.pixels + firstRow * w + firstColumn;
    uint8_t* out = pixels + (y + firstRow) * W + (x + firstColumn);
    if (drawnArea) drawnArea->mark(x + firstColumn, y + firstRow, static_cast<int32_t>(columns), rows);
    if (!source.hasTransparency) {
        // Opaque pictures copy every pixel, 236 included; rows that lie
        // back to back in both (a full-width picture) go in one copy.
        if (static_cast<int32_t>(columns) == w && static_cast<int32_t>(columns) == W) {
            std::memcpy(out, in, columns * static_cast<size_t>(rows));
            return;
        }
        copyRows(out, W, in, w, columns, rows);
        return;
    }
    blendRows(out, W, in, w, columns, rows, source.pixels + source.pixelCount, pixels + pixelCount, maskedBlend);
}

void Image::fillRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!pixels) return;
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (x >= width) return;
    if (y < 0) {
        h += y;
        y = 0;
    }
    if (y >= height) return;
    if (x + w >= width) w = width - x;
    if (y + h >= height) h = height - y;
    if (w <= 0 || h <= 0) return;
    if (drawnArea) drawnArea->mark(x, y, w, h);
    for (int32_t j = 0; j < h; j++) std::memset(pixels + (y + j) * width + x, fillColour, static_cast<size_t>(w));
}

void Image::fillRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour) {
    fillColour = static_cast<uint8_t>(colour & 0xFF);
    fillRect(x, y, w, h);
}

void Image::draw(int32_t x, int32_t y) const {
    if (theScreen) theScreen->blit(*this, x, y);
}

namespace {

constexpr char IMAGE_MAGIC[] = "mzb/rle";
constexpr int32_t RECORD_SIZES_BYTES = 4;

} // namespace

bool Image::readFrom(ResourceStream& stream) {
    const int32_t start = stream.position;
    if (!stream.matchMagic(IMAGE_MAGIC)) return false;
    if (stream.remaining() < RECORD_SIZES_BYTES + 1) {
        stream.position = start;
        return false;
    }
    const int32_t newWidth = stream.readU16();
    const int32_t newHeight = stream.readU16();
    // Nothing but runs of 255 pixels in 3 bytes could give more than this;
    // a larger picture cannot be in the data, so no memory is spent on it.
    const int64_t wanted = int64_t{newWidth} * newHeight;
    const int64_t codeBytes = stream.remaining() - 1;
    if (wanted > codeBytes / 3 * 255 + codeBytes % 3 || wanted > INT32_MAX) {
        stream.position = start;
        return false;
    }
    RleDecoder decoder;
    const int32_t consumed = decoder.decode(stream.cursor(), stream.remaining(), static_cast<int32_t>(wanted));
    if (consumed == 0) {
        stream.position = start;
        return false;
    }
    stream.skip(consumed);
    resize(newWidth, newHeight);
    if (pixelCount > 0) std::memcpy(pixels, decoder.buffer, static_cast<size_t>(pixelCount));
    updateTransparency();
    return true;
}

bool Image::loadResource(const ResourceName& name) {
    ResourceStream stream;
    if (!stream.open(name)) return false;
    return readFrom(stream);
}

// Rows of `bytes` from `bitsOffset` on, as a bitmap stores them: each row
// padded to four bytes, bottom row first unless the height is negative.
bool Image::loadBitmapBytes(const uint8_t* bytes, uint32_t size, uint32_t bitsOffset) {
    BitmapInfoHeader header;
    if (!readBitmapInfoHeader(bytes, size, header)) return false;
    if (header.biWidth <= 0 || header.biHeight == 0 || header.biHeight == INT32_MIN) return false;
    const bool topDown = header.biHeight < 0;
    const int64_t rows = topDown ? -int64_t{header.biHeight} : header.biHeight;
    const uint16_t depth = header.biBitCount;
    if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32) return false;
    const int64_t stride = (int64_t{header.biWidth} * depth + 31) / 32 * 4;
    // A bitmap whose rows are not all there is not a bitmap we can load, and
    // its stated size must not make us allocate for it.
    if (bitsOffset > size || rows > (size - bitsOffset) / stride) return false;

    resize(header.biWidth, static_cast<int32_t>(rows));
    // Other depths keep the size but no pixels: the game only has 8-bit art.
    if (depth == 8) {
        for (int64_t r = 0; r < rows; r++) {
            const uint8_t* row = bytes + bitsOffset + r * stride;
            int64_t imageRow = topDown ? r : rows - 1 - r;
            std::memcpy(pixels + imageRow * width, row, static_cast<size_t>(width));
        }
    }
    updateTransparency();
    return true;
}

bool Image::readBitmapResource(const uint8_t* bytes, uint32_t size) {
    BitmapInfoHeader header;
    if (!readBitmapInfoHeader(bytes, size, header)) return false;
    const uint64_t bitsOffset = uint64_t{header.biSize} + uint64_t{bitmapColourCount(header)} * 4;
    if (bitsOffset > size) return false;
    return loadBitmapBytes(bytes, size, static_cast<uint32_t>(bitsOffset));
}

bool Image::loadBitmap(const ResourceName& name) {
    if (loadResource(name)) return true;

    platform::ResourceBytes resource;
    if (!name.isText && platform::findResource(platform::ResourceType::BITMAP, name.id, resource) &&
        readBitmapResource(resource.data, resource.size))
        return true;
    if (!name.isText) return false;

    // A .bmp file: a 14-byte file header ("BM", sizes, the offset of the
    // rows) in front of the same layout.
    constexpr uint32_t FILE_HEADER_SIZE = 14;
    ResourceStream file;
    if (!file.open(name)) return false;
    if (file.size < static_cast<int32_t>(FILE_HEADER_SIZE) || file.data[0] != 'B' || file.data[1] != 'M') return false;
    const uint32_t bitsOffset = little32(file.data + 10);
    if (bitsOffset < FILE_HEADER_SIZE) return false;
    return loadBitmapBytes(file.data + FILE_HEADER_SIZE, static_cast<uint32_t>(file.size) - FILE_HEADER_SIZE,
        bitsOffset - FILE_HEADER_SIZE);
}
