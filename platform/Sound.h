// Sound: static sample buffers with duplicates that share their samples,
// played, looped, stopped and queried like the mixer the game was designed
// for; and the simple one-voice wave player that serves when no sound
// device can be opened.
#pragma once
#include <cstdint>

namespace platform {

// The voice a buffer plays for its effect: the main buffer, or one of the
// two duplicates that share its samples.
enum class SoundVoice : uint8_t { MAIN,
    FIRST,
    SECOND };

// Status flags of a buffer.
enum : uint32_t {
    SOUND_PLAYING = 0x1,
    SOUND_LOST = 0x2,
    SOUND_LOOPING = 0x4,
};

using SoundDeviceHandle = int32_t; // 0 is no device
using SoundBuffer = int32_t;       // 0 is no buffer

// Opens the default sound device for the main window. Every Game opens its
// own; the backend may keep the hardware open underneath, so opening again
// for the next Game is cheap. 0: no device, the effects fall back to the
// wave player.
SoundDeviceHandle openSoundDevice();
// Closes the device; every buffer made from it goes with it, buffers of
// other open devices play on.
void closeSoundDevice(SoundDeviceHandle device);

// A static buffer of `device` for `bytes` bytes of samples in the given
// format (the body of a WAVE "fmt " chunk: PCM, 1 or 2 channels of 8 or
// 16 bits). `soundId`
// names the effect (its resource id). 0 on failure: no device, a format the
// device cannot play, or fewer than SOUND_BUFFER_MIN_BYTES.
SoundBuffer createSoundBuffer(SoundDeviceHandle device, const uint8_t* format, uint32_t formatSize, uint32_t bytes, int soundId);
// Copies the samples into the buffer, from its start; samples beyond the
// buffer's size are left out, a shorter copy leaves the rest silent.
// False on a missing argument or when the buffer cannot take them.
bool fillSoundBuffer(SoundBuffer buffer, const uint8_t* samples, uint32_t size);
// A second buffer playing the same samples (no copy) as `voice` of the
// same effect. 0 on failure (no buffer).
SoundBuffer duplicateSoundBuffer(SoundBuffer buffer, SoundVoice voice);
// Gives one buffer back before its device closes.
void releaseSoundBuffer(SoundBuffer buffer);

// False when the status cannot be read.
bool soundBufferStatus(SoundBuffer buffer, uint32_t& status);
// Plays the buffer from where it stands: its start, or where a stop left
// it. A buffer that already plays plays on (only its looping changes); a
// one-shot play that reaches the end stops and stands at the start again.
void playSoundBuffer(SoundBuffer buffer, bool looping);
// Stops the buffer where it is, without rewinding it.
void stopSoundBuffer(SoundBuffer buffer);
// After SOUND_LOST: makes the buffer usable again; its samples are
// whatever the device left in it. False when the buffer cannot be restored.
bool restoreSoundBuffer(SoundBuffer buffer);
// 0 is full volume, -10000 silence (hundredths of a decibel).
void setSoundBufferVolume(SoundBuffer buffer, int32_t hundredthsOfDecibel);
// -10000 full left, 0 centre, 10000 full right (hundredths of a decibel
// taken off the other side).
void setSoundBufferPan(SoundBuffer buffer, int32_t pan);

// The simple wave player: plays the WAVE resource `soundId`, asynchronously,
// looping if asked; a new sound replaces whatever it plays. The game hands
// over the resource's format and samples as it read them (static resource
// memory, valid for the life of the process), so the platform never reads
// the game's resources itself; null samples play nothing.
void playWaveResource(int soundId, const uint8_t* format, uint32_t formatSize, const uint8_t* samples,
    uint32_t sampleBytes, bool looping);
// Silences the wave player, whatever it plays. `soundId` is the effect that
// asks, for the record only.
void stopWavePlayer(int soundId);

// The sizes of sample data a static buffer takes.
constexpr uint32_t SOUND_BUFFER_MIN_BYTES = 4;
constexpr uint32_t SOUND_BUFFER_MAX_BYTES = 0x0FFFFFFF;

} // namespace platform
