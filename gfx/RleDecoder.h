// Decodes the run-length code of one picture. The code starts with a marker
// byte; every other byte is one pixel, and the marker is followed by a value
// and a count (0 to 255) for a run of equal pixels.
#pragma once
#include <cstdint>

class RleDecoder {
public:
    RleDecoder() = default;
    ~RleDecoder();
    RleDecoder(const RleDecoder&) = delete;
    RleDecoder& operator=(const RleDecoder&) = delete;

    // Decodes pixelCount pixels into buffer from the code at source (its
    // marker first), reading at most sourceSize bytes. Returns the bytes
    // consumed, marker included, or 0 when the code is cut short or a run
    // goes past the last pixel: such a picture is not decoded.
    int32_t decode(const uint8_t* source, int32_t sourceSize, int32_t pixelCount);

    int32_t size = 0;
    // size bytes of pixels, and a little room behind them that the decoder
    // writes over freely, so that short runs and stretches of single pixels
    // are stored with a few wide writes.
    uint8_t* buffer = nullptr;

private:
    int32_t capacity = 0;
};
