// Sound: static sample buffers with duplicates that share their samples,
// played, looped, stopped and queried like the mixer the game was designed
// for; and the simple one-voice wave player that serves when no sound
// device can be opened.
#pragma once
#include <cstdint>

namespace platform {

// The voice a buffer plays for its effect: the main buffer, or one of the
// two duplicates that share its samples.
enum class SoundVoice : uint8_t { MAIN, FIRST, SECOND };

// Status flags of a buffer.
enum : uint32_t {
    SOUND_PLAYING = 0x1,
    SOUND_LOST = 0x2,
    SOUND_LOOPING = 0x4,
};

using SoundBuffer = int32_t; // 0 is no buffer

// Opens the default sound device for the main window. False: no device,
// the effects fall back to the wave player.
bool openSoundDevice();
// Closes the device; every buffer made from it goes with it.
void closeSoundDevice();

// A static buffer for `bytes` bytes of samples in the given format (the
// body of a WAVE "fmt " chunk, at least 14 bytes). `soundId` names the
// effect (its resource id). 0 on failure.
SoundBuffer createSoundBuffer(const uint8_t* format, uint32_t formatSize, uint32_t bytes, int soundId);
// Copies the samples into the buffer. False on a missing argument or
// when the buffer cannot take them.
bool fillSoundBuffer(SoundBuffer buffer, const uint8_t* samples, uint32_t size);
// A second buffer playing the same samples (no copy). 0 on failure.
SoundBuffer duplicateSoundBuffer(SoundBuffer buffer, SoundVoice voice);

// False when the status cannot be read.
bool soundBufferStatus(SoundBuffer buffer, uint32_t& status);
void playSoundBuffer(SoundBuffer buffer, bool looping);
void stopSoundBuffer(SoundBuffer buffer);
// False when the buffer cannot be restored.
bool restoreSoundBuffer(SoundBuffer buffer);
void setSoundBufferVolume(SoundBuffer buffer, int32_t hundredthsOfDecibel);
void setSoundBufferPan(SoundBuffer buffer, int32_t pan);

// The simple wave player: plays the WAVE resource `soundId`, asynchronously,
// looping if asked; a new sound replaces whatever it plays.
void playWaveResource(int soundId, bool looping);
// Silences the wave player, whatever it plays.
void stopWavePlayer();

} // namespace platform
