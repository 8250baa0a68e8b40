#include "gfx/RleDecoder.h"

#include <cstring>

RleDecoder::~RleDecoder() { delete[] buffer; }

int32_t RleDecoder::decode(const uint8_t* source, int32_t sourceSize, int32_t pixelCount) {
    size = pixelCount > 0 ? pixelCount : 0;
    // The output is replaced; the memory is kept when it is big enough.
    if (size > capacity) {
        delete[] buffer;
        buffer = new uint8_t[static_cast<size_t>(size)];
        capacity = size;
    }
    if (!source || sourceSize < 1) return 0;
    const uint8_t marker = source[0];
    if (pixelCount <= 0) return 1;

    const uint8_t* in = source + 1;
    const uint8_t* const end = source + sourceSize;
    uint8_t* out = buffer;
    uint8_t* const outEnd = buffer + size;
    while (out < outEnd) {
        if (in >= end) return 0;
        if (*in != marker) {
            // A stretch of single pixels up to the next marker, copied in one
            // go; it stops at the picture's last pixel like single codes do.
            size_t wanted = static_cast<size_t>(outEnd - out);
            size_t available = static_cast<size_t>(end - in);
            size_t limit = wanted < available ? wanted : available;
            const void* found = std::memchr(in, marker, limit);
            size_t literals = found ? static_cast<size_t>(static_cast<const uint8_t*>(found) - in) : limit;
            std::memcpy(out, in, literals);
            out += literals;
            in += literals;
            continue;
        }
        if (end - in < 3) return 0;
        uint8_t value = in[1];
        uint8_t runLength = in[2];
        if (runLength > outEnd - out) return 0;
        std::memset(out, value, runLength);
        out += runLength;
        in += 3;
    }
    return static_cast<int32_t>(in - source);
}
