/*
 * Runs the whole program through platform::gameMain on the headless platform and checks what
 * start-up and the first passes of the main loop do. The passEnded hook steers each run from
 * inside: it counts passes, changes game state or posts a message between two of them, and finally
 * destroys the window so that gameMain returns. The hook refers to locals of its test, so it is
 * cleared as soon as gameMain is back. Results are read from the reported event lines and the
 * headless counters.
 */
#include "ShellFixture.h"

#include "platform/Entry.h"
#include "platform/Settings.h"
#include "platform/headless/HeadlessDisplay.h"

namespace {

class StartUpTest : public ShellFixture {
protected:
    // Runs the program for `passes` passes of the main loop, then closes
    // the window as the user would.
    int run(int passes) {
        int ended = 0;
        // passes must be at least 1: the first comparison already sees a count of 1, so 0 would
        // never match and the window would stay open.
        headless::passEnded = [&ended, passes] {
            if (++ended == passes) headless::destroyWindow();
        };
        int code = platform::gameMain();
        headless::passEnded = nullptr;
        return code;
    }
    void store(const char* name, uint32_t value) {
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on
        // without the stored value.
        ASSERT_TRUE(platform::openSettingsKey(SETTINGS_KEY_PATH));
        ASSERT_TRUE(platform::writeSettingsValue(name, value));
        platform::closeSettingsKey();
    }
};

} // namespace

TEST_F(StartUpTest, RulesAreShownOnceAndPlayTimeIsKept) {
    struct Case {
        const char* name;
        bool unavailable;
        int64_t storedFlag; // -1: absent
        int64_t storedTime;
        bool rulesShown;
        // Two writes are the flag and the play time, one is the play time alone.
        int writes;
        const char* timeWritten;
    } cases[] = {
        {"first start", false, -1, -1, true, 2, "\"name\": \"time\", \"value\": 0}"},
        {"a stored 0 is no flag", false, 0, 700, true, 2, "\"name\": \"time\", \"value\": 700}"},
        {"shown before", false, 1, 123456, false, 1, "\"name\": \"time\", \"value\": 123456}"},
        {"key cannot be opened", true, -1, -1, true, 0, nullptr},
    };
    for (const Case& c : cases) {
        headless::resetSettings();
        // store needs a key that opens, so the settings are made available first and blocked only
        // afterwards. Events are cleared last, so that the writes counted are those of the run.
        headless::setSettingsUnavailable(false);
        if (c.storedFlag >= 0) store("hasDisplayedInstructions", static_cast<uint32_t>(c.storedFlag));
        if (c.storedTime >= 0) store("time", static_cast<uint32_t>(c.storedTime));
        headless::setSettingsUnavailable(c.unavailable);
        events.clear();

        EXPECT_EQ(run(1), 0) << c.name;
        EXPECT_EQ(theApplication, nullptr) << c.name;
        EXPECT_EQ(sawEvent("\"template\": 129, \"caption\": \"Spelregler\""), c.rulesShown) << c.name;
        EXPECT_EQ(countEvents("settingsWrite"), c.writes) << c.name;
        if (c.rulesShown && !c.unavailable) {
            EXPECT_TRUE(sawEvent("\"name\": \"hasDisplayedInstructions\", \"value\": 1}")) << c.name;
        }
        if (c.timeWritten) {
            EXPECT_TRUE(sawEvent(c.timeWritten)) << c.name;
        }
        headless::resetWindow();
    }
}

TEST_F(StartUpTest, RulesOpenBeforeAnyFrameIsDrawn) {
    // A run without any dialog leaves -1 here, which fails the comparison with the frame count
    // below.
    int presentedAtDialog = -1;
    headless::eventSink = [&presentedAtDialog](const std::string& line) {
        if (line.find("\"event\": \"dialog\"") != std::string::npos) presentedAtDialog = headless::framesPresented();
    };
    int presentedBefore = headless::framesPresented();
    EXPECT_EQ(run(3), 0);
    EXPECT_EQ(presentedAtDialog, presentedBefore) << "no game picture behind the first rules";
    EXPECT_GT(headless::framesPresented(), presentedBefore) << "pass 1 draws the first frame";
}

TEST_F(StartUpTest, PaletteIsRealisedByTheFirstFrameAndOnceAfterEachQuery) {
    // Realisations counted at the end of every pass; the query is
    // dispatched at the end of pass 4, between two frames.
    std::vector<int> realised;
    int base = headless::paletteRealizations();
    headless::passEnded = [&realised, base] {
        realised.push_back(headless::paletteRealizations() - base);
        // The fourth count is taken at the end of pass 3. The message posted here waits until pass
        // 4 dispatches it, and the next present is in pass 5, so index 5 is the first to read 3.
        if (realised.size() == 4) headless::postMessage({platform::MSG_QUERYNEWPALETTE, 0, 0});
        if (realised.size() == 7) headless::destroyWindow();
    };
    EXPECT_EQ(platform::gameMain(), 0);
    headless::passEnded = nullptr;
    // Pass 0: the rules are presented before the Screen exists, which keeps
    // the start-up request for pass 1, where create and then present each
    // realise. The query costs one realisation at the next present.
    EXPECT_EQ(realised, (std::vector<int>{0, 2, 2, 2, 2, 3, 3}));
}

TEST_F(StartUpTest, OnePassOpensPromptRegistrationAndRulesInTurnAndAsksOncePerBestScore) {
    // With the flag stored, the rules do not open at start-up, and template 129 can only come from
    // the request made below.
    store("hasDisplayedInstructions", 1);
    std::vector<std::pair<int, std::string>> opened; // pass, template
    int pass = 0;
    headless::eventSink = [&opened, &pass](const std::string& line) {
        if (line.find("\"event\": \"dialog\"") == std::string::npos) return;
        for (const char* id : {"135", "131", "129"})
            if (line.find(std::string("\"template\": ") + id + ",") != std::string::npos) opened.push_back({pass, id});
    };
    headless::queueDialogAnswers(135, {{headless::DialogAction::PRESS, 1, ""}}); // "Ja / Yes"; then the fallback "Nej / No"
    headless::passEnded = [&pass] {
        Application& app = *theApplication;
        // pass is raised after these checks, so what is set at the end of pass 1 is acted on in
        // pass 2, and what is set at the end of pass 3 in pass 4. registrationRequested is not set
        // here: dialog 131 follows from the "Yes" given to 135.
        if (pass == 1) {
            app.game->playTime = 1234;
            bestScore.set(storedCount(5));
            app.gameFinished = true;
            informationPage = 2;
            app.informationRequested = true;
        }
        if (pass == 3) {
            app.game->playTime = 4321;
            bestScore.set(storedCount(6));
        }
        if (++pass == 6) headless::destroyWindow();
    };
    EXPECT_EQ(platform::gameMain(), 0);
    headless::passEnded = nullptr;
    std::vector<std::pair<int, std::string>> expected = {{2, "135"}, {2, "131"}, {2, "129"}, {4, "135"}};
    EXPECT_EQ(opened, expected) << "declined at pass 4: no prompt at pass 5 for the same best score";
    EXPECT_EQ(lastPromptedBest, 6);
    EXPECT_EQ(bestScorePlayTime, 4321u);
}
