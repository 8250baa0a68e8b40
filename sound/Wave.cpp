/*
 * Finds the format and sample bytes inside a RIFF WAVE image and copies the samples into a
 * platform sound buffer. A resource is looked up, its chunks are walked, and the pointers found go
 * straight to buffer creation and filling. Nothing is copied before the fill, so the image must
 * outlive the WaveImage that points into it.
 */
#include "sound/Wave.h"

#include <cstring>

#include "platform/Resources.h"

namespace {

// Little-endian whatever the host's byte order, and fit for unaligned positions: bytes 1, 2, 0, 0
// give 513.
uint32_t readU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
        static_cast<uint32_t>(p[3]) << 24;
}

bool hasTag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

constexpr uint32_t FORMAT_MIN_SIZE = 14;

} // namespace

bool parseWave(const uint8_t* image, uint32_t size, WaveImage& wave) {
    // Results gather in `found` and are handed over only when complete, so a failed parse leaves
    // `wave` empty.
    wave = WaveImage();
    WaveImage found;
    if (!image || size < 12 || !hasTag(image, "RIFF") || !hasTag(image + 8, "WAVE")) return false;
    // 64-bit positions: sizes near 4 GiB must not wrap back into the image.
    // A RIFF size that overstates the image is not refused by itself: the
    // walk fails only once it would have to read past the image's end.
    const uint64_t end = 8 + static_cast<uint64_t>(readU32(image + 4));
    bool haveFormat = false;
    bool haveData = false;
    uint64_t position = 12;
    while (position < end) {
        if (position + 8 > size) return false;
        const uint8_t* header = image + position;
        const uint32_t chunkSize = readU32(header + 4);
        const uint64_t body = position + 8;
        // Consulted only for the two chunks wanted; another chunk that overruns merely moves the
        // position on.
        const bool bodyInside = body + chunkSize <= size;
        if (!haveFormat && hasTag(header, "fmt ")) {
            if (chunkSize < FORMAT_MIN_SIZE || !bodyInside) return false;
            found.format = image + body;
            found.formatSize = chunkSize;
            haveFormat = true;
        } else if (!haveData && hasTag(header, "data")) {
            if (!bodyInside) return false;
            found.data = image + body;
            found.dataSize = chunkSize;
            haveData = true;
        }
        if (haveFormat && haveData) {
            wave = found;
            return true;
        }
        // Skips the pad byte after an odd length: a body at 20 with 5 bytes puts the next header
        // at 26.
        position = body + chunkSize + (chunkSize & 1);
    }
    return false;
}

bool loadWaveResource(int id, WaveImage& wave) {
    platform::ResourceBytes bytes;
    if (!platform::findResource(platform::ResourceType::WAVE, id, bytes)) return false;
    return parseWave(bytes.data, bytes.size, wave);
}

platform::SoundBuffer createBufferFromResource(platform::SoundDeviceHandle device, int id) {
    WaveImage wave;
    if (!loadWaveResource(id, wave)) return 0;
    platform::SoundBuffer buffer = platform::createSoundBuffer(device, wave.format, wave.formatSize, wave.dataSize, id);
    if (!buffer) return 0;
    if (!fillBuffer(buffer, wave.data, wave.dataSize)) {
        // The caller gets only 0 on failure, so the buffer has to be released here.
        platform::releaseSoundBuffer(buffer);
        return 0;
    }
    return buffer;
}

bool fillBuffer(platform::SoundBuffer buffer, const uint8_t* samples, uint32_t size) {
    if (!buffer || !samples) return false;
    return platform::fillSoundBuffer(buffer, samples, size);
}
