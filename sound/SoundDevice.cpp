/*
 * Ties an open platform sound device to an object's lifetime.
 */
#include "sound/SoundDevice.h"

SoundDevice::SoundDevice() {
    device = platform::openSoundDevice();
    available = device != 0;
}

SoundDevice::~SoundDevice() {
    if (device) platform::closeSoundDevice(device);
}
