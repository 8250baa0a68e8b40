/*
 * Checks which SDL video drivers are tried, and in which order, for given values of the user's
 * choice and the two display variables. A null stands for a variable that is not set.
 */
#include <gtest/gtest.h>

#include "platform/desktop/VideoDrivers.h"

using desktop::videoDriversToTry;

TEST(VideoDrivers, OnlyDriversWithADisplayBehindThem) {
    using List = std::vector<std::string>;
    struct Case {
        const char* chosen;
        const char* display;
        const char* wayland;
        List drivers;
    } cases[] = {
        {nullptr, nullptr, nullptr, {}},
        {"", "", "", {}}, // set but empty is no display either
        {nullptr, ":0", nullptr, {"x11"}},
        {nullptr, nullptr, "wayland-0", {"wayland"}},
        {nullptr, ":0", "wayland-0", {"x11", "wayland"}},
        // What the user asked for is honoured, even without a display.
        {"offscreen", nullptr, nullptr, {"offscreen"}},
        {"wayland", ":0", "wayland-0", {"wayland"}},
    };
    // The lists are compared in order, so x11 must come before wayland when both displays exist.
    for (const Case& c : cases)
        EXPECT_EQ(videoDriversToTry(c.chosen, c.display, c.wayland), c.drivers)
            << (c.chosen ? c.chosen : "-") << " " << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-");
}
