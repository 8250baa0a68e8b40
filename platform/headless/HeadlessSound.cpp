/*
 * Simulates sound buffers by remembering when each began to play, without keeping samples. Handles
 * passed in go through the recorder's liveSound before they are looked up in the map, and new
 * handles and results go back through the recorder to the caller. No timer ends a sound: settle
 * brings a buffer up to date whenever status, play or stop looks at it, so code that reads the
 * playing flag has to call settle first.
 */
#include "platform/headless/HeadlessSound.h"

#include <map>
#include <set>
#include <string>

#include "platform/Sound.h"
#include "platform/Time.h"
#include "platform/common/RunRecorder.h"
#include "platform/common/SoundFormat.h"
#include "platform/headless/EventLog.h"
#include "platform/headless/HeadlessClock.h"

namespace headless {

bool soundDeviceAvailable = true;

namespace {

// While playing is set, the position is the clock minus startMs and positionMs is stale; once
// stopped, positionMs alone tells where the next play resumes.
struct Buffer {
    platform::SoundDeviceHandle device = 0;
    int soundId = 0;
    platform::SoundVoice voice = platform::SoundVoice::MAIN;
    uint32_t bytes = 0;
    uint32_t bytesPerSecond = 0;
    bool playing = false;
    bool looping = false;
    bool lost = false;
    uint32_t startMs = 0;    // virtual time at which the play would have begun at the start
    uint32_t positionMs = 0; // where a stop left the buffer
};

std::map<platform::SoundBuffer, Buffer> buffers;
// Both counters are raised before use, so the first handle is 1 and 0 stays free to mean failure.
platform::SoundBuffer lastBuffer = 0;
platform::SoundDeviceHandle lastDevice = 0;
std::set<platform::SoundDeviceHandle> openDevices;

// The pointer stays valid while other buffers are added, since map entries do not move, but not
// after its own entry is erased.
Buffer* find(platform::SoundBuffer buffer) {
    auto it = buffers.find(buffer);
    return it == buffers.end() ? nullptr : &it->second;
}

const char* voiceName(platform::SoundVoice voice) {
    switch (voice) {
    case platform::SoundVoice::FIRST: return "first";
    case platform::SoundVoice::SECOND: return "second";
    default: return "main";
    }
}

void report(int soundId, const char* action, const char* voice) {
    auto event = startEvent("sound");
    emitEvent(event.number("id", soundId).string("action", action).string("voice", voice));
}

// For example 44100 bytes at 22050 per second give 2000 ms. The division rounds down and can yield
// 0, so callers test the length before using it as a divisor.
uint32_t durationMs(const Buffer& b) {
    return static_cast<uint32_t>(static_cast<uint64_t>(b.bytes) * 1000 / b.bytesPerSecond);
}

// A one-shot play ends once its bytes have had their time on the virtual
// clock, and then stands at the start again; compared in 64 bits so long
// sounds and slow rates cannot wrap.
void settle(Buffer& b) {
    if (!b.playing || b.looping) return;
    // The unsigned 32-bit difference stays right when the clock wraps: a start at 4294967290 and a
    // clock of 4 give 10 ms.
    const uint64_t elapsed = static_cast<uint32_t>(headless::clockMs - b.startMs);
    // Multiplying both sides avoids the rounding of durationMs: 44100 bytes at 22050 per second
    // still play at 1999 ms and have ended at 2000.
    if (elapsed * b.bytesPerSecond >= static_cast<uint64_t>(b.bytes) * 1000) {
        b.playing = false;
        b.positionMs = 0;
    }
}

void halt(Buffer& b) {
    // A one-shot that has already run out must go back to position 0 here, or the stop would
    // record a position for a sound that was over.
    settle(b);
    if (b.playing) {
        const uint32_t elapsed = headless::clockMs - b.startMs;
        const uint32_t length = durationMs(b);
        // The remainder is the place within the current pass of a loop: 5300 ms into a 2000 ms
        // sound is position 1300.
        b.positionMs = length ? elapsed % length : 0;
    }
    b.playing = false;
}

} // namespace

void loseSoundBuffers() {
    for (auto& [id, b] : buffers) {
        halt(b);
        b.lost = true;
    }
}

} // namespace headless

