// The settings key in the registry of the current user, where an ordinary
// user may write. An installation that kept its values under the local
// machine still has them read from there, until the user's key has its own.
#include <windows.h>

#include "platform/Settings.h"
#include "platform/win32/WideText.h"

namespace {

HKEY userKey = nullptr;
HKEY machineKey = nullptr; // read only, may be missing

enum class Found { VALUE,
    MISSING,
    UNUSABLE };

Found query(HKEY key, const std::wstring& name, uint32_t& value) {
    if (!key) return Found::MISSING;
    DWORD type = 0, data = 0, size = sizeof data;
    LONG result = RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
    if (result == ERROR_FILE_NOT_FOUND) return Found::MISSING;
    // Like the game always did, four bytes count whatever their type; a
    // larger value does not count.
    if (result != ERROR_SUCCESS || size != sizeof data) return Found::UNUSABLE;
    value = data;
    return Found::VALUE;
}

} // namespace

namespace platform {

bool openSettingsKey(const std::string& path) {
    closeSettingsKey();
    std::wstring wide = win32::widen(path);
    DWORD disposition = 0;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, wide.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_QUERY_VALUE | KEY_SET_VALUE,
            nullptr, &userKey, &disposition) != ERROR_SUCCESS) {
        userKey = nullptr;
        return false;
    }
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, wide.c_str(), 0, KEY_QUERY_VALUE, &machineKey) != ERROR_SUCCESS) machineKey = nullptr;
    return true;
}

void closeSettingsKey() {
    if (userKey) RegCloseKey(userKey);
    if (machineKey) RegCloseKey(machineKey);
    userKey = machineKey = nullptr;
}

bool readSettingsValue(const std::string& name, uint32_t& value) {
    if (!userKey) return false;
    std::wstring wide = win32::widen(name);
    // Only a value the user's key lacks altogether comes from the machine's.
    Found mine = query(userKey, wide, value);
    if (mine == Found::MISSING) return query(machineKey, wide, value) == Found::VALUE;
    return mine == Found::VALUE;
}

bool writeSettingsValue(const std::string& name, uint32_t value) {
    if (!userKey) return false;
    DWORD data = value;
    return RegSetValueExW(userKey, win32::widen(name).c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data) ==
        ERROR_SUCCESS;
}

bool addToSettingsValue(const std::string& name, uint32_t amount, uint32_t& value) {
    if (!userKey) return false;
    // Two copies of the game quitting at once each add their own time: the
    // read and the write go together under one lock of this user's session.
    HANDLE lock = CreateMutexW(nullptr, FALSE, L"Local\\didavav-settings");
    if (lock) WaitForSingleObject(lock, 5000);
    uint32_t now = 0;
    if (!readSettingsValue(name, now)) now = 0;
    uint32_t sum = now + amount; // wraps at 32 bits, as the counter does
    bool written = writeSettingsValue(name, sum);
    if (lock) {
        ReleaseMutex(lock);
        CloseHandle(lock);
    }
    if (written) value = sum;
    return written;
}

} // namespace platform
