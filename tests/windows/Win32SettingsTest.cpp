// The settings key of the Windows program in the registry, under a key of
// its own for each run so that the game's values are never touched.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/Settings.h"

namespace {

class RegistrySettings : public ::testing::Test {
protected:
    void SetUp() override { path = "SOFTWARE\\didavav-test\\" + std::to_string(GetCurrentProcessId()); }
    void TearDown() override {
        platform::closeSettingsKey();
        for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) RegDeleteTreeA(root, path.c_str());
    }
    void setMachineValue(const char* name, DWORD value) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr), ERROR_SUCCESS);
        RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        RegCloseKey(key);
    }
    void setUserValue(const char* name, DWORD type, const void* data, DWORD size) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr), ERROR_SUCCESS);
        RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(key);
    }
    std::string path;
};

} // namespace

TEST_F(RegistrySettings, ValuesLiveUnderTheCurrentUser) {
    uint32_t value = 99;
    EXPECT_FALSE(platform::readSettingsValue("time", value)); // no key open yet
    EXPECT_FALSE(platform::writeSettingsValue("time", 1));
    ASSERT_TRUE(platform::openSettingsKey(path)); // made on first use
    EXPECT_FALSE(platform::readSettingsValue("time", value));
    ASSERT_TRUE(platform::writeSettingsValue("time", 4294967295u));
    ASSERT_TRUE(platform::writeSettingsValue("hasDisplayedInstructions", 1));
    platform::closeSettingsKey();

    ASSERT_TRUE(platform::openSettingsKey(path));
    ASSERT_TRUE(platform::readSettingsValue("time", value));
    EXPECT_EQ(value, 4294967295u);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
    DWORD type = 0, data = 0, size = sizeof data;
    EXPECT_EQ(RegQueryValueExA(key, "hasDisplayedInstructions", nullptr, &type, reinterpret_cast<BYTE*>(&data), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(data, 1u);
    RegCloseKey(key);
}

TEST_F(RegistrySettings, AnOlderInstallationsMachineValuesAreReadUntilTheUserHasHisOwn) {
    setMachineValue("time", 123456);
    setMachineValue("hasDisplayedInstructions", 1);
    ASSERT_TRUE(platform::openSettingsKey(path));
    uint32_t value = 0;
    ASSERT_TRUE(platform::readSettingsValue("time", value));
    EXPECT_EQ(value, 123456u);
    ASSERT_TRUE(platform::writeSettingsValue("time", 200000));
    ASSERT_TRUE(platform::readSettingsValue("time", value));
    EXPECT_EQ(value, 200000u); // the user's own value counts from now on

    // What is added goes onto the value as stored now.
    ASSERT_TRUE(platform::writeSettingsValue("time", 4294967290u));
    ASSERT_TRUE(platform::addToSettingsValue("time", 10, value));
    EXPECT_EQ(value, 4u); // wraps at 32 bits
    ASSERT_TRUE(platform::addToSettingsValue("other", 3, value));
    EXPECT_EQ(value, 3u);

    // A user's value that is not four bytes reads as missing, without
    // falling back to the machine's.
    const uint64_t wide = 5;
    setUserValue("hasDisplayedInstructions", REG_QWORD, &wide, sizeof wide);
    EXPECT_FALSE(platform::readSettingsValue("hasDisplayedInstructions", value));
    // Four bytes of any type count, as they always did.
    const uint32_t plain = 7;
    setUserValue("hasDisplayedInstructions", REG_BINARY, &plain, sizeof plain);
    ASSERT_TRUE(platform::readSettingsValue("hasDisplayedInstructions", value));
    EXPECT_EQ(value, 7u);
}
