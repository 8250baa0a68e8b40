// The headless settings store: in memory (empty at start) unless a file is
// given, and optionally a key that cannot be opened at all. Every value
// written is reported as an event.
#pragma once
#include <string>

namespace headless {

// The store is this file from now on; an empty path: memory.
void useSettingsFile(const std::string& path);
void setSettingsUnavailable(bool unavailable);
// Closes the key and empties the memory store.
void resetSettings();

} // namespace headless
