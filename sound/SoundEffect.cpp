#include "sound/SoundEffect.h"

#include <cstdlib>

#include "platform/Dialogs.h"
#include "sound/SoundDevice.h"
#include "sound/Wave.h"

SoundEffect::SoundEffect(int id, const SoundDevice& device) {
    deviceAvailable = device.available;
    resourceId = static_cast<uint16_t>(id);
    load(device.device);
}

SoundEffect::~SoundEffect() {
    // The buffers go with the device, which the Game closes after deleting
    // its effects; here they are only forgotten.
    mainBuffer = firstDuplicate = secondDuplicate = 0;
    loaded = false;
}

void SoundEffect::load(platform::SoundDeviceHandle device) {
    soundName = ResourceName(resourceId);
    if (deviceAvailable) {
        mainBuffer = createBufferFromResource(device, resourceId);
        firstDuplicate = platform::duplicateSoundBuffer(mainBuffer, platform::SoundVoice::FIRST);
        secondDuplicate = platform::duplicateSoundBuffer(mainBuffer, platform::SoundVoice::SECOND);
        if (!firstDuplicate || !secondDuplicate) {
            // A device that plays but cannot hold our sounds is not worth
            // running on; the player would not know why it was silent.
            platform::messageBox("Error Duplicating SoundBuffer", "DirectSound");
            std::exit(0);
        }
    }
    loaded = true;
}

void SoundEffect::play() {
    if (!loaded) return;
    if (deviceAvailable) {
        playBuffered();
    } else {
        // The player takes the resource as the game reads it; a sound that
        // cannot be read still counts as a play that stays silent.
        WaveImage wave;
        if (!loadWaveResource(soundName.id, wave)) wave = WaveImage();
        platform::playWaveResource(soundName.id, wave.format, wave.formatSize, wave.data, wave.dataSize, looping);
    }
}

void SoundEffect::playBuffered() {
    if (!deviceAvailable) return;
    uint32_t mainStatus = 0;
    uint32_t firstStatus = 0;
    uint32_t secondStatus = 0;
    platform::soundBufferStatus(mainBuffer, mainStatus);
    platform::soundBufferStatus(firstDuplicate, firstStatus);
    platform::soundBufferStatus(secondDuplicate, secondStatus);
    if ((mainStatus | firstStatus | secondStatus) & platform::SOUND_LOST) restoreBuffers();
    // A loop that already runs is left alone; so is the alternation.
    if (mainStatus & platform::SOUND_PLAYING) return;
    platform::setSoundBufferPan(mainBuffer, pan);
    platform::setSoundBufferVolume(mainBuffer, volume);
    if (looping) {
        platform::playSoundBuffer(mainBuffer, true);
    } else {
        platform::playSoundBuffer(nextDuplicate == 0 ? firstDuplicate : secondDuplicate, false);
    }
    nextDuplicate = nextDuplicate == 0 ? 1 : 0;
}

void SoundEffect::restoreBuffers() {
    // The samples are not written again: a restored buffer plays whatever
    // the device kept of them.
    if (!platform::restoreSoundBuffer(mainBuffer)) return;
    if (!platform::restoreSoundBuffer(firstDuplicate)) return;
    platform::restoreSoundBuffer(secondDuplicate);
}

void SoundEffect::stop() {
    if (!loaded) return;
    if (deviceAvailable) {
        platform::stopSoundBuffer(mainBuffer);
        platform::stopSoundBuffer(firstDuplicate);
        platform::stopSoundBuffer(secondDuplicate);
    } else {
        platform::stopWavePlayer(soundName.id);
    }
}

bool SoundEffect::isPlaying() {
    if (!deviceAvailable) return false;
    uint32_t status = 0;
    for (platform::SoundBuffer buffer : {mainBuffer, firstDuplicate, secondDuplicate}) {
        if (!platform::soundBufferStatus(buffer, status) || !(status & platform::SOUND_PLAYING)) return false;
    }
    return true;
}
