/*
 * Joins paths for the settings file and the data directory from environment values the caller
 * passes in; nothing here reads the environment or touches the disk.
 */
#include "platform/desktop/SettingsLocation.h"

namespace desktop {

namespace {

// Null and the empty string both fail this test, the latter because its first character is the
// terminator.
bool isAbsolute(const char* directory) { return directory && directory[0] == '/'; }

// `tail` under an XDG base directory, or under its default below home.
std::string underBaseDirectory(const char* base, const char* home, const char* defaultBelowHome, const char* tail) {
    if (isAbsolute(base)) return std::string(base) + tail;
    if (isAbsolute(home)) return std::string(home) + defaultBelowHome + tail;
    return std::string();
}

} // namespace

std::string settingsFilePath(const char* configHome, const char* home) {
    return underBaseDirectory(configHome, home, "/.config", "/didavav/settings.ini");
}

std::string dataDirectoryPath(const char* dataHome, const char* home) {
    return underBaseDirectory(dataHome, home, "/.local/share", "/didavav");
}

} // namespace desktop
