// The settings key in the page's local storage, as the text of a settings
// file under one storage key. Each value stands alone: a damaged line reads
// as a missing value and the others keep theirs. A browser that forbids
// storage leaves the key unopened, so the rules show at every start.
#include <emscripten.h>

#include <cstdlib>
#include <map>

#include "platform/Settings.h"
#include "platform/common/RunRecorder.h"
#include "platform/common/SettingsFile.h"

namespace {

// clang-format off
EM_JS(char*, web_read_stored, (const char* key), {
    var text = didavavWeb.readStored(UTF8ToString(key));
    if (text === null) return 0;
    var size = lengthBytesUTF8(text) + 1;
    var memory = _malloc(size);
    stringToUTF8(text, memory, size);
    return memory;
});

EM_JS(int, web_write_stored, (const char* key, const char* text), {
    return didavavWeb.writeStored(UTF8ToString(key), UTF8ToString(text));
});

EM_JS(int, web_storage_usable, (), {
    return didavavWeb.storageUsable();
});
// clang-format on

bool opened = false;
std::string storageKey;

bool load(std::map<std::string, uint32_t>& values) {
    values.clear();
    char* text = web_read_stored(storageKey.c_str());
    if (!text) return false;
    platform::parseSettingsText(text, values);
    std::free(text);
    return true;
}

} // namespace

namespace {

bool readLive(const std::string& name, uint32_t& value) {
    std::map<std::string, uint32_t> values;
    if (!opened || !load(values)) return false;
    auto found = values.find(name);
    if (found == values.end()) return false;
    value = found->second;
    return true;
}

bool writeLive(const std::string& name, uint32_t value) {
    std::map<std::string, uint32_t> values;
    if (!opened || !load(values)) return false;
    values[name] = value;
    return web_write_stored(storageKey.c_str(), platform::formatSettingsText(values).c_str()) != 0;
}

// Storage is read and written in one go on the page's one thread, so
// another tab's value is never lost between the two.
bool addLive(const std::string& name, uint32_t amount, uint32_t& value) {
    std::map<std::string, uint32_t> values;
    if (!opened || !load(values)) return false;
    value = values[name] += amount;
    return web_write_stored(storageKey.c_str(), platform::formatSettingsText(values).c_str()) != 0;
}

} // namespace

namespace platform {

// Every answer goes through the run's record; a replay never touches the
// page's storage.
bool openSettingsKey(const std::string& path) {
    closeSettingsKey();
    RunRecorder& recorder = runRecorder();
    bool live = !recorder.replaying() && web_storage_usable();
    if (live) storageKey = "didavav:" + path;
    opened = recorder.value(DoorTag::SETTINGS_OPEN, live) != 0;
    return opened;
}

void closeSettingsKey() { opened = false; }

// Read from storage every time: another tab of the game may have written.
bool readSettingsValue(const std::string& name, uint32_t& value) {
    RunRecorder& recorder = runRecorder();
    uint32_t live = 0;
    int64_t fields[2] = {!recorder.replaying() && readLive(name, live), live};
    recorder.values(DoorTag::SETTINGS_READ, fields, 2);
    if (!fields[0]) return false;
    value = static_cast<uint32_t>(fields[1]);
    return true;
}

bool writeSettingsValue(const std::string& name, uint32_t value) {
    RunRecorder& recorder = runRecorder();
    return recorder.value(DoorTag::SETTINGS_WRITE, !recorder.replaying() && writeLive(name, value)) != 0;
}

bool addToSettingsValue(const std::string& name, uint32_t amount, uint32_t& value) {
    RunRecorder& recorder = runRecorder();
    uint32_t live = 0;
    int64_t fields[2] = {!recorder.replaying() && addLive(name, amount, live), live};
    recorder.values(DoorTag::SETTINGS_ADD, fields, 2);
    if (!fields[0]) return false;
    value = static_cast<uint32_t>(fields[1]);
    return true;
}

} // namespace platform
