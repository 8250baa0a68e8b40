// The settings key as a file in the user's config directory. The game has
// one key, so the key's path names no file of its own. The window keeps its
// own choices in the same file, under names of their own, through the same
// file object, so neither writer ever drops what the other wrote.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/Settings.h"
#include "platform/common/RunRecorder.h"
#include "platform/desktop/DesktopSettings.h"
#include "platform/desktop/SettingsLocation.h"

namespace {

// A plain pointer on purpose: the game's own settings object closes the key
// from its destructor at process exit, after a smart pointer here could
// already have been destroyed.
platform::SettingsFile* file = nullptr;
bool keyOpen = false;

const char* homeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && home[0]) return home;
    const passwd* entry = getpwuid(getuid());
    return entry ? entry->pw_dir : nullptr;
}

// (Re)reads the file where the environment says it is now.
platform::SettingsFile* openFile() {
    std::string path = desktop::settingsFilePath(std::getenv("XDG_CONFIG_HOME"), homeDirectory());
    if (path.empty()) return nullptr;
    if (!file || file->path() != path) {
        delete file;
        file = new platform::SettingsFile(path);
    }
    return file->open() ? file : nullptr;
}

} // namespace

namespace desktop {

platform::SettingsFile* sharedSettingsFile() {
    if (file && file->isOpen()) return file;
    return openFile();
}

std::string dataDirectory() {
    return desktop::dataDirectoryPath(std::getenv("XDG_DATA_HOME"), homeDirectory());
}

} // namespace desktop

namespace platform {

// A replay reads the record's settings and never touches the file.
bool openSettingsKey(const std::string&) {
    RunRecorder& recorder = runRecorder();
    keyOpen = recorder.value(DoorTag::SETTINGS_OPEN, !recorder.replaying() && openFile() != nullptr) != 0;
    return keyOpen;
}

void closeSettingsKey() { keyOpen = false; }

bool readSettingsValue(const std::string& name, uint32_t& value) {
    RunRecorder& recorder = runRecorder();
    uint32_t live = 0;
    int64_t fields[2] = {!recorder.replaying() && keyOpen && file->read(name, live), live};
    recorder.values(DoorTag::SETTINGS_READ, fields, 2);
    if (!fields[0]) return false;
    value = static_cast<uint32_t>(fields[1]);
    return true;
}

bool writeSettingsValue(const std::string& name, uint32_t value) {
    RunRecorder& recorder = runRecorder();
    return recorder.value(DoorTag::SETTINGS_WRITE, !recorder.replaying() && keyOpen && file->write(name, value)) != 0;
}

bool addToSettingsValue(const std::string& name, uint32_t amount, uint32_t& value) {
    RunRecorder& recorder = runRecorder();
    uint32_t live = 0;
    int64_t fields[2] = {!recorder.replaying() && keyOpen && file->add(name, amount) && file->read(name, live), live};
    recorder.values(DoorTag::SETTINGS_ADD, fields, 2);
    if (!fields[0]) return false;
    value = static_cast<uint32_t>(fields[1]);
    return true;
}

} // namespace platform
