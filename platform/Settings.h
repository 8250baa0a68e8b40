// The settings store: one key that holds named 32-bit (DWORD) values.
// The game keeps two values in it; every failure is silent.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

// Creates or opens the key (e.g. "SOFTWARE\\plomek\\solvind"). False when
// it cannot be opened for reading and writing.
bool openSettingsKey(const std::string& path);
void closeSettingsKey();

// True and the value when the key is open and the value exists as exactly
// four bytes.
bool readSettingsValue(const std::string& name, uint32_t& value);
bool writeSettingsValue(const std::string& name, uint32_t value);
// Adds `amount` to the value as it is stored now (a missing one is 0; the
// sum wraps at 32 bits), so that what another copy of the game added to it
// meanwhile is kept. The value written is reported in `value`.
bool addToSettingsValue(const std::string& name, uint32_t amount, uint32_t& value);

} // namespace platform
