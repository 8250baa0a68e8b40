/*
 * Checks that view choices survive a round trip through a settings file on disk, and that unusable
 * stored values read as defaults, each test working in a temporary directory named with the
 * process id so that parallel runs do not collide.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/desktop/ViewChoices.h"

namespace fs = std::filesystem;
using desktop::readViewChoices;
using desktop::ViewChoices;
using desktop::writeViewChoices;

TEST(ViewChoices, AreRememberedBesideTheGamesValuesWhichKeepTheirs) {
    fs::path root = fs::temp_directory_path() / ("didavav-view-" + std::to_string(getpid()));
    fs::remove_all(root);
    std::string path = (root / "settings.ini").string();
    {
        platform::SettingsFile file(path);
        ASSERT_TRUE(file.open());
        EXPECT_EQ(readViewChoices(file), ViewChoices()); // nothing chosen: the game as it is
        ASSERT_TRUE(file.write("time", 1234));
        ViewChoices chosen{3, true, true, true};
        ASSERT_TRUE(writeViewChoices(file, ViewChoices(), chosen));
    }
    // The first object went out of scope above, so this one has to get the values from the disk.
    platform::SettingsFile file(path);
    ASSERT_TRUE(file.open());
    EXPECT_EQ(readViewChoices(file), (ViewChoices{3, true, true, true}));
    uint32_t time = 0;
    EXPECT_TRUE(file.read("time", time));
    EXPECT_EQ(time, 1234u);
    fs::remove_all(root);
}

TEST(ViewChoices, ValuesThatAreNotOursReadAsTheDefault) {
    fs::path root = fs::temp_directory_path() / ("didavav-view-odd-" + std::to_string(getpid()));
    fs::create_directories(root);
    std::string path = (root / "settings.ini").string();
    FILE* f = std::fopen(path.c_str(), "w");
    // 1000 and 2 are not accepted and read as 0 and false, the valid 1 beside them still counts,
    // and the absent fourth choice stays false.
    std::fputs("view.scale=1000\nview.fullscreen=2\nview.mute=1\n", f);
    std::fclose(f);
    platform::SettingsFile file(path);
    ASSERT_TRUE(file.open());
    EXPECT_EQ(readViewChoices(file), (ViewChoices{0, false, true, false}));
    fs::remove_all(root);
}
