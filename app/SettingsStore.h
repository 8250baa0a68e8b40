// The two numbers that outlive a run (the accumulated play time and whether
// the rules were shown once), as 32-bit values of one settings key. Every
// failure is silent: a key that cannot be opened reads 0 and keeps nothing.
#pragma once
#include <cstdint>
#include <string>

constexpr const char* SETTINGS_KEY_PATH = "SOFTWARE\\plomek\\solvind";

class SettingsStore {
public:
    SettingsStore() = default;
    ~SettingsStore();

    // Creates the key if it does not exist.
    bool open();
    // 0 when the key is not open or the value is missing.
    uint32_t read(const std::string& name);
    bool write(const std::string& name, uint32_t value);
    // Adds to the value as stored now, not as read at the start: two copies
    // of the game that run at once both keep their play time.
    bool add(const std::string& name, uint32_t amount);

    bool keyOpen = false;
};

extern SettingsStore settingsStore;
