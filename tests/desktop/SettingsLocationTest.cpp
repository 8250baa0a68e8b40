/*
 * Checks how the paths of the settings file and the data directory follow from the XDG variable
 * and the home directory. Both are passed in as arguments, so the real environment plays no part.
 */
#include <gtest/gtest.h>

#include "platform/desktop/SettingsLocation.h"

using desktop::settingsFilePath;

TEST(SettingsLocation, FollowsTheXdgRules) {
    // A null, empty or relative XDG value falls back to the home directory; if that is not
    // absolute either, the path is empty.
    struct Case {
        const char* configHome;
        const char* home;
        const char* path;
    } cases[] = {
        {"/cfg", "/home/ada", "/cfg/didavav/settings.ini"},
        {nullptr, "/home/ada", "/home/ada/.config/didavav/settings.ini"},
        {"", "/home/ada", "/home/ada/.config/didavav/settings.ini"},
        {"relative/dir", "/home/ada", "/home/ada/.config/didavav/settings.ini"},
        {nullptr, nullptr, ""},
        {"relative", "also/relative", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settingsFilePath(c.configHome, c.home), c.path) << (c.configHome ? c.configHome : "(unset)");
}

TEST(SettingsLocation, PlayerDataFollowsTheXdgDataRules) {
    EXPECT_EQ(desktop::dataDirectoryPath("/data", "/home/ada"), "/data/didavav");
    EXPECT_EQ(desktop::dataDirectoryPath("rel", "/home/ada"), "/home/ada/.local/share/didavav");
    EXPECT_EQ(desktop::dataDirectoryPath(nullptr, nullptr), "");
}
