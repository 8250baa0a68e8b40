// The sound device of one Game. Every buffer of the Game's effects is made
// from it and goes when it goes, so the Game deletes its effects first.
#pragma once

#include "platform/Sound.h"

class SoundDevice {
public:
    // Opens the default device; without one, `available` stays false and
    // nothing is said.
    SoundDevice();
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    bool available = false;
    platform::SoundDeviceHandle device = 0;
};
