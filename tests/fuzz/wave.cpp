// parseWave over arbitrary bytes: it must never read outside the image, and
// what it finds must lie inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/common/SoundFormat.h"
#include "sound/Wave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0xFFFFFFFFu) return 0;
    // A copy of exactly `size` bytes, so that any read past it is caught.
    std::vector<uint8_t> image(data, data + size);
    const uint8_t* begin = image.data();
    const uint8_t* end = begin + image.size();
    WaveImage wave;
    if (!parseWave(begin, static_cast<uint32_t>(image.size()), wave)) return 0;
    if (wave.format < begin || wave.format + wave.formatSize > end || wave.formatSize < 14) std::abort();
    if (wave.data < begin || wave.data + wave.dataSize > end) std::abort();
    unsigned sum = 0;
    for (uint32_t i = 0; i < wave.formatSize; ++i) sum += wave.format[i];
    for (uint32_t i = 0; i < wave.dataSize; ++i) sum += wave.data[i];
    platform::SoundFormat format;
    platform::readSoundFormat(wave.format, wave.formatSize, format);
    return sum == 0xFFFFFFFFu ? 1 : 0;
}
