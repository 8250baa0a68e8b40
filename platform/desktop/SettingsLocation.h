// Where the settings key lives on disk: a file in the user's XDG config
// directory.
#pragma once
#include <string>

namespace desktop {

// "$XDG_CONFIG_HOME/didavav/settings.ini", or "$HOME/.config/..." when the
// variable is unset, empty or relative (the XDG rules ignore a relative
// one). Empty when neither gives an absolute directory.
std::string settingsFilePath(const char* configHome, const char* home);

// "$XDG_DATA_HOME/didavav", or "$HOME/.local/share/didavav", by the same rules.
std::string dataDirectoryPath(const char* dataHome, const char* home);

} // namespace desktop
