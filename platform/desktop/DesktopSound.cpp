#include "platform/desktop/DesktopSound.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "platform/Sound.h"
#include "platform/common/RunRecorder.h"
#include "platform/common/SoundFormat.h"
#include "platform/desktop/SoftLimiter.h"

namespace desktop {

namespace {

// Samples of one sound at the output's rate, one channel, -1 to 1.
using Samples = std::vector<float>;

struct Voice {
    platform::SoundDeviceHandle device = 0;
    platform::SoundFormat format;
    uint32_t bytes = 0;
    // Shared by the main buffer and its duplicates: one copy, three voices.
    std::shared_ptr<Samples> samples;
    size_t position = 0;
    bool playing = false;
    bool looping = false;
    int32_t volume = 0;
    int32_t pan = 0;
    int fadeIn = 0; // frames of the fade-in still to go
};

constexpr int OUTPUT_CHANNELS = 2;
constexpr int OUTPUT_RATE = 48000;
constexpr int OUTPUT_FRAMES = 1024; // about 21 ms a callback: a click is heard at once

SDL_AudioDeviceID output = 0;
int outputRate = OUTPUT_RATE;
bool playerGaveUp = false;
std::atomic<bool> muted{false};
// The wave player's sounds, converted at their first play; main thread only.
std::map<int, std::shared_ptr<Samples>> playerSounds;

// Everything below is shared with the audio callback: touched only while
// the output is locked (or before it exists).
std::map<platform::SoundBuffer, Voice> voices;
std::set<platform::SoundDeviceHandle> devices;
platform::SoundBuffer lastBuffer = 0;
platform::SoundDeviceHandle lastDevice = 0;
Voice player; // the wave player's one voice

// Holds the output's lock for one scope, so the callback never sees a half
// made change.
struct OutputLock {
    OutputLock() : locked(output) {
        if (locked) SDL_LockAudioDevice(locked);
    }
    ~OutputLock() {
        if (locked) SDL_UnlockAudioDevice(locked);
    }
    OutputLock(const OutputLock&) = delete;
    OutputLock& operator=(const OutputLock&) = delete;
    SDL_AudioDeviceID locked;
};

Voice* find(platform::SoundBuffer buffer) {
    auto it = voices.find(buffer);
    return it == voices.end() ? nullptr : &it->second;
}

// One source frame as a single channel: a stereo sound is folded to the
// middle (the game's own sounds are all mono; pan places them).
float sourceFrame(const uint8_t* bytes, const platform::SoundFormat& format, size_t frame) {
    const uint8_t* at = bytes + frame * format.blockAlign;
    float sum = 0;
    for (int c = 0; c < format.channels; ++c) {
        if (format.bitsPerSample == 8) {
            sum += (at[c] - 128) / 128.0f;
        } else {
            sum += static_cast<int16_t>(at[2 * c] | at[2 * c + 1] << 8) / 32768.0f;
        }
    }
    return sum / format.channels;
}

size_t convertedLength(uint32_t bytes, const platform::SoundFormat& format) {
    const uint64_t frames = bytes / format.blockAlign;
    return static_cast<size_t>((frames * outputRate + format.samplesPerSecond - 1) / format.samplesPerSecond);
}

// The resampling filter: a Blackman-windowed sinc over KERNEL_ZEROS source
// frames on each side, tabulated at KERNEL_STEPS points per frame. Plain
// linear interpolation leaves mirror images of an 8 kHz sound all the way up
// the spectrum, a fizz on every bright note; the filter removes them. It is
// paid once per sound when a Game loads its effects (some 50 ms for all nine
// in an optimised build), never while playing.
constexpr int KERNEL_ZEROS = 12;
constexpr int KERNEL_STEPS = 256;
constexpr double PI = 3.14159265358979323846;

// The filter at offset u (in source frames) for a cutoff of `cutoff` times
// the source's Nyquist frequency, windowed to |u| < halfWidth.
double kernel(double u, double cutoff, double halfWidth) {
    const double v = u / halfWidth;
    if (std::abs(v) >= 1) return 0;
    const double window = 0.42 + 0.5 * std::cos(PI * v) + 0.08 * std::cos(2 * PI * v);
    const double x = PI * cutoff * u;
    return cutoff * (x == 0 ? 1.0 : std::sin(x) / x) * window;
}

// Converts the frames to the output's rate. Neighbours past either end are
// taken from the other end: that keeps a seamless loop seamless, and the
// other sounds begin and end in silence anyway.
void convert(const uint8_t* bytes, uint32_t size, const platform::SoundFormat& format, Samples& out) {
    const size_t frames = size / format.blockAlign;
    if (frames == 0) {
        std::fill(out.begin(), out.end(), 0.0f);
        return;
    }
    std::vector<float> source(frames);
    for (size_t i = 0; i < frames; ++i) source[i] = sourceFrame(bytes, format, i);
    // Just below the lower of the two Nyquist frequencies; when the output
    // is the slower one the filter widens to keep its shape.
    const double ratio = static_cast<double>(outputRate) / format.samplesPerSecond;
    const double cutoff = 0.92 * std::min(1.0, ratio);
    const double halfWidth = KERNEL_ZEROS / std::min(1.0, ratio);
    const int reach = static_cast<int>(std::ceil(halfWidth));
    std::vector<float> table(static_cast<size_t>(reach) * KERNEL_STEPS + 2);
    for (size_t k = 0; k < table.size(); ++k) {
        table[k] = static_cast<float>(kernel(static_cast<double>(k) / KERNEL_STEPS, cutoff, halfWidth));
    }
    const auto tap = [&table](double u) {
        const double at = std::abs(u) * KERNEL_STEPS;
        const size_t k = static_cast<size_t>(at);
        if (k + 1 >= table.size()) return 0.0f;
        const float frac = static_cast<float>(at - k);
        return table[k] + (table[k + 1] - table[k]) * frac;
    };
    const int64_t n = static_cast<int64_t>(frames);
    for (size_t j = 0; j < out.size(); ++j) {
        const double t = static_cast<double>(j) / ratio; // position in source frames
        const int64_t first = static_cast<int64_t>(t) - reach + 1;
        const int64_t last = static_cast<int64_t>(t) + reach;
        const bool inside = first >= 0 && last < n; // no wrapping needed: most frames
        double sum = 0;
        for (int64_t i = first; i <= last; ++i) {
            const int64_t at = inside ? i : ((i % n) + n) % n;
            sum += source[static_cast<size_t>(at)] * tap(t - static_cast<double>(i));
        }
        out[j] = static_cast<float>(sum);
    }
}

float gainOf(int32_t hundredthsOfDecibel) {
    return hundredthsOfDecibel >= 0 ? 1.0f : std::pow(10.0f, hundredthsOfDecibel / 2000.0f);
}

// Frames over which a sound cut off midway fades out, and one resumed
// midway fades in: a wave stopped dead is heard as a click.
int declickFrames() { return outputRate / 200; }

// Mixes one voice into `out` until it ends or `frames` are done. A voice
// with a fade-out counts it down and ends with it.
void mixVoice(Voice& v, float* out, int frames, int* fadeOut = nullptr) {
    const Samples& s = *v.samples;
    if (s.empty()) {
        v.playing = false;
        return;
    }
    const float gain = gainOf(v.volume);
    const float left = gain * gainOf(v.pan > 0 ? -v.pan : 0);
    const float right = gain * gainOf(v.pan < 0 ? v.pan : 0);
    const float ramp = static_cast<float>(declickFrames());
    for (int f = 0; f < frames; ++f) {
        if (v.position >= s.size()) {
            v.position = 0;
            if (!v.looping) {
                v.playing = false;
                return;
            }
        }
        float x = s[v.position++];
        if (v.fadeIn > 0) x *= 1.0f - v.fadeIn-- / ramp;
        if (fadeOut) {
            if (*fadeOut <= 0) {
                v.playing = false;
                return;
            }
            x *= (*fadeOut)-- / ramp;
        }
        out[f * OUTPUT_CHANNELS] += x * left;
        out[f * OUTPUT_CHANNELS + 1] += x * right;
    }
}

// Voices stopped while sounding play on for a moment as fading tails, while
// the buffer itself reports stopped at once and keeps its place.
struct Tail {
    Voice voice;
    int fadeOut = 0;
};
constexpr int TAIL_COUNT = 8;
Tail tails[TAIL_COUNT];

void startTail(const Voice& v) {
    if (!v.playing) return;
    Tail* slot = &tails[0];
    for (Tail& t : tails) {
        if (t.fadeOut < slot->fadeOut) slot = &t;
    }
    // Copies the pointer to the samples, never the samples: the callback
    // then never frees memory, and a released buffer's samples live on until
    // the slot is reused.
    slot->voice = v;
    slot->fadeOut = declickFrames();
}

float masterGain = 1.0f; // follows the mute switch over declickFrames()

// The audio callback: runs on SDL's audio thread with the output locked.
void mix(void*, Uint8* stream, int length) {
    float* out = reinterpret_cast<float*>(stream);
    const int frames = length / static_cast<int>(sizeof(float) * OUTPUT_CHANNELS);
    std::fill(out, out + frames * OUTPUT_CHANNELS, 0.0f);
    for (auto& [id, v] : voices) {
        if (v.playing) mixVoice(v, out, frames);
    }
    if (player.playing) mixVoice(player, out, frames);
    for (Tail& t : tails) {
        if (t.fadeOut > 0 && t.voice.playing) mixVoice(t.voice, out, frames, &t.fadeOut);
    }
    const float target = muted.load() ? 0.0f : 1.0f;
    const float step = 1.0f / static_cast<float>(declickFrames());
    for (int f = 0; f < frames; ++f) {
        masterGain = masterGain < target ? std::min(target, masterGain + step) : std::max(target, masterGain - step);
        for (int c = 0; c < OUTPUT_CHANNELS; ++c) {
            float& x = out[f * OUTPUT_CHANNELS + c];
            x = softLimit(x * masterGain);
        }
    }
}

void closeOutput() {
    if (output && SDL_WasInit(SDL_INIT_AUDIO)) SDL_CloseAudioDevice(output);
    output = 0;
}

// Opens SDL's default output once and keeps it for the process: a new Game
// opening its sound device then costs nothing and cuts nothing off.
bool openOutput() {
    if (output) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    SDL_AudioSpec have{};
    want.freq = OUTPUT_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = OUTPUT_CHANNELS;
    want.samples = OUTPUT_FRAMES;
    want.callback = mix;
    SDL_AudioDeviceID opened = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!opened) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    outputRate = have.freq;
    output = opened;
    // Closed before the tables above are destroyed, whichever way the
    // process ends, so the callback never mixes freed voices.
    static bool closeAtExit = std::atexit(closeOutput) == 0;
    (void)closeAtExit;
    // A sound muted in an earlier run starts muted, not fading out.
    masterGain = muted.load() ? 0.0f : 1.0f;
    SDL_PauseAudioDevice(output, 0);
    return true;
}

std::shared_ptr<Samples> playerSound(int soundId, const uint8_t* formatBytes, uint32_t formatSize,
    const uint8_t* data, uint32_t dataSize) {
    auto known = playerSounds.find(soundId);
    if (known != playerSounds.end()) return known->second;
    platform::SoundFormat format;
    std::shared_ptr<Samples> samples;
    if (formatBytes && data && platform::readSoundFormat(formatBytes, formatSize, format)) {
        samples = std::make_shared<Samples>(convertedLength(dataSize, format));
        convert(data, dataSize, format, *samples);
    }
    playerSounds[soundId] = samples; // a sound that cannot be read is not tried again
    return samples;
}

} // namespace

