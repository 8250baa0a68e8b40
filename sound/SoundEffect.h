// One sound of the game, from its WAVE resource. With a sound device it has
// three buffers sharing one copy of the samples: one-shot plays alternate
// between the two duplicates, so a sound can be heard twice at once, and a
// looping sound plays only on the main buffer. Without a device every play
// goes to the simple wave player.
#pragma once
#include <cstdint>

#include "engine/ListItem.h"
#include "gfx/ResourceName.h"
#include "platform/Sound.h"

class SoundDevice;

class SoundEffect : public ListItem {
public:
    // Loads the sound. With a device, a sound that cannot be loaded shows a
    // message and ends the process.
    SoundEffect(int resourceId, const SoundDevice& device);
    ~SoundEffect() override;
    SoundEffect(const SoundEffect&) = delete;
    SoundEffect& operator=(const SoundEffect&) = delete;

    void play();
    // The device half of play: nothing without a device.
    void playBuffered();
    void stop();
    // True only when all three buffers report playing; always false without
    // a device.
    bool isPlaying();

    int32_t volume = 0; // hundredths of a decibel below full volume
    int32_t pan = 0;    // centre
    bool looping = false;
    int32_t nextDuplicate = 0; // 0: the first duplicate plays next, 1: the second
    platform::SoundBuffer mainBuffer = 0;
    platform::SoundBuffer firstDuplicate = 0;
    platform::SoundBuffer secondDuplicate = 0;
    uint16_t resourceId = 0;
    bool deviceAvailable = false;
    bool loaded = false;
    ResourceName soundName = 0; // what the wave player is asked to play

private:
    void load(platform::SoundDeviceHandle device);
    void restoreBuffers();
};
