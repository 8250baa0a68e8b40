// Sound through the page's audio: each effect's samples are decoded once
// into one buffer, and its main voice and both duplicates play from that
// same buffer, each with its own volume and pan. The hardware (the audio
// context) opens with the player's first click, as browsers demand; what
// was asked to play before then starts with it.
#include <emscripten.h>

#include <map>

#include "platform/Sound.h"
#include "platform/common/RunRecorder.h"
#include "platform/common/SoundFormat.h"

namespace {

// What this side remembers of a buffer whose samples the page holds: the size caps a fill, the
// format tells how to decode it, and the device decides when it is closed.
struct Buffer {
    platform::SoundDeviceHandle device = 0;
    uint32_t bytes = 0;
    platform::SoundFormat format;
    int soundId = 0;
};

std::map<platform::SoundBuffer, Buffer> buffers;
// Both counters start at 1 and only rise, so 0 stays free to mean failure and a released handle is
// not given out again.
platform::SoundBuffer nextBuffer = 1;
platform::SoundDeviceHandle nextDevice = 1;
// Used as a set: a device is open while its key is present, and the bool is not read.
std::map<platform::SoundDeviceHandle, bool> devices;

// clang-format off
EM_JS(int, web_sound_available, (), { return didavavWeb.soundAvailable(); });
EM_JS(void, web_create_sound, (int handle, int soundId, int channels, int rate, int frames), {
    didavavWeb.createSound(handle, soundId, channels, rate, frames);
});
EM_JS(int, web_fill_sound, (int handle, const uint8_t* samples, int size, int bits), {
    return didavavWeb.fillSound(handle, HEAPU8.subarray(samples, samples + size), bits);
});
EM_JS(int, web_duplicate_sound, (int handle, int copy, int voice), {
    return didavavWeb.duplicateSound(handle, copy, voice);
});
EM_JS(void, web_release_sound, (int handle), { didavavWeb.releaseSound(handle); });
EM_JS(int, web_sound_status, (int handle), { return didavavWeb.soundStatus(handle); });
EM_JS(void, web_play_sound, (int handle, int looping), { didavavWeb.playSound(handle, looping); });
EM_JS(void, web_stop_sound, (int handle), { didavavWeb.stopSound(handle); });
EM_JS(void, web_sound_levels, (int handle, int volume, int pan), { didavavWeb.setSoundLevels(handle, volume, pan); });
// slice copies the samples, so the page's data no longer depends on the caller's memory.
// web_fill_sound passes a subarray instead, which is a view onto that memory.
EM_JS(void, web_play_wave, (int soundId, int channels, int rate, int bits, const uint8_t* samples, int size, int looping), {
    didavavWeb.playWave(soundId, channels, rate, bits, HEAPU8.slice(samples, samples + size), looping);
});
EM_JS(void, web_stop_wave, (), { didavavWeb.stopWave(); });
// clang-format on

Buffer* find(platform::SoundBuffer buffer) {
    auto found = buffers.find(buffer);
    return found == buffers.end() ? nullptr : &found->second;
}

// The page takes volume and pan in one call, so the last value of each is kept and setting one
// sends the other again unchanged. A buffer without an entry starts from 0 and 0.
struct Levels {
    int32_t volume = 0, pan = 0;
};
std::map<platform::SoundBuffer, Levels> levels;

int32_t clampLevel(int32_t value, int32_t low, int32_t high) { return value < low ? low : value > high ? high
                                                                                                       : value; }

} // namespace

namespace {

platform::SoundDeviceHandle openLive() {
    if (!web_sound_available()) return 0;
    platform::SoundDeviceHandle device = nextDevice++;
    devices[device] = true;
    return device;
}

platform::SoundBuffer createLive(platform::SoundDeviceHandle device, const uint8_t* format, uint32_t formatSize, uint32_t bytes, int soundId) {
    platform::SoundFormat parsed;
    // An unknown device or an unreadable format fails before a handle is used up or the page is
    // told anything.
    if (!devices.count(device) || !platform::readSoundFormat(format, formatSize, parsed)) return 0;
    if (bytes < platform::SOUND_BUFFER_MIN_BYTES || bytes > platform::SOUND_BUFFER_MAX_BYTES) return 0;
    platform::SoundBuffer handle = nextBuffer++;
    buffers[handle] = Buffer{device, bytes, parsed, soundId};
    // The page counts in frames, one sample for each channel: with a blockAlign of 4, 1002 bytes
    // give 250 frames and the odd 2 bytes are dropped.
    web_create_sound(handle, soundId, parsed.channels, static_cast<int>(parsed.samplesPerSecond), static_cast<int>(bytes / parsed.blockAlign));
    return handle;
}

bool fillLive(platform::SoundBuffer buffer, const uint8_t* samples, uint32_t size) {
    Buffer* b = find(buffer);
    if (!b || !samples) return false;
    // Samples beyond the buffer's size are cut off, and a shorter fill passes on just what it has.
    uint32_t used = size < b->bytes ? size : b->bytes;
    return web_fill_sound(buffer, samples, static_cast<int>(used), b->format.bitsPerSample) != 0;
}

platform::SoundBuffer duplicateLive(platform::SoundBuffer buffer, platform::SoundVoice voice) {
    Buffer* b = find(buffer);
    if (!b) return 0;
    platform::SoundBuffer copy = nextBuffer++;
    Buffer twin = *b;
    // The copy is entered only once the page has made it; a refusal costs a number and leaves no
    // entry behind. The entry keeps the original's device, so closing that device releases the
    // copy too.
    if (!web_duplicate_sound(buffer, copy, static_cast<int>(voice))) return 0;
    buffers[copy] = twin;
    return copy;
}

bool statusLive(platform::SoundBuffer buffer, uint32_t& status) {
    if (!find(buffer)) return false;
    int flags = web_sound_status(buffer);
    // A negative answer means the page has no status to give, and the caller's status is left as
    // it was.
    if (flags < 0) return false;
    status = static_cast<uint32_t>(flags);
    return true;
}

} // namespace