void setSoundMuted(bool on) { muted = on; }
bool soundMuted() { return muted; }

} // namespace desktop

namespace platform {

using desktop::OutputLock;
using desktop::Voice;

namespace {

SoundDeviceHandle openDeviceLive() {
    if (!desktop::openOutput()) return 0;
    OutputLock lock;
    SoundDeviceHandle device = ++desktop::lastDevice;
    desktop::devices.insert(device);
    return device;
}

} // namespace

// While a replay runs the game holds the record's handles; each call turns
// them into ours first.
SoundDeviceHandle openSoundDevice() { return runRecorder().soundHandle(DoorTag::SOUND_DEVICE, openDeviceLive()); }

void closeSoundDevice(SoundDeviceHandle device) {
    device = runRecorder().liveSound(device);
    OutputLock lock;
    desktop::devices.erase(device);
    std::erase_if(desktop::voices, [device](const auto& entry) { return entry.second.device == device; });
}

namespace {

SoundBuffer createLive(SoundDeviceHandle device, const uint8_t* format, uint32_t formatSize, uint32_t bytes) {
    Voice v;
    if (!readSoundFormat(format, formatSize, v.format)) return 0;
    if (bytes < SOUND_BUFFER_MIN_BYTES || bytes > SOUND_BUFFER_MAX_BYTES) return 0;
    v.device = device;
    v.bytes = bytes;
    v.samples = std::make_shared<desktop::Samples>(desktop::convertedLength(bytes, v.format));
    OutputLock lock;
    if (!desktop::devices.count(device)) return 0;
    SoundBuffer buffer = ++desktop::lastBuffer;
    desktop::voices[buffer] = std::move(v);
    return buffer;
}

bool fillLive(SoundBuffer buffer, const uint8_t* samples, uint32_t size) {
    if (!samples) return false;
    OutputLock lock;
    Voice* v = desktop::find(buffer);
    if (!v) return false;
    // The buffer holds exactly its size: extra bytes are left out, missing
    // ones are silence.
    std::vector<uint8_t> bytes(v->bytes, v->format.bitsPerSample == 8 ? 128 : 0);
    std::copy(samples, samples + std::min(size, v->bytes), bytes.begin());
    desktop::convert(bytes.data(), v->bytes, v->format, *v->samples);
    return true;
}

SoundBuffer duplicateLive(SoundBuffer buffer) {
    OutputLock lock;
    Voice* original = desktop::find(buffer);
    if (!original) return 0;
    Voice copy = *original; // shares the samples
    copy.position = 0;
    copy.playing = copy.looping = false;
    SoundBuffer duplicate = ++desktop::lastBuffer;
    desktop::voices[duplicate] = std::move(copy);
    return duplicate;
}

bool statusLive(SoundBuffer buffer, uint32_t& status) {
    OutputLock lock;
    Voice* v = desktop::find(buffer);
    if (!v) return false;
    // Never SOUND_LOST: with SDL no other program can take our output away
    // from under a buffer.
    status = 0;
    if (v->playing) status |= SOUND_PLAYING;
    if (v->playing && v->looping) status |= SOUND_LOOPING;
    return true;
}

} // namespace

SoundBuffer createSoundBuffer(SoundDeviceHandle device, const uint8_t* format, uint32_t formatSize, uint32_t bytes, int) {
    RunRecorder& recorder = runRecorder();
    return recorder.soundHandle(DoorTag::SOUND_BUFFER, createLive(recorder.liveSound(device), format, formatSize, bytes));
}

bool fillSoundBuffer(SoundBuffer buffer, const uint8_t* samples, uint32_t size) {
    RunRecorder& recorder = runRecorder();
    return recorder.value(DoorTag::SOUND_OK, fillLive(recorder.liveSound(buffer), samples, size)) != 0;
}

SoundBuffer duplicateSoundBuffer(SoundBuffer buffer, SoundVoice) {
    RunRecorder& recorder = runRecorder();
    return recorder.soundHandle(DoorTag::SOUND_BUFFER, duplicateLive(recorder.liveSound(buffer)));
}

void releaseSoundBuffer(SoundBuffer buffer) {
    buffer = runRecorder().liveSound(buffer);
    OutputLock lock;
    desktop::voices.erase(buffer);
}

bool soundBufferStatus(SoundBuffer buffer, uint32_t& status) {
    return runRecorder().recordedSoundStatus(buffer, statusLive, status);
}

void playSoundBuffer(SoundBuffer buffer, bool looping) {
    buffer = runRecorder().liveSound(buffer);
    OutputLock lock;
    Voice* v = desktop::find(buffer);
    if (!v) return;
    if (!v->playing && v->position != 0) v->fadeIn = desktop::declickFrames();
    v->playing = true;
    v->looping = looping;
}

void stopSoundBuffer(SoundBuffer buffer) {
    buffer = runRecorder().liveSound(buffer);
    OutputLock lock;
    if (Voice* v = desktop::find(buffer)) {
        desktop::startTail(*v);
        v->playing = false;
    }
}

bool restoreSoundBuffer(SoundBuffer buffer) {
    // Buffers are never lost here, so there is nothing to restore.
    RunRecorder& recorder = runRecorder();
    bool found = false;
    {
        OutputLock lock;
        found = desktop::find(recorder.liveSound(buffer)) != nullptr;
    }
    return recorder.value(DoorTag::SOUND_OK, found) != 0;
}

void setSoundBufferVolume(SoundBuffer buffer, int32_t hundredthsOfDecibel) {
    buffer = runRecorder().liveSound(buffer);
    OutputLock lock;
    if (Voice* v = desktop::find(buffer)) v->volume = std::clamp(hundredthsOfDecibel, -10000, 0);
}

void setSoundBufferPan(SoundBuffer buffer, int32_t pan) {
    buffer = runRecorder().liveSound(buffer);
    OutputLock lock;
    if (Voice* v = desktop::find(buffer)) v->pan = std::clamp(pan, -10000, 10000);
}

void playWaveResource(int soundId, const uint8_t* format, uint32_t formatSize, const uint8_t* samplesIn,
    uint32_t sampleBytes, bool looping) {
    // Without the device the game asked for, the player still tries once to
    // get an output of its own; after that it stays silent.
    if (!desktop::output) {
        if (desktop::playerGaveUp) return;
        if (!desktop::openOutput()) {
            desktop::playerGaveUp = true;
            return;
        }
    }
    std::shared_ptr<desktop::Samples> samples = desktop::playerSound(soundId, format, formatSize, samplesIn, sampleBytes);
    OutputLock lock;
    desktop::startTail(desktop::player);
    desktop::player.playing = false;
    if (!samples) return;
    desktop::player.samples = samples;
    desktop::player.position = 0;
    desktop::player.playing = true;
    desktop::player.looping = looping;
}

void stopWavePlayer(int) {
    OutputLock lock;
    desktop::startTail(desktop::player);
    desktop::player.playing = false;
}

} // namespace platform
