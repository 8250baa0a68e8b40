// The settings key as a file in the user's config directory. The game has
// one key, so the key's path names no file of its own.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "platform/Settings.h"
#include "platform/common/SettingsFile.h"
#include "platform/desktop/SettingsLocation.h"

namespace {

std::unique_ptr<platform::SettingsFile> file;

const char* homeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && home[0]) return home;
    const passwd* entry = getpwuid(getuid());
    return entry ? entry->pw_dir : nullptr;
}

} // namespace

namespace platform {

bool openSettingsKey(const std::string&) {
    file.reset();
    std::string path = desktop::settingsFilePath(std::getenv("XDG_CONFIG_HOME"), homeDirectory());
    if (path.empty()) return false;
    auto opened = std::make_unique<SettingsFile>(path);
    if (!opened->open()) return false;
    file = std::move(opened);
    return true;
}

void closeSettingsKey() {
    if (file) file->close();
    file.reset();
}

bool readSettingsValue(const std::string& name, uint32_t& value) { return file && file->read(name, value); }

bool writeSettingsValue(const std::string& name, uint32_t value) { return file && file->write(name, value); }

} // namespace platform
