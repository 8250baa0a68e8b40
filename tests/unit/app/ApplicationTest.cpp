#include "ShellFixture.h"

#include "platform/Window.h"

using headless::clockMs;

namespace {

class ApplicationTest : public ShellFixture {
protected:
    Application& start() {
        theApplication = new Application();
        t0 = clockMs;
        return *theApplication;
    }
    // Runs steps until one renders; returns how many did not.
    int stepsUntilRendered(Application& app) {
        int unrendered = 0;
        for (int before = app.renderedFrames; app.renderedFrames == before; ++unrendered) app.step();
        return unrendered - 1;
    }
    uint32_t t0 = 0;
};

} // namespace

TEST_F(ApplicationTest, FirstStepOnlyUpdatesThenFramesKeepTheirPeriod) {
    Application& app = start();
    app.step();
    EXPECT_EQ(clockMs, t0);
    EXPECT_EQ(app.renderedFrames, 0);
    EXPECT_EQ(app.frameCount, 1);
    for (int n = 1; n <= 3; ++n) {
        app.step();
        EXPECT_EQ(clockMs, t0 + 40u * n) << "slept to the boundary";
        EXPECT_EQ(app.renderedFrames, n);
    }
}

TEST_F(ApplicationTest, LateStepsDropDrawingNeverUpdates) {
    Application& app = start();
    headless::workMs = 50;
    for (int n = 0; n < 10; ++n) app.step();
    EXPECT_EQ(app.frameCount, 10);
    EXPECT_EQ(app.renderedFrames, 0);
    EXPECT_EQ(clockMs, t0 + 500); // no step slept

    // Back on a fast machine: frames 10..12 (due 400..480) catch up without
    // sleeping or drawing; frame 13 sleeps to 520 and is drawn.
    headless::workMs = 0;
    EXPECT_EQ(stepsUntilRendered(app), 3);
    EXPECT_EQ(clockMs, t0 + 520);
}

TEST_F(ApplicationTest, TimeInADialogIsForgivenOnlyAfterResetSchedule) {
    struct Case {
        uint32_t dialogMs;
        bool reset;
        int unrendered;   // steps before the next drawn one
        uint32_t drawnAt; // time of that drawn step, after t0
    } cases[] = {
        {5000, true, 1, 5160},   // the next step runs at once undrawn, the one after sleeps and draws
        {1000, false, 25, 1160}, // frames 4..28 are made up back to back
    };
    for (const Case& c : cases) {
        Application& app = start();
        for (int n = 0; n < 4; ++n) app.step(); // frames 0..3, now at t0 + 120
        clockMs += c.dialogMs;
        if (c.reset) app.resetSchedule();
        EXPECT_EQ(stepsUntilRendered(app), c.unrendered) << c.dialogMs;
        EXPECT_EQ(clockMs - t0, c.drawnAt) << c.dialogMs;
        quit();
        events.clear();
    }
}

TEST_F(ApplicationTest, NewGameReplacesTheGameAndRestartsTheSchedule) {
    Application& app = start();
    for (int n = 0; n < 30; ++n) app.step();
    app.newGameRequested = true;
    app.gameFinished = true;
    int rendered = app.renderedFrames;
    clockMs += 7;
    app.step();
    EXPECT_FALSE(app.newGameRequested);
    EXPECT_FALSE(app.gameFinished);
    EXPECT_EQ(app.frameCount, 1);
    EXPECT_EQ(app.referenceTime, clockMs);
    EXPECT_EQ(app.renderedFrames, rendered) << "frame 0 of the new game is not drawn";
    EXPECT_TRUE(app.game->onTitle);
    EXPECT_EQ(app.game->holdCounter, GAME_TITLE_HOLD - 1);
}

TEST_F(ApplicationTest, GameIsFinishedOnlyWhenItsHoldHasRunOut) {
    Application& app = start();
    app.game->gameOver = true;
    app.game->hold(3);
    for (int n = 0; n < 3; ++n) {
        app.step();
        EXPECT_FALSE(app.gameFinished) << n;
    }
    app.step();
    EXPECT_TRUE(app.gameFinished);
}

TEST_F(ApplicationTest, QuitSavesThePlayTimeOnce) {
    settingsStore.open();
    start();
    settingsStore.write("time", 4000000000u); // as read at the start
    storedPlayTime = 4000000000u;
    sessionPlayTime = 300000000u; // the sum wraps, as the stored value does
    quit();
    EXPECT_EQ(theApplication, nullptr);
    EXPECT_TRUE(sawEvent("\"name\": \"time\", \"value\": 5032704"));
    platform::Message message;
    ASSERT_TRUE(platform::peekMessage());
    EXPECT_EQ(platform::getMessage(message), 0);
    EXPECT_EQ(message.wParam, 0u);

    events.clear();
    quit();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(platform::peekMessage()) << "no second quit message";
}
