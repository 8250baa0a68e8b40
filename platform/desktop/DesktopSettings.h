// The one settings file of the desktop program, shared by the game's key
// and the window's own choices, and the directory for the player's data.
#pragma once
#include <string>

#include "platform/common/SettingsFile.h"

namespace desktop {

// The settings file, read if it was not yet; null when it cannot be opened.
platform::SettingsFile* sharedSettingsFile();

// "$XDG_DATA_HOME/didavav" (or "$HOME/.local/share/didavav"); empty when
// there is no such place.
std::string dataDirectory();

} // namespace desktop
