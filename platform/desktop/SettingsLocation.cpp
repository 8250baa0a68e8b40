#include "platform/desktop/SettingsLocation.h"

namespace desktop {

namespace {

bool isAbsolute(const char* directory) { return directory && directory[0] == '/'; }

} // namespace

std::string settingsFilePath(const char* configHome, const char* home) {
    if (isAbsolute(configHome)) return std::string(configHome) + "/didavav/settings.ini";
    if (isAbsolute(home)) return std::string(home) + "/.config/didavav/settings.ini";
    return std::string();
}

} // namespace desktop
