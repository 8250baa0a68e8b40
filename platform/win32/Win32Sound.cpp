// Sound through DirectSound: static buffers and their duplicates, which
// share the samples, as the game was designed for; and the system's simple
// wave player (PlaySound) when no DirectSound device can be opened. One
// DirectSound object serves every Game; a device handle is the group of
// buffers one Game made.
#include <windows.h>

#include <dsound.h>
#include <mmsystem.h>

#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "platform/Sound.h"
#include "platform/common/SoundFormat.h"
#include "platform/win32/Win32Window.h"

namespace {

// Hands out integer handles for DirectSound objects, so callers never hold a COM pointer. A device
// handle must be opened before buffers are created under it; each buffer is then filled, perhaps
// duplicated, and played by its own id, which leads through one shared table to the real object.
// Closing a device releases what was made under it. The wave player path uses neither handles nor
// devices: it builds a complete wave image in memory and passes that to the system. The mute flag
// governs both paths.
IDirectSound* directSound = nullptr;
// Set before the first attempt, so a failure is final: later calls return null without trying
// again.
bool directSoundTried = false;
bool muted = false;

struct BufferEntry {
    // The entry owns one COM reference, given up by releaseSoundBuffer or closeSoundDevice.
    IDirectSoundBuffer* buffer = nullptr;
    platform::SoundDeviceHandle device = 0;
    // Kept from the format because fillSoundBuffer needs it to choose the right silence byte.
    bool eightBit = false;
};

std::set<platform::SoundDeviceHandle> devices;
std::map<platform::SoundBuffer, BufferEntry> buffers;
// Both counters start at 1, because 0 is what the functions below return for failure.
platform::SoundDeviceHandle nextDevice = 1;
platform::SoundBuffer nextBuffer = 1;
// The wave player plays from memory that must outlive the sound: one RIFF
// image per effect, made once.
std::map<int, std::vector<uint8_t>> waveImages;

// The main window must exist before the first call, since the cooperative level is tied to it and
// a call without a window uses up the single attempt.
IDirectSound* theDirectSound() {
    if (directSound || directSoundTried) return directSound;
    directSoundTried = true;
    HWND window = platform::win32::mainWindow();
    IDirectSound* made = nullptr;
    if (!window || FAILED(DirectSoundCreate(nullptr, &made, nullptr)) || !made) return nullptr;
    if (FAILED(made->SetCooperativeLevel(window, DSSCL_PRIORITY))) {
        made->Release();
        return nullptr;
    }
    directSound = made;
    return directSound;
}

IDirectSoundBuffer* find(platform::SoundBuffer buffer) {
    auto found = buffers.find(buffer);
    return found == buffers.end() ? nullptr : found->second.buffer;
}

platform::SoundBuffer keep(IDirectSoundBuffer* buffer, platform::SoundDeviceHandle device, bool eightBit) {
    platform::SoundBuffer id = nextBuffer++;
    buffers[id] = BufferEntry{buffer, device, eightBit};
    return id;
}

// Low byte first, as RIFF requires: 0x1234 is stored as 34 12.
void put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

void putTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

} // namespace

namespace platform::win32 {

bool soundMuted() { return muted; }

// Muting stops what is playing on both paths. Unmuting restarts nothing, and sounds requested in
// the meantime were dropped, not queued.
void setSoundMuted(bool value) {
    muted = value;
    if (!muted) return;
    for (auto& [id, entry] : buffers) entry.buffer->Stop();
    PlaySoundW(nullptr, nullptr, 0);
}

} // namespace platform::win32

