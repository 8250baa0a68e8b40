#include "gfx/RleDecoder.h"

#include <bit>
#include <cstring>

namespace {

// Room behind the pixels for the wide writes.
constexpr int32_t SLACK = 32;
constexpr uint64_t ONES = 0x0101010101010101ull;
constexpr uint64_t HIGHS = 0x8080808080808080ull;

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
    const uint64_t markers = ONES * marker;
    while (out < outEnd) {
        if (in >= end) return 0;
        if (*in != marker) {
            // Single pixels, eight at a time: copy eight bytes and keep those
            // before the first marker among them. A stretch ends at the
            // picture's last pixel as single codes do.
            if (std::endian::native == std::endian::little && end - in >= 8) {
                do {
                    uint64_t word;
                    std::memcpy(&word, in, 8);
                    std::memcpy(out, &word, 8);
                    const uint64_t x = word ^ markers;
                    const uint64_t found = (x - ONES) & ~x & HIGHS;
                    const size_t left = static_cast<size_t>(outEnd - out);
                    // The common case moves on by a constant, so the next
                    // load need not wait for this word to be looked at.
                    if (found == 0 && left > 8) {
                        out += 8;
                        in += 8;
                        continue;
                    }
                    size_t taken = found ? static_cast<size_t>(std::countr_zero(found)) / 8 : 8;
                    if (taken > left) taken = left;
                    out += taken;
                    in += taken;
                    break;
                } while (end - in >= 8);
            } else {
                *out++ = *in++;
            }
            continue;
        }
        if (end - in < 3) return 0;
        const uint8_t value = in[1];
        const uint8_t runLength = in[2];
        if (runLength > outEnd - out) return 0;
        // In whole 32-byte stores; the last may run into the room behind.
        for (int32_t k = 0; k < runLength; k += SLACK) std::memset(out + k, value, SLACK);
        out += runLength;
        in += 3;
    }
    return static_cast<int32_t>(in - source);
}
