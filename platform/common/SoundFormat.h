// The sample format both backends accept: the fields of a WAVE "fmt " chunk
// that a static buffer needs, read from the bytes the game hands over.
#pragma once
#include <cstdint>

namespace platform {

// The fields of a "fmt " chunk body that a static buffer needs.
struct SoundFormat {
    uint16_t channels = 0;
    uint32_t samplesPerSecond = 0;
    uint32_t bytesPerSecond = 0;
    uint16_t blockAlign = 0; // bytes of one sample of every channel
    uint16_t bitsPerSample = 0;
};

// Reads a PCM format: 1 or 2 channels of 8-bit unsigned or 16-bit signed
// samples, 100 to 200000 per second, with the block size and byte rate
// that follow from those. False for anything else, or a body shorter than
// the 16 bytes that hold them.
bool readSoundFormat(const uint8_t* format, uint32_t size, SoundFormat& out);

} // namespace platform
