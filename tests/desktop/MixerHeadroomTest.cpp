// The mixer through SDL's disk audio driver: the transmission loop alone
// comes out at its own level, and every effect of the game sounding over it
// at once clips no sample.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Sound.h"
#include "platform/desktop/SoftLimiter.h"

namespace {

// The bodies of the two chunks a sound buffer needs, without their headers. Both stay empty when
// the file cannot be read.
struct Wave {
    std::vector<uint8_t> format, samples;
};

Wave readWave(const std::string& name) {
    std::ifstream in(std::string(DIDAVAV_SOURCE_DIR) + "/resources/sounds/" + name, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Wave wave;
    // The chunks start after the 12 bytes of the RIFF header. Each has a four-letter id and a
    // four-byte size, so fewer than 8 bytes left means the end.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        // The size is little-endian. The top byte is made unsigned first, since shifting a value
        // of 128 or more by 24 would not fit in an int.
        uint32_t size = bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16 | uint32_t(bytes[at + 7]) << 24;
        std::string id(bytes.begin() + long(at), bytes.begin() + long(at) + 4);
        auto body = bytes.begin() + long(at) + 8;
        // A chunk that claims more bytes than the file holds ends the walk before anything is
        // copied past the end.
        if (at + 8 + size > bytes.size()) break;
        if (id == "fmt ") wave.format.assign(body, body + size);
        if (id == "data") wave.samples.assign(body, body + size);
        // Chunks start at even offsets: one of 5 bytes is followed by a padding byte, so the step
        // is 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return wave;
}

platform::SoundBuffer load(platform::SoundDeviceHandle device, const std::string& name) {
    Wave wave = readWave(name);
    platform::SoundBuffer buffer = platform::createSoundBuffer(device, wave.format.data(), uint32_t(wave.format.size()),
        uint32_t(wave.samples.size()), 0);
    platform::fillSoundBuffer(buffer, wave.samples.data(), uint32_t(wave.samples.size()));
    return buffer;
}

// The largest sample of a stretch of the float output, and how many reached full scale.
void measure(const std::vector<float>& out, size_t first, size_t last, float& peak, int& clipped) {
    peak = 0;
    clipped = 0;
    for (size_t i = first; i < last && i < out.size(); ++i) {
        peak = std::max(peak, std::fabs(out[i]));
        if (std::fabs(out[i]) >= 1.0f) ++clipped;
    }
}

} // namespace

TEST(SoftLimiter, PassesEverySoundAloneAndBendsSumsBelowFullScale) {
    float previous = 0;
    // Goes to twelve times full scale, well past the seven sounds the mixer test plays at once.
    for (float x = 0; x <= 12.0f; x += 0.01f) {
        float y = desktop::softLimit(x);
        if (x <= desktop::LIMITER_KNEE) {
            EXPECT_EQ(y, x);
        }
        EXPECT_LT(y, 1.0f) << x;
        EXPECT_GE(y, previous) << x; // louder stays louder
        EXPECT_EQ(desktop::softLimit(-x), -y);
        previous = y;
    }
}

TEST(Mixer, TheLoopKeepsItsLevelAndEffectsOverItNeverClip) {
    std::string file = std::filesystem::temp_directory_path() / ("didavav-mix-" + std::to_string(getpid()) + ".raw");
    // SDL reads both variables when it starts its audio driver, so they must be set before the
    // device is opened.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    ASSERT_EQ(SDL_Init(0), 0);
    platform::SoundDeviceHandle device = platform::openSoundDevice();
    ASSERT_NE(device, 0) << SDL_GetError();

    platform::SoundBuffer loop = load(device, "transmission.wav");
    std::vector<platform::SoundBuffer> effects;
    // All effects are loaded before the loop starts, so that reading files does not spread out
    // their starts later.
    for (const char* name : {"house.wav", "deflector.wav", "fanfare1.wav", "fanfare2.wav", "title.wav", "failure.wav"})
        effects.push_back(load(device, name));
    platform::playSoundBuffer(loop, true);
    SDL_Delay(2200); // the driver writes in real time: more than one turn of the loop
    for (platform::SoundBuffer effect : effects) platform::playSoundBuffer(effect, false);
    SDL_Delay(600);
    // The device must be closed before the file is read, so that the driver has finished writing
    // it.
    platform::closeSoundDevice(device);
    SDL_Quit();

    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    std::vector<float> out(bytes.size() / sizeof(float));
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
    // 192000 floats are two seconds of stereo, out of about 2.8 seconds played.
    ASSERT_GT(out.size(), 48000u * 2 * 2) << "the disk driver wrote too little";

    // The output is 48 kHz stereo floats: the first 1.8 s hold the loop alone.
    float peak = 0;
    int clipped = 0;
    // 48000 * 2 * 18 / 10 = 172800 floats, or 1.8 s. The effects start 2.2 s after the loop, which
    // leaves a margin if the driver runs slow.
    measure(out, 0, 48000 * 2 * 18 / 10, peak, clipped);
    EXPECT_GT(peak, 0.45f) << "the loop alone is heard at its own level";
    EXPECT_LE(peak, desktop::LIMITER_KNEE);
    measure(out, 0, out.size(), peak, clipped);
    // Without this check the test for clipping would also pass if the effects had stayed silent,
    // since the loop alone stays at or below the knee.
    EXPECT_GT(peak, desktop::LIMITER_KNEE) << "the effects did sound over the loop";
    EXPECT_EQ(clipped, 0);
}