namespace platform {

SoundDeviceHandle openSoundDevice() {
    if (!theDirectSound()) return 0;
    SoundDeviceHandle device = nextDevice++;
    devices.insert(device);
    return device;
}

// An unknown or already closed handle does nothing. The shared DirectSound object stays open for
// other devices.
void closeSoundDevice(SoundDeviceHandle device) {
    if (!devices.erase(device)) return;
    for (auto it = buffers.begin(); it != buffers.end();) {
        if (it->second.device == device) {
            it->second.buffer->Stop();
            it->second.buffer->Release();
            // erase returns the following entry, so the loop must not advance the iterator in this
            // branch.
            it = buffers.erase(it);
        } else {
            ++it;
        }
    }
}

SoundBuffer createSoundBuffer(SoundDeviceHandle device, const uint8_t* format, uint32_t formatSize, uint32_t bytes, int) {
    SoundFormat f;
    if (!devices.count(device) || !directSound || !readSoundFormat(format, formatSize, f)) return 0;
    if (bytes < SOUND_BUFFER_MIN_BYTES || bytes > SOUND_BUFFER_MAX_BYTES) return 0;
    WAVEFORMATEX wave{};
    wave.wFormatTag = WAVE_FORMAT_PCM;
    wave.nChannels = f.channels;
    wave.nSamplesPerSec = f.samplesPerSecond;
    wave.nAvgBytesPerSec = f.bytesPerSecond;
    wave.nBlockAlign = f.blockAlign;
    wave.wBitsPerSample = f.bitsPerSample;
    DSBUFFERDESC description{};
    description.dwSize = sizeof description;
    // SetVolume and SetPan work only on buffers created with the matching control flags.
    description.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_GETCURRENTPOSITION2;
    description.dwBufferBytes = bytes;
    description.lpwfxFormat = &wave;
    IDirectSoundBuffer* buffer = nullptr;
    if (FAILED(directSound->CreateSoundBuffer(&description, &buffer, nullptr)) || !buffer) return 0;
    return keep(buffer, device, f.bitsPerSample == 8);
}

bool fillSoundBuffer(SoundBuffer id, const uint8_t* samples, uint32_t size) {
    auto found = buffers.find(id);
    if (found == buffers.end() || !samples) return false;
    IDirectSoundBuffer* buffer = found->second.buffer;
    void* first = nullptr;
    void* second = nullptr;
    DWORD firstBytes = 0, secondBytes = 0;
    if (FAILED(buffer->Lock(0, 0, &first, &firstBytes, &second, &secondBytes, DSBLOCK_ENTIREBUFFER))) return false;
    // What the samples do not cover is silence: the middle value for 8-bit
    // samples, zero for 16-bit ones.
    uint8_t silence = found->second.eightBit ? 0x80 : 0x00;
    // Copies what is left of the samples from offset `from` and pads the rest of the region. With
    // 1000 bytes for a region of 1500, 1000 are copied and 500 become silence. The size test keeps
    // the unsigned subtraction from wrapping.
    auto copy = [&](void* to, DWORD room, uint32_t from) {
        uint32_t take = size > from ? size - from : 0;
        if (take > room) take = room;
        if (take) std::memcpy(to, samples + from, take);
        if (room > take) std::memset(static_cast<uint8_t*>(to) + take, silence, room - take);
        return take;
    };
    uint32_t done = copy(first, firstBytes, 0);
    // The second region continues where the first stopped; if the samples already ran out there,
    // it becomes all silence.
    if (second) copy(second, secondBytes, done);
    buffer->Unlock(first, firstBytes, second, secondBytes);
    return true;
}

// Filling either buffer changes the samples of both, while each has its own position, volume and
// pan. The copy belongs to the source's device and closes with it.
SoundBuffer duplicateSoundBuffer(SoundBuffer id, SoundVoice) {
    auto found = buffers.find(id);
    if (found == buffers.end() || !directSound) return 0;
    IDirectSoundBuffer* duplicate = nullptr;
    if (FAILED(directSound->DuplicateSoundBuffer(found->second.buffer, &duplicate)) || !duplicate) return 0;
    return keep(duplicate, found->second.device, found->second.eightBit);
}

void releaseSoundBuffer(SoundBuffer id) {
    auto found = buffers.find(id);
    if (found == buffers.end()) return;
    found->second.buffer->Release();
    buffers.erase(found);
}

// Translates the native flags into the platform's own; on failure the caller's status is left
// untouched.
bool soundBufferStatus(SoundBuffer id, uint32_t& status) {
    IDirectSoundBuffer* buffer = find(id);
    DWORD native = 0;
    if (!buffer || FAILED(buffer->GetStatus(&native))) return false;
    status = 0;
    if (native & DSBSTATUS_PLAYING) status |= SOUND_PLAYING;
    if (native & DSBSTATUS_BUFFERLOST) status |= SOUND_LOST;
    if (native & DSBSTATUS_LOOPING) status |= SOUND_LOOPING;
    return true;
}

void playSoundBuffer(SoundBuffer id, bool looping) {
    IDirectSoundBuffer* buffer = find(id);
    if (buffer && !muted) buffer->Play(0, 0, looping ? DSBPLAY_LOOPING : 0);
}

void stopSoundBuffer(SoundBuffer id) {
    if (IDirectSoundBuffer* buffer = find(id)) buffer->Stop();
}

// Restoring brings back the memory of a lost buffer but not its samples, so it must be filled
// again.
bool restoreSoundBuffer(SoundBuffer id) {
    IDirectSoundBuffer* buffer = find(id);
    return buffer && SUCCEEDED(buffer->Restore());
}

// Zero is full volume and negative values attenuate: -600 is 6 dB quieter.
void setSoundBufferVolume(SoundBuffer id, int32_t hundredthsOfDecibel) {
    if (IDirectSoundBuffer* buffer = find(id)) buffer->SetVolume(hundredthsOfDecibel);
}

void setSoundBufferPan(SoundBuffer id, int32_t pan) {
    if (IDirectSoundBuffer* buffer = find(id)) buffer->SetPan(pan);
}

void playWaveResource(int soundId, const uint8_t* format, uint32_t formatSize, const uint8_t* samples, uint32_t sampleBytes,
    bool looping) {
    if (!samples || !format || muted) return;
    // The image is keyed by soundId alone, so later calls with the same id replay the first
    // samples whatever they pass. Map entries do not move, which keeps the memory valid during
    // asynchronous play.
    std::vector<uint8_t>& image = waveImages[soundId];
    if (image.empty()) {
        // RIFF chunks are padded to even length, but their size fields state the unpadded length.
        // A format of 18 bytes and 1001 sample bytes give 18 and 1002, so the RIFF size is 4 + 8 +
        // 18 + 8 + 1002 = 1040.
        uint32_t formatBytes = formatSize + (formatSize & 1);
        uint32_t dataBytes = sampleBytes + (sampleBytes & 1);
        putTag(image, "RIFF");
        put32(image, 4 + 8 + formatBytes + 8 + dataBytes);
        putTag(image, "WAVE");
        putTag(image, "fmt ");
        put32(image, formatSize);
        image.insert(image.end(), format, format + formatSize);
        if (formatSize & 1) image.push_back(0);
        putTag(image, "data");
        put32(image, sampleBytes);
        image.insert(image.end(), samples, samples + sampleBytes);
        if (sampleBytes & 1) image.push_back(0);
    }
    DWORD flags = SND_MEMORY | SND_ASYNC | SND_NODEFAULT | (looping ? SND_LOOP : 0);
    PlaySoundW(reinterpret_cast<LPCWSTR>(image.data()), nullptr, flags);
}

// The id is ignored because PlaySound plays one sound at a time, and a null name stops it.
void stopWavePlayer(int) { PlaySoundW(nullptr, nullptr, 0); }

} // namespace platform
