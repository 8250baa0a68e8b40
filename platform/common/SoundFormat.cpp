/*
 * Decodes the little-endian fields byte by byte and checks them against each other; the caller's
 * SoundFormat is written only once every check has passed.
 */
#include "platform/common/SoundFormat.h"

namespace platform {

bool readSoundFormat(const uint8_t* format, uint32_t size, SoundFormat& out) {
    if (!format || size < 16) return false;
    auto u16 = [format](int at) { return static_cast<uint16_t>(format[at] | format[at + 1] << 8); };
    auto u32 = [&u16](int at) { return static_cast<uint32_t>(u16(at)) | static_cast<uint32_t>(u16(at + 2)) << 16; };
    const uint16_t PCM = 1;
    SoundFormat f;
    f.channels = u16(2);
    f.samplesPerSecond = u32(4);
    f.bytesPerSecond = u32(8);
    f.blockAlign = u16(12);
    f.bitsPerSample = u16(14);
    if (u16(0) != PCM || f.channels < 1 || f.channels > 2) return false;
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
    if (f.samplesPerSecond < 100 || f.samplesPerSecond > 200000) return false;
    // 16-bit stereo gives 2 * 16 / 8 = 4 bytes a block, so 22050 samples per second must come with
    // 88200 bytes per second.
    if (f.blockAlign != f.channels * f.bitsPerSample / 8) return false;
    if (f.bytesPerSecond != f.samplesPerSecond * f.blockAlign) return false;
    out = f;
    return true;
}

} // namespace platform