// What the game is told of its sounds goes through the run's record: the
// handles it holds are the record's, turned back into the page's here.
namespace platform {

// openLive runs before the recorder is called, in a replay as well, since nothing here asks
// replaying().
SoundDeviceHandle openSoundDevice() { return runRecorder().soundHandle(DoorTag::SOUND_DEVICE, openLive()); }

void closeSoundDevice(SoundDeviceHandle device) {
    // The maps are keyed by the page's handles, so the game's handle has to be turned back before
    // any lookup.
    device = runRecorder().liveSound(device);
    if (!devices.erase(device)) return;
    for (auto it = buffers.begin(); it != buffers.end();) {
        if (it->second.device == device) {
            web_release_sound(it->first);
            levels.erase(it->first);
            // The page and levels need the handle first, as erasing ends the entry; erase then
            // returns the next one, so the loop goes on without a stale iterator.
            it = buffers.erase(it);
        } else {
            ++it;
        }
    }
}

SoundBuffer createSoundBuffer(SoundDeviceHandle device, const uint8_t* format, uint32_t formatSize, uint32_t bytes, int soundId) {
    RunRecorder& recorder = runRecorder();
    return recorder.soundHandle(DoorTag::SOUND_BUFFER, createLive(recorder.liveSound(device), format, formatSize, bytes, soundId));
}

bool fillSoundBuffer(SoundBuffer buffer, const uint8_t* samples, uint32_t size) {
    RunRecorder& recorder = runRecorder();
    return recorder.value(DoorTag::SOUND_OK, fillLive(recorder.liveSound(buffer), samples, size)) != 0;
}

SoundBuffer duplicateSoundBuffer(SoundBuffer buffer, SoundVoice voice) {
    RunRecorder& recorder = runRecorder();
    return recorder.soundHandle(DoorTag::SOUND_BUFFER, duplicateLive(recorder.liveSound(buffer), voice));
}

void releaseSoundBuffer(SoundBuffer buffer) {
    buffer = runRecorder().liveSound(buffer);
    // A handle that is unknown or already released stops here, so the page is asked to release a
    // buffer once.
    if (!buffers.erase(buffer)) return;
    levels.erase(buffer);
    web_release_sound(buffer);
}

bool soundBufferStatus(SoundBuffer buffer, uint32_t& status) {
    // The recorder takes the game's own handle here, not a converted one, along with statusLive as
    // the function to ask.
    return runRecorder().recordedSoundStatus(buffer, statusLive, status);
}

void playSoundBuffer(SoundBuffer buffer, bool looping) {
    buffer = runRecorder().liveSound(buffer);
    if (find(buffer)) web_play_sound(buffer, looping ? 1 : 0);
}

void stopSoundBuffer(SoundBuffer buffer) {
    buffer = runRecorder().liveSound(buffer);
    if (find(buffer)) web_stop_sound(buffer);
}

// The page's audio is never taken away by another program.
bool restoreSoundBuffer(SoundBuffer buffer) {
    RunRecorder& recorder = runRecorder();
    // Nothing is restored: the answer is true for a buffer that still exists and false for one
    // released or never made.
    return recorder.value(DoorTag::SOUND_OK, find(recorder.liveSound(buffer)) != nullptr) != 0;
}

void setSoundBufferVolume(SoundBuffer buffer, int32_t hundredthsOfDecibel) {
    buffer = runRecorder().liveSound(buffer);
    if (!find(buffer)) return;
    // The lookup creates the entry on first use, so the check above also keeps unknown handles
    // from leaving entries in levels.
    Levels& l = levels[buffer];
    // 0 is full volume and there is no amplification: 500 becomes 0, and -12000 becomes -10000.
    l.volume = clampLevel(hundredthsOfDecibel, -10000, 0);
    web_sound_levels(buffer, l.volume, l.pan);
}

void setSoundBufferPan(SoundBuffer buffer, int32_t pan) {
    buffer = runRecorder().liveSound(buffer);
    if (!find(buffer)) return;
    Levels& l = levels[buffer];
    // Pan runs to both sides of the centre at 0, so unlike volume it may be positive.
    l.pan = clampLevel(pan, -10000, 10000);
    web_sound_levels(buffer, l.volume, l.pan);
}

void playWaveResource(int soundId, const uint8_t* format, uint32_t formatSize, const uint8_t* samples, uint32_t sampleBytes, bool looping) {
    // The old wave stops before the new one is checked, so a call with null samples or a bad
    // format still leaves silence.
    web_stop_wave();
    SoundFormat parsed;
    // The order matters: blockAlign is read only after the format has been parsed. Less than one
    // whole block of samples is not played.
    if (!samples || !readSoundFormat(format, formatSize, parsed) || sampleBytes < parsed.blockAlign) return;
    web_play_wave(soundId, parsed.channels, static_cast<int>(parsed.samplesPerSecond), parsed.bitsPerSample, samples,
        static_cast<int>(sampleBytes), looping ? 1 : 0);
}

// The argument is ignored, as the page's stop call takes no handle.
void stopWavePlayer(int) { web_stop_wave(); }

} // namespace platform
