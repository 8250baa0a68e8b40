#include "platform/headless/HeadlessSettings.h"

#include <map>

#include "platform/Settings.h"
#include "platform/common/SettingsFile.h"
#include "platform/headless/EventLog.h"

namespace headless {

namespace {

bool unavailable = false;
bool keyOpen = false;
std::map<std::string, uint32_t> memory;
// Never freed: the settings key may be closed by destructors that run
// at process exit, after this file's own globals are gone.
platform::SettingsFile* file = nullptr;

void reportWrite(const std::string& name, uint32_t value) {
    auto event = startEvent("settingsWrite");
    emitEvent(event.string("name", name).number("value", value));
}

} // namespace

void useSettingsFile(const std::string& path) {
    keyOpen = false;
    delete file;
    file = path.empty() ? nullptr : new platform::SettingsFile(path);
}

void setSettingsUnavailable(bool value) { unavailable = value; }

void resetSettings() {
    keyOpen = false;
    memory.clear();
    if (file) file->close();
}

} // namespace headless

namespace platform {

bool openSettingsKey(const std::string&) {
    using namespace headless;
    keyOpen = !unavailable && (!file || file->open());
    return keyOpen;
}

void closeSettingsKey() {
    headless::keyOpen = false;
    if (headless::file) headless::file->close();
}

bool readSettingsValue(const std::string& name, uint32_t& value) {
    using namespace headless;
    if (!keyOpen) return false;
    if (file) return file->read(name, value);
    auto found = memory.find(name);
    if (found == memory.end()) return false;
    value = found->second;
    return true;
}

bool writeSettingsValue(const std::string& name, uint32_t value) {
    using namespace headless;
    if (!keyOpen) return false;
    if (file) {
        if (!file->write(name, value)) return false;
    } else {
        memory[name] = value;
    }
    reportWrite(name, value);
    return true;
}

bool addToSettingsValue(const std::string& name, uint32_t amount, uint32_t& value) {
    using namespace headless;
    if (!keyOpen) return false;
    if (file) {
        if (!file->add(name, amount) || !file->read(name, value)) return false;
    } else {
        value = memory[name] += amount;
    }
    // Reported as a write of the sum: alone, that is the value a write would
    // have given.
    reportWrite(name, value);
    return true;
}

} // namespace platform
