#include "gfx/RleDecoder.h"

#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The code is looked at in blocks of 64 bytes: one comparison per block
// finds every marker in it, and the codes are then walked from marker to
// marker, the single pixels between two runs being copied as one stretch.
constexpr int32_t BLOCK = 64;
// Stretches and runs are stored in pieces of this size; the last piece may
// run past the picture into the room behind the pixels.
constexpr int32_t PIECE = 32;
constexpr int32_t SLACK = BLOCK;

// Bit i is set when in[i] is the marker.
inline uint64_t markerBits(const uint8_t* in, uint8_t marker) {
#if defined(__SSE2__)
    const __m128i m = _mm_set1_epi8(static_cast<char>(marker));
    uint64_t bits = 0;
    for (int i = 0; i < BLOCK; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        bits |= uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, m)))} << i;
    }
    return bits;
#else
    uint64_t bits = 0;
    for (int i = 0; i < BLOCK; i++) bits |= uint64_t{in[i] == marker} << i;
    return bits;
#endif
}

// Bits from `from` on (0 to 64).
inline uint64_t bitsFrom(uint64_t bits, int32_t from) { return from >= BLOCK ? 0 : bits & (~uint64_t{0} << from); }

// Copies n bytes (n below BLOCK) in whole pieces.
inline void copyStretch(uint8_t* out, const uint8_t* in, int32_t n) {
    std::memcpy(out, in, PIECE);
    for (int32_t k = PIECE; k < n; k += PIECE) std::memcpy(out + k, in + k, PIECE);
}

inline void fillRun(uint8_t* out, uint8_t value, int32_t n) {
    std::memset(out, value, PIECE);
    for (int32_t k = PIECE; k < n; k += PIECE) std::memset(out + k, value, PIECE);
}

} // namespace

RleDecoder::~RleDecoder() { delete[] buffer; }

int32_t RleDecoder::decode(const uint8_t* source, int32_t sourceSize, int32_t pixelCount) {
    size = pixelCount > 0 ? pixelCount : 0;
    // The output is replaced; the memory is kept when it is big enough.
    if (size > capacity) {
        delete[] buffer;
        buffer = new uint8_t[static_cast<size_t>(size) + SLACK];
        capacity = size;
    }
    if (!source || sourceSize < 1) return 0;
    const uint8_t marker = source[0];
    if (pixelCount <= 0) return 1;

    const uint8_t* in = source + 1;
    const uint8_t* const end = source + sourceSize;
    uint8_t* out = buffer;
    uint8_t* const outEnd = buffer + size;

    // While a whole block and what a run at its end and a stretch reaching
    // past it read are there. `in` is the first code not yet decoded; a
    // run's value and count may lie in the next block.
    for (const uint8_t* block = in; end - block >= 2 * BLOCK; block += BLOCK) {
        uint64_t markers = bitsFrom(markerBits(block, marker), static_cast<int32_t>(in - block));
        while (markers) {
            const uint8_t* run = block + std::countr_zero(markers);
            const int32_t singles = static_cast<int32_t>(run - in);
            const int32_t left = static_cast<int32_t>(outEnd - out);
            copyStretch(out, in, singles);
            // The picture's last pixel ends the code, marker or not behind it.
            if (singles >= left) return static_cast<int32_t>(in + left - source);
            out += singles;
            const int32_t runLength = run[2];
            if (runLength > left - singles) return 0;
            fillRun(out, run[1], runLength);
            out += runLength;
            in = run + 3;
            markers = bitsFrom(markers, static_cast<int32_t>(in - block));
        }
        // Single pixels to the end of the block.
        const uint8_t* blockEnd = block + BLOCK;
        if (in < blockEnd) {
            const int32_t singles = static_cast<int32_t>(blockEnd - in);
            const int32_t left = static_cast<int32_t>(outEnd - out);
            copyStretch(out, in, singles);
            if (singles >= left) return static_cast<int32_t>(in + left - source);
            out += singles;
            in = blockEnd;
        }
    }

    // The last blocks, one code at a time.
    while (out < outEnd) {
        if (in >= end) return 0;
        if (*in != marker) {
            *out++ = *in++;
            continue;
        }
        if (end - in < 3) return 0;
        const uint8_t value = in[1];
        const uint8_t runLength = in[2];
        if (runLength > outEnd - out) return 0;
        std::memset(out, value, runLength);
        out += runLength;
        in += 3;
    }
    return static_cast<int32_t>(in - source);
}