namespace platform {

using headless::Buffer;

namespace {

SoundDeviceHandle openLive() {
    if (!headless::soundDeviceAvailable) return 0;
    SoundDeviceHandle device = ++headless::lastDevice;
    headless::openDevices.insert(device);
    return device;
}

SoundBuffer createLive(SoundDeviceHandle device, const uint8_t* format, uint32_t formatSize, uint32_t bytes, int soundId) {
    SoundFormat f;
    if (!headless::openDevices.count(device) || !readSoundFormat(format, formatSize, f)) return 0;
    if (bytes < SOUND_BUFFER_MIN_BYTES || bytes > SOUND_BUFFER_MAX_BYTES) return 0;
    Buffer b;
    b.device = device;
    b.soundId = soundId;
    b.bytes = bytes;
    b.bytesPerSecond = f.bytesPerSecond;
    SoundBuffer buffer = ++headless::lastBuffer;
    headless::buffers[buffer] = b;
    return buffer;
}

SoundBuffer duplicateLive(SoundBuffer buffer, SoundVoice voice) {
    Buffer* original = headless::find(buffer);
    if (!original) return 0;
    Buffer copy = *original;
    copy.voice = voice;
    // The duplicate starts silent and at the beginning, but keeps the original's device, sound id,
    // length and lost state.
    copy.playing = copy.looping = false;
    copy.positionMs = 0;
    SoundBuffer duplicate = ++headless::lastBuffer;
    headless::buffers[duplicate] = copy;
    return duplicate;
}

bool statusLive(SoundBuffer buffer, uint32_t& status) {
    Buffer* b = headless::find(buffer);
    if (!b) return false;
    headless::settle(*b);
    status = 0;
    if (b->playing) status |= SOUND_PLAYING;
    // The looping flag survives a stop, so it counts only together with playing.
    if (b->playing && b->looping) status |= SOUND_LOOPING;
    if (b->lost) status |= SOUND_LOST;
    return true;
}

} // namespace

SoundDeviceHandle openSoundDevice() { return runRecorder().soundHandle(DoorTag::SOUND_DEVICE, openLive()); }

void closeSoundDevice(SoundDeviceHandle device) {
    device = runRecorder().liveSound(device);
    headless::openDevices.erase(device);
    // The device's buffers go with it; their handles find nothing afterwards, and calls on them do
    // nothing or report failure.
    std::erase_if(headless::buffers, [device](const auto& entry) { return entry.second.device == device; });
}

SoundBuffer createSoundBuffer(SoundDeviceHandle device, const uint8_t* format, uint32_t formatSize, uint32_t bytes, int soundId) {
    RunRecorder& recorder = runRecorder();
    return recorder.soundHandle(DoorTag::SOUND_BUFFER, createLive(recorder.liveSound(device), format, formatSize, bytes, soundId));
}

bool fillSoundBuffer(SoundBuffer buffer, const uint8_t* samples, uint32_t) {
    // Nothing is heard, so the samples are not kept.
    bool live = samples && headless::find(runRecorder().liveSound(buffer));
    return runRecorder().value(DoorTag::SOUND_OK, live) != 0;
}

SoundBuffer duplicateSoundBuffer(SoundBuffer buffer, SoundVoice voice) {
    RunRecorder& recorder = runRecorder();
    return recorder.soundHandle(DoorTag::SOUND_BUFFER, duplicateLive(recorder.liveSound(buffer), voice));
}

void releaseSoundBuffer(SoundBuffer buffer) { headless::buffers.erase(runRecorder().liveSound(buffer)); }

bool soundBufferStatus(SoundBuffer buffer, uint32_t& status) {
    return runRecorder().recordedSoundStatus(buffer, statusLive, status);
}

void playSoundBuffer(SoundBuffer buffer, bool looping) {
    Buffer* b = headless::find(runRecorder().liveSound(buffer));
    if (!b) return;
    // Reported before the lost check, so a play asked of a lost buffer still gives an event.
    headless::report(b->soundId, "play", headless::voiceName(b->voice));
    if (b->lost) return; // a lost buffer refuses to play until restored
    headless::settle(*b);
    if (!b->playing) {
        b->playing = true;
        // Dating the start back resumes where the stop left off: at clock 5000 with position 1300
        // the start becomes 3700.
        b->startMs = headless::clockMs - b->positionMs;
    } else if (b->looping && !looping) {
        // A loop told to play once more finishes the pass it is in.
        const uint32_t length = headless::durationMs(*b);
        // Without this, settle would count all earlier passes and end the sound at once. With a
        // length of 2000, a start at 3500 and a clock of 10000, 500 ms of the pass are over, so
        // the start moves to 9500 and 1500 ms remain.
        if (length) b->startMs = headless::clockMs - (headless::clockMs - b->startMs) % length;
    }
    b->looping = looping;
}

void stopSoundBuffer(SoundBuffer buffer) {
    Buffer* b = headless::find(runRecorder().liveSound(buffer));
    if (!b) return;
    headless::report(b->soundId, "stop", headless::voiceName(b->voice));
    headless::halt(*b);
}

bool restoreSoundBuffer(SoundBuffer buffer) {
    Buffer* b = headless::find(runRecorder().liveSound(buffer));
    // Only the lost mark goes: the buffer stays stopped at its kept position until it is played
    // again.
    if (b) b->lost = false;
    return runRecorder().value(DoorTag::SOUND_OK, b != nullptr) != 0;
}

void setSoundBufferVolume(SoundBuffer, int32_t) {}
void setSoundBufferPan(SoundBuffer, int32_t) {}

void playWaveResource(int soundId, const uint8_t*, uint32_t, const uint8_t*, uint32_t, bool) { headless::report(soundId, "play", "player"); }

void stopWavePlayer(int soundId) { headless::report(soundId, "stop", "all"); }

} // namespace platform
