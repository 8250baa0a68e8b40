// Puts the shell, the headless backend and the process-wide values back to
// a fresh start for every test, and collects the backend's events.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Application.h"
#include "app/SettingsStore.h"
#include "app/ShellValues.h"
#include "engine/MouseState.h"
#include "game/Game.h"
#include "gfx/Screen.h"
#include "platform/headless/EventLog.h"
#include "platform/headless/HeadlessClock.h"
#include "platform/headless/HeadlessDialogs.h"
#include "platform/headless/HeadlessSettings.h"
#include "platform/headless/HeadlessSound.h"
#include "platform/headless/HeadlessWindow.h"

// A test creates the application itself and may leave it running, since TearDown ends it. Tests
// that need the settings must open the store, which starts closed.
class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink holds a pointer to this fixture, so it must be cleared before the fixture goes;
        // TearDown does that.
        headless::eventSink = [this](const std::string& line) { events.push_back(line); };
        headless::resetWindow();
        headless::clearDialogAnswers();
        headless::useSettingsFile("");
        headless::setSettingsUnavailable(false);
        headless::resetSettings();
        // An arbitrary start well above zero, so tests should compare times with a reading taken
        // earlier, not with fixed values.
        headless::clockMs = 1000000;
        headless::workMs = 0;
        headless::soundDeviceAvailable = false;
        settingsStore.keyOpen = false;
        storedPlayTime = 0;
        sessionPlayTime = 0;
        informationPage = 0;
        paletteRealizeRequested = false;
        mouseState = MouseState();
    }
    void TearDown() override {
        // Comes first, while the sink is still set, because quitting can log events.
        quit();
        headless::passEnded = nullptr;
        headless::eventSink = nullptr;
        headless::clearDialogAnswers();
    }

    // Matches any part of a line, so a short text may also be found inside an unrelated event.
    bool sawEvent(const std::string& part) const {
        for (const std::string& line : events)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    // Counts matching lines, not matches: a line holding the text twice counts once.
    int countEvents(const std::string& part) const {
        int n = 0;
        for (const std::string& line : events)
            if (line.find(part) != std::string::npos) ++n;
        return n;
    }

    std::vector<std::string> events;
};
