/*
 * Passes reads and writes on to the platform's settings key, but only while keyOpen is set. open()
 * therefore has to come before the other calls, and the destructor closes only a key that was
 * opened.
 */
#include "app/SettingsStore.h"

#include "platform/Settings.h"

SettingsStore settingsStore;

SettingsStore::~SettingsStore() {
    if (keyOpen) platform::closeSettingsKey();
}

bool SettingsStore::open() {
    keyOpen = platform::openSettingsKey(SETTINGS_KEY_PATH);
    return keyOpen;
}

uint32_t SettingsStore::read(const std::string& name) {
    uint32_t value = 0;
    if (!keyOpen || !platform::readSettingsValue(name, value)) return 0;
    return value;
}

bool SettingsStore::write(const std::string& name, uint32_t value) {
    return keyOpen && platform::writeSettingsValue(name, value);
}

bool SettingsStore::add(const std::string& name, uint32_t amount) {
    uint32_t value = 0;
    // The platform call needs somewhere to put value, which is not used here.
    return keyOpen && platform::addToSettingsValue(name, amount, value);
}
