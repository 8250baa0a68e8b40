/*
 * Runs the platform's settings calls against real files in a temporary folder, which
 * XDG_CONFIG_HOME points them to. The fixture gives each test an empty folder and removes it
 * afterwards. Each test sets the variable before it opens the key, and the later reads and writes
 * go through that open key without naming it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Settings.h"

namespace fs = std::filesystem;

namespace {

const char* KEY = "SOFTWARE\\plomek\\solvind";

class DesktopSettings : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time apart, and the test name keeps
        // the tests of one run apart.
        root = fs::temp_directory_path() / ("didavav-settings-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        // The open key outlives a test body: the first test ends with it open, and a failed ASSERT
        // would too.
        platform::closeSettingsKey();
        unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(root);
    }
    fs::path root;
};

std::string contents(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST_F(DesktopSettings, ValuesLiveInTheXdgConfigDirectoryAcrossRuns) {
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    ASSERT_TRUE(platform::openSettingsKey(KEY));
    uint32_t value = 7;
    EXPECT_FALSE(platform::readSettingsValue("time", value));
    EXPECT_TRUE(platform::writeSettingsValue("time", 123456));
    EXPECT_TRUE(platform::writeSettingsValue("hasDisplayedInstructions", 1));
    platform::closeSettingsKey();

    std::string text = contents(root / "config" / "didavav" / "settings.ini");
    EXPECT_NE(text.find("time=123456"), std::string::npos) << text;
    // Opening again stands in for a second run of the game.
    ASSERT_TRUE(platform::openSettingsKey(KEY));
    ASSERT_TRUE(platform::readSettingsValue("time", value));
    EXPECT_EQ(value, 123456u);
}

TEST_F(DesktopSettings, ADirectoryThatCannotBeMadeIsAKeyThatCannotBeOpened) {
    // Below a plain file no directory can be made, whoever runs the test.
    std::ofstream(root / "plain") << "x";
    setenv("XDG_CONFIG_HOME", (root / "plain" / "config").c_str(), 1);
    EXPECT_FALSE(platform::openSettingsKey(KEY));
    uint32_t value = 0;
    EXPECT_FALSE(platform::readSettingsValue("time", value));
    EXPECT_FALSE(platform::writeSettingsValue("time", 1));
}
