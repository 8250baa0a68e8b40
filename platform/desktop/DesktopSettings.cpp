// The settings key as a file in the user's config directory. The game has
// one key, so the key's path names no file of its own.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/Settings.h"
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

bool openSettingsKey(const std::string&) {
    closeSettingsKey();
    std::string path = desktop::settingsFilePath(std::getenv("XDG_CONFIG_HOME"), homeDirectory());
    if (path.empty()) return false;
    file = new SettingsFile(path);
    if (file->open()) return true;
    closeSettingsKey();
    return false;
}

void closeSettingsKey() {
    if (file) file->close();
    delete file;
    file = nullptr;
}

bool readSettingsValue(const std::string& name, uint32_t& value) { return file && file->read(name, value); }

bool writeSettingsValue(const std::string& name, uint32_t value) { return file && file->write(name, value); }

bool addToSettingsValue(const std::string& name, uint32_t amount, uint32_t& value) {
    return file && file->add(name, amount) && file->read(name, value);
}

} // namespace platform
