/*
 * Keeps named 32-bit settings behind a key that must be open, in a map or in a settings file. The
 * public functions work out a live answer through readLive, writeLive and addLive, hand it to the
 * run recorder under a door tag, and act on what the recorder returns. The live helpers refuse
 * while the key is closed, so openSettingsKey has to succeed before the store can be reached.
 */
#include "platform/headless/HeadlessSettings.h"

#include <map>

#include "platform/Settings.h"
#include "platform/common/RunRecorder.h"
#include "platform/common/SettingsFile.h"
#include "platform/headless/EventLog.h"

namespace headless {

namespace {

bool unavailable = false;
bool keyOpen = false;
std::map<std::string, uint32_t> memory;
// Never freed: the settings key may be closed by destructors that run
// at process exit, after this file's own globals are gone.
platform::SettingsFile* file = nullptr;

void reportWrite(const std::string& name, uint32_t value) {
    auto event = startEvent("settingsWrite");
    emitEvent(event.string("name", name).number("value", value));
}

} // namespace

void useSettingsFile(const std::string& path) {
    // An open key belongs to the store it was opened on, so a change of store closes it and the
    // next access needs a new openSettingsKey.
    keyOpen = false;
    delete file;
    file = path.empty() ? nullptr : new platform::SettingsFile(path);
}

void setSettingsUnavailable(bool value) { unavailable = value; }

void resetSettings() {
    keyOpen = false;
    memory.clear();
    if (file) file->close();
}

} // namespace headless

namespace platform {

bool openSettingsKey(const std::string&) {
    using namespace headless;
    // A replay reads the record's settings and never the file.
    keyOpen = runRecorder().value(DoorTag::SETTINGS_OPEN, !runRecorder().replaying() && !unavailable && (!file || file->open())) != 0;
    return keyOpen;
}

void closeSettingsKey() {
    headless::keyOpen = false;
    if (headless::file) headless::file->close();
}

namespace {

bool readLive(const std::string& name, uint32_t& value) {
    using namespace headless;
    // In a replay keyOpen can be true from the record although the file was never opened, so the
    // store must not be asked.
    if (!keyOpen || runRecorder().replaying()) return false;
    if (file) return file->read(name, value);
    auto found = memory.find(name);
    if (found == memory.end()) return false;
    value = found->second;
    return true;
}

bool writeLive(const std::string& name, uint32_t value) {
    using namespace headless;
    if (!keyOpen) return false;
    if (file) return file->write(name, value);
    memory[name] = value;
    return true;
}

bool addLive(const std::string& name, uint32_t amount, uint32_t& value) {
    using namespace headless;
    if (!keyOpen) return false;
    if (file) return file->add(name, amount) && file->read(name, value);
    // A name not yet present starts from 0, and the sum wraps at 32 bits: 4294967295 plus 2 gives
    // 1.
    value = memory[name] += amount;
    return true;
}

} // namespace

bool readSettingsValue(const std::string& name, uint32_t& value) {
    uint32_t live = 0;
    // Elements of a braced list are evaluated left to right, so readLive has already filled live
    // when the second one copies it.
    int64_t fields[2] = {readLive(name, live), live};
    runRecorder().values(DoorTag::SETTINGS_READ, fields, 2);
    if (!fields[0]) return false;
    value = static_cast<uint32_t>(fields[1]);
    return true;
}

bool writeSettingsValue(const std::string& name, uint32_t value) {
    using namespace headless;
    bool written = runRecorder().value(DoorTag::SETTINGS_WRITE, !runRecorder().replaying() && writeLive(name, value)) != 0;
    // A refused write leaves no event.
    if (!written) return false;
    reportWrite(name, value);
    return true;
}

bool addToSettingsValue(const std::string& name, uint32_t amount, uint32_t& value) {
    RunRecorder& recorder = runRecorder();
    uint32_t live = 0;
    int64_t fields[2] = {!recorder.replaying() && addLive(name, amount, live), live};
    recorder.values(DoorTag::SETTINGS_ADD, fields, 2);
    if (!fields[0]) return false;
    value = static_cast<uint32_t>(fields[1]);
    // Reported as a write of the sum: alone, that is the value a write would
    // have given.
    headless::reportWrite(name, value);
    return true;
}

} // namespace platform
