// The settings key as a file in the user's config directory. The game has
// one key, so the key's path names no file of its own.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/Settings.h"
#include "platform/common/RunRecorder.h"
#include "platform/common/SettingsFile.h"
#include "platform/desktop/SettingsLocation.h"

namespace {

// A plain pointer on purpose: the game's own settings object closes the key
// from its destructor at process exit, after a smart pointer here could
// already have been destroyed.
platform::SettingsFile* file = nullptr;

const char* homeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && home[0]) return home;
    const passwd* entry = getpwuid(getuid());
    return entry ? entry->pw_dir : nullptr;
}

} // namespace

namespace platform {

namespace {

bool openLive() {
    closeSettingsKey();
    std::string path = desktop::settingsFilePath(std::getenv("XDG_CONFIG_HOME"), homeDirectory());
    if (path.empty()) return false;
    file = new SettingsFile(path);
    if (file->open()) return true;
    closeSettingsKey();
    return false;
}

} // namespace

// A replay reads the record's settings and never touches the file.
bool openSettingsKey(const std::string&) {
    RunRecorder& recorder = runRecorder();
    return recorder.value(DoorTag::SETTINGS_OPEN, !recorder.replaying() && openLive()) != 0;
}

void closeSettingsKey() {
    if (file) file->close();
    delete file;
    file = nullptr;
}

bool readSettingsValue(const std::string& name, uint32_t& value) {
    RunRecorder& recorder = runRecorder();
    uint32_t live = 0;
    int64_t fields[2] = {!recorder.replaying() && file && file->read(name, live), live};
    recorder.values(DoorTag::SETTINGS_READ, fields, 2);
    if (!fields[0]) return false;
    value = static_cast<uint32_t>(fields[1]);
    return true;
}

bool writeSettingsValue(const std::string& name, uint32_t value) {
    RunRecorder& recorder = runRecorder();
    return recorder.value(DoorTag::SETTINGS_WRITE, !recorder.replaying() && file && file->write(name, value)) != 0;
}

bool addToSettingsValue(const std::string& name, uint32_t amount, uint32_t& value) {
    RunRecorder& recorder = runRecorder();
    uint32_t live = 0;
    int64_t fields[2] = {!recorder.replaying() && file && file->add(name, amount) && file->read(name, live), live};
    recorder.values(DoorTag::SETTINGS_ADD, fields, 2);
    if (!fields[0]) return false;
    value = static_cast<uint32_t>(fields[1]);
    return true;
}

} // namespace platform
