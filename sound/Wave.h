// The WAVE resources: reading a RIFF WAVE image and turning a resource into
// a filled sound buffer.
#pragma once
#include <cstdint>

#include "platform/Sound.h"

// What parseWave finds in an image. The pointers point into the image.
struct WaveImage {
    const uint8_t* format = nullptr; // body of the first "fmt " chunk
    uint32_t formatSize = 0;
    const uint8_t* data = nullptr; // body of the first "data" chunk
    uint32_t dataSize = 0;
};

// "RIFF", size, "WAVE", then chunks up to the end the RIFF size gives,
// each padded to an even length. True once both the first "fmt " (at least
// 14 bytes) and the first "data" chunk are found, in either order. False
// for anything that would make the walk step outside `size` bytes: a chunk
// header cut off by the image's end, or a "fmt " or "data" body that runs
// past it. A RIFF size beyond the image is harmless while both chunks lie
// inside it.
bool parseWave(const uint8_t* image, uint32_t size, WaveImage& wave);

// Finds WAVE resource `id` and parses it. The bytes belong to the program
// image and are never freed.
bool loadWaveResource(int id, WaveImage& wave);

// A buffer of `device` holding the samples of WAVE resource `id`; 0 when
// the resource is missing or unreadable or the buffer cannot be made or
// filled.
platform::SoundBuffer createBufferFromResource(platform::SoundDeviceHandle device, int id);

// Copies `size` bytes of samples into the buffer. False when an argument is
// missing or the buffer will not take them.
bool fillBuffer(platform::SoundBuffer buffer, const uint8_t* samples, uint32_t size);
