/*
 * Tests the headless platform layer: keys, clock, message loop, dialogs and the PNG encoder.
 * Dialog tests queue answers for a template, run the dialog with a procedure that records its
 * commands, and compare result, commands and logged events. Much of the state is global, so the
 * fixture resets the window, the answers and the event sink around each of its tests. The PNG test
 * needs none of this and uses no fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/Keyboard.h"
#include "platform/Time.h"
#include "platform/headless/EventLog.h"
#include "platform/headless/HeadlessClock.h"
#include "platform/headless/HeadlessDialogs.h"
#include "platform/headless/HeadlessWindow.h"
#include "platform/headless/PngWriter.h"

namespace {

// Filled by the sink that SetUp installs, one element for each logged line.
std::vector<std::string> events;

class HeadlessBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        events.clear();
        headless::eventSink = [](const std::string& line) { events.push_back(line); };
        headless::resetWindow();
        headless::clearDialogAnswers();
    }
    void TearDown() override {
        // Without this, later tests in the same program would go on adding their lines to the
        // vector above.
        headless::eventSink = nullptr;
        headless::clearDialogAnswers();
    }
};

// A dialog that closes on buttons 1 and 2 and records every command.
std::vector<int> commands;
// Button 1 ends with 10 plus the number of bytes in control 1004, so the result shows what was
// typed: "secret" gives 16 and an empty field 10. Button 2 ends with 2. Other commands are
// recorded but leave the dialog open.
intptr_t recordingProcedure(platform::Dialog* dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    if (message == platform::DLG_INITDIALOG) platform::setDialogCaption(dialog, "Set at start");
    if (message != platform::DLG_COMMAND) return 0;
    commands.push_back(static_cast<int>(wParam));
    if (wParam == 1) platform::endDialog(dialog, static_cast<intptr_t>(10 + platform::dialogItemText(dialog, 1004, 16).size()));
    if (wParam == 2) platform::endDialog(dialog, 2);
    return 0;
}

// Builds the dialog that the answers queued for 131 belong to. Control 1004 has the password
// style, which decides how its text is logged. The two flags take away the ways to cancel: button
// 2 and the close box.
platform::DialogTemplate makeTemplate(bool withCancel, bool systemMenu) {
    platform::DialogTemplate t;
    t.resourceId = 131;
    t.caption = "template caption";
    t.systemMenu = systemMenu;
    t.controls.push_back({platform::ControlKind::GROUPBOX, -1, "group", 0, 0, 1, 1, 0});
    t.controls.push_back({platform::ControlKind::EDIT, 1004, "", 0, 0, 1, 1, platform::STYLE_PASSWORD});
    t.controls.push_back({platform::ControlKind::DEFPUSHBUTTON, 1, "OK", 0, 0, 1, 1, 0});
    if (withCancel) t.controls.push_back({platform::ControlKind::PUSHBUTTON, 2, "Cancel", 0, 0, 1, 1, 0});
    return t;
}

using headless::DialogAction;

} // namespace

TEST_F(HeadlessBackendTest, KeyStateReportsDownNowOrPressedSinceTheLastQuery) {
    const int key = platform::VKEY_F1;
    EXPECT_EQ(platform::asyncKeyState(key), 0);
    headless::setKeyDown(key, true);
    EXPECT_NE(platform::asyncKeyState(key), 0);
    EXPECT_NE(platform::asyncKeyState(key), 0); // still down
    headless::setKeyDown(key, false);
    // The earlier queries have already used up the press, so after the release nothing is left to
    // report.
    EXPECT_EQ(platform::asyncKeyState(key), 0);

    // Pressed and released between two queries: seen once.
    headless::setKeyDown(key, true);
    headless::setKeyDown(key, false);
    EXPECT_NE(platform::asyncKeyState(key), 0);
    // The query before this one consumed the remembered press.
    EXPECT_EQ(platform::asyncKeyState(key), 0);
    EXPECT_EQ(platform::asyncKeyState(platform::VKEY_SPACE), 0); // keys are separate
}

TEST_F(HeadlessBackendTest, ClockMovesOnlyBySleepAndChargedWork) {
    // 16 ms before the 32-bit counter wraps. After 40 + 30 ms the clock stands at 54, and the
    // unsigned subtraction below still gives 70.
    headless::clockMs = 0xFFFFFFF0u;
    headless::workMs = 30;
    uint32_t start = platform::timeMs();
    EXPECT_EQ(platform::timeMs(), start);
    platform::sleepMs(40);
    // Charges the 30 ms of work set above; reading the time twice has not moved the clock.
    platform::updateDone();
    EXPECT_EQ(platform::timeMs() - start, 70u); // across the wrap
    headless::workMs = 0;
    headless::clockMs = 1000000;

    // Calendar seconds move on as they are read, so a loop that waits for
    // the next second ends.
    int64_t first = platform::calendarSeconds();
    // The count bounds the loop, so a calendar that stands still fails the test instead of hanging
    // it.
    int reads = 0;
    while (platform::calendarSeconds() <= first + 1 && reads < 100000) ++reads;
    EXPECT_LT(reads, 100000);
}

TEST_F(HeadlessBackendTest, PassEndsAfterDispatchOrAfterAnEmptyPeek) {
    int ended = 0;
    // The callback holds a reference to a local variable and is therefore removed at the end of
    // the test, before that variable goes away.
    headless::passEnded = [&ended] { ++ended; };
    platform::WindowDescription window;
    window.procedure = [](uint32_t, uintptr_t, intptr_t) -> intptr_t { return 0; };
    platform::createMainWindow(window);

    headless::postMessage({platform::MSG_COMMAND, 40001, 0});
    EXPECT_TRUE(platform::peekMessage());
    // A peek that finds a message does not end the pass. The dispatch does, and so does the later
    // peek that finds nothing, which brings the count to 2.
    EXPECT_EQ(ended, 0);
    platform::Message message;
    EXPECT_EQ(platform::getMessage(message), 1);
    platform::dispatchMessage(message);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(platform::peekMessage());
    EXPECT_EQ(ended, 2);

    platform::postQuitMessage(3);
    EXPECT_TRUE(platform::peekMessage());
    // Zero tells the loop to stop, and the exit code 3 arrives in wParam.
    EXPECT_EQ(platform::getMessage(message), 0);
    EXPECT_EQ(message.wParam, 3u);
    headless::passEnded = nullptr;
}

TEST_F(HeadlessBackendTest, DialogRunsItsQueuedAnswersThenFallsBack) {
    // The outer list of answers holds one entry for each opening, the inner one the actions in
    // order. When they run out or cannot be carried out, the dialog falls back on button 2 if it
    // exists and otherwise on button 1. So a click on a close box that is not there ends with
    // command 1 and result 10.
    struct Case {
        const char* name;
        bool withCancel, systemMenu;
        std::vector<std::vector<DialogAction>> answers;
        std::vector<int> expectedCommands;
        intptr_t expectedResult;
    } cases[] = {
        {"no answers, button 2 exists", true, false, {}, {2}, 2},
        {"no answers, only button 1", false, false, {}, {1}, 10},
        {"answers in order", true, false, {{{DialogAction::SET, 1004, "secret"}, {DialogAction::PRESS, 1, ""}}}, {1}, 16},
        {"escape is command 2", true, false, {{{DialogAction::ESCAPE, 0, ""}}}, {2}, 2},
        {"no close box to click", false, false, {{{DialogAction::CLOSEBOX, 0, ""}}}, {1}, 10},
        {"close box is command 2", false, true, {{{DialogAction::CLOSEBOX, 0, ""}}}, {2}, 2},
        {"a missing button cannot be pressed", false, false, {{{DialogAction::PRESS, 7, ""}}}, {1}, 10},
        {"answers after closing are dropped", true, false, {{{DialogAction::PRESS, 2, ""}, {DialogAction::PRESS, 1, ""}}}, {2}, 2},
    };
    for (const Case& c : cases) {
        commands.clear();
        // Drops what the case before may have left, which would otherwise answer this dialog.
        headless::clearDialogAnswers();
        for (const auto& answer : c.answers) headless::queueDialogAnswers(131, answer);
        platform::DialogTemplate t = makeTemplate(c.withCancel, c.systemMenu);
        EXPECT_EQ(platform::runModalDialog(t, recordingProcedure), c.expectedResult) << c.name;
        EXPECT_EQ(commands, c.expectedCommands) << c.name;
    }
}

TEST_F(HeadlessBackendTest, EachOpeningTakesItsOwnAnswersAndPasswordsStayHidden) {
    headless::queueDialogAnswers(131, {{DialogAction::SET, 1004, "äbc"}, {DialogAction::PRESS, 1, ""}});
    headless::queueDialogAnswers(131, {{DialogAction::PRESS, 2, ""}});
    platform::DialogTemplate t = makeTemplate(true, false);

    commands.clear();
    EXPECT_EQ(platform::runModalDialog(t, recordingProcedure), 14); // "äbc" is 4 bytes
    // The second opening takes the second queued list; the first has not used it up.
    EXPECT_EQ(platform::runModalDialog(t, recordingProcedure), 2);
    // Each opening logs two events, one on opening and one on closing. The check stops the test
    // before the indexing below could run past the end.
    ASSERT_EQ(events.size(), 4u);
    // The opening event shows the texts as initialised, the caption set by the procedure.
    EXPECT_EQ(events[0], "{\"event\": \"dialog\", \"pass\": 0, \"template\": 131, \"caption\": \"Set at start\", "
                         "\"texts\": {\"1004\": \"\", \"1\": \"OK\", \"2\": \"Cancel\"}}");
    // The "button" field carries the result given to endDialog, here 14, and not the number of the
    // button pressed.
    EXPECT_EQ(events[1], "{\"event\": \"dialogClosed\", \"pass\": 0, \"template\": 131, \"button\": 14}");
    EXPECT_EQ(events[3], "{\"event\": \"dialogClosed\", \"pass\": 0, \"template\": 131, \"button\": 2}");
}

TEST_F(HeadlessBackendTest, DialogItemTextCountsCharactersNotBytes) {
    struct Holder {
        static intptr_t procedure(platform::Dialog* dialog, uint32_t message, uintptr_t, intptr_t) {
            if (message != platform::DLG_INITDIALOG) return 0;
            platform::setDialogItemText(dialog, 1004, "åäöxyz");
            // The comparison itself becomes the dialog's result, so 1 below means equal. The limit
            // of 4 yields four characters, which are 7 bytes in UTF-8; counted in bytes it would
            // yield only "åä".
            platform::endDialog(dialog, static_cast<intptr_t>(platform::dialogItemText(dialog, 1004, 4) == "åäöx"));
            return 0;
        }
    };
    platform::DialogTemplate t = makeTemplate(true, false);
    EXPECT_EQ(platform::runModalDialog(t, Holder::procedure), 1);
    // The password is logged as one star for each character: six, although the text has 9 bytes.
    EXPECT_NE(events[0].find("\"1004\": \"******\""), std::string::npos) << events[0];
}

TEST(PngWriterTest, LayoutIsThatOfPng) {
    const uint8_t pixels[] = {0, 1, 2, 3, 4, 5};
    platform::PaletteColour palette[256] = {};
    // The signature takes 8 bytes, the IHDR chunk 25 and the length and type of PLTE 8 more, so
    // the colours start at offset 41. At three bytes a colour, entry 5 lies 15 bytes further on.
    palette[5] = {10, 20, 30};
    std::vector<uint8_t> png = headless::encodePng(pixels, 3, 2, palette);
    // Signature, IHDR chunk, palette chunk (12 + 256 * 3 = 780) and IEND make 825 bytes. The image
    // data must add to that, and the fixed offsets used below are then within the vector.
    ASSERT_GT(png.size(), 8u + 25 + 780 + 12);
    EXPECT_EQ(std::vector<uint8_t>(png.begin(), png.begin() + 8), (std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    // IHDR: 3 x 2, 8 bits, colour type 3 (indexed).
    EXPECT_EQ(std::vector<uint8_t>(png.begin() + 16, png.begin() + 29), (std::vector<uint8_t>{0, 0, 0, 3, 0, 0, 0, 2, 8, 3, 0, 0, 0}));
    // PLTE entry 5.
    EXPECT_EQ(std::vector<uint8_t>(png.begin() + 41 + 15, png.begin() + 41 + 18), (std::vector<uint8_t>{10, 20, 30}));
    // The last chunk is IEND with its well-known CRC.
    EXPECT_EQ(std::vector<uint8_t>(png.end() - 8, png.end()), (std::vector<uint8_t>{'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82}));
    // Stored deflate: the filtered rows appear as they are.
    const uint8_t rows[] = {0, 0, 1, 2, 0, 3, 4, 5};
    // Each row of three pixels is preceded by filter byte 0, meaning unfiltered, so pixels 0 1 2
    // become 0 0 1 2. Compressed data would not contain this run of bytes as it stands.
    EXPECT_NE(std::search(png.begin(), png.end(), rows, rows + sizeof rows), png.end());
}
