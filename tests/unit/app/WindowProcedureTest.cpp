/*
 * Sends messages straight to windowProcedure, without a main loop, and checks the state they leave
 * behind. Mouse messages end up in the global mouseState, menu commands in request flags of
 * theApplication, in informationPage or in a reported page address, and a palette query in
 * paletteRealizeRequested. Since no loop runs to consume these requests, the tests reset them by
 * hand between cases. Tests that involve quitting open the settings store and create an
 * Application first, because quitting writes a setting and deletes the Application.
 */
#include "ShellFixture.h"

#include <cstdlib>

#include "app/MenuTemplate.h"
#include "app/WindowProcedure.h"
#include "online/ServerConfig.h"
#include "platform/Window.h"
#include "unit/TestEnvironment.h"

using namespace platform;

TEST_F(ShellFixture, MouseMessagesFollowTheButtonRules) {
    const uintptr_t L = KEYFLAG_LBUTTON, R = KEYFLAG_RBUTTON;
    struct Case {
        const char* name;
        // A row gives the held state before the message and the state expected after it. The flags
        // of a move must name exactly one button and no modifier key to hold anything: L gives (1,
        // 0), but L | R leaves (0, 0).
        int32_t primary, secondary; // before
        uint32_t message;
        uintptr_t flags;
        int32_t expectPrimary, expectSecondary;
        bool moves; // the position becomes (30, 40)
    } cases[] = {
        {"move with left alone holds left", 0, 0, MSG_MOUSEMOVE, L, 1, 0, true},
        {"move with right alone holds right", 0, 0, MSG_MOUSEMOVE, R, 0, 1, true},
        {"shift held: no button", 0, 0, MSG_MOUSEMOVE, L | KEYFLAG_SHIFT, 0, 0, true},
        {"ctrl held: no button", 0, 0, MSG_MOUSEMOVE, R | KEYFLAG_CONTROL, 0, 0, true},
        {"both buttons: no button", 0, 0, MSG_MOUSEMOVE, L | R, 0, 0, true},
        {"a move never releases", 1, 1, MSG_MOUSEMOVE, 0, 1, 1, true},
        {"left down", 0, 0, MSG_LBUTTONDOWN, L, 1, 0, false},
        {"left up", 1, 1, MSG_LBUTTONUP, 0, 0, 1, false},
        {"right down", 0, 0, MSG_RBUTTONDOWN, R, 0, 1, false},
        {"right up", 1, 1, MSG_RBUTTONUP, 0, 1, 0, false},
        {"middle button is not ours", 0, 0, MSG_MBUTTONDOWN, KEYFLAG_MBUTTON, 0, 0, false},
    };
    for (const Case& c : cases) {
        mouseState = MouseState();
        mouseState.primaryHeld = c.primary;
        mouseState.secondaryHeld = c.secondary;
        // A position that differs from the one sent, so that a button message which wrongly took
        // over its coordinates would show: only MSG_MOUSEMOVE may turn (5, 6) into (30, 40).
        mouseState.x = 5;
        mouseState.y = 6;
        EXPECT_EQ(windowProcedure(c.message, c.flags, makePositionParam(30, 40)), 0) << c.name;
        EXPECT_EQ(mouseState.primaryHeld, c.expectPrimary) << c.name;
        EXPECT_EQ(mouseState.secondaryHeld, c.expectSecondary) << c.name;
        EXPECT_EQ(mouseState.x, c.moves ? 30 : 5) << c.name;
        EXPECT_EQ(mouseState.y, c.moves ? 40 : 6) << c.name;
    }
}

TEST_F(ShellFixture, PressAndReleaseBetweenTwoPollsIsNoClick) {
    windowProcedure(MSG_LBUTTONDOWN, KEYFLAG_LBUTTON, 0);
    // A click is a button seen held by one poll and free by the next. Here the polls see 1, 0, 0
    // and the events are 0, 1, 0. In the second half both messages arrive before the poll, which
    // finds 0 after 0 and reports nothing.
    mouseState.poll();
    EXPECT_EQ(mouseState.primaryEvent, 0);
    windowProcedure(MSG_LBUTTONUP, 0, 0);
    mouseState.poll();
    EXPECT_EQ(mouseState.primaryEvent, 1);
    mouseState.poll();
    EXPECT_EQ(mouseState.primaryEvent, 0);

    windowProcedure(MSG_LBUTTONDOWN, KEYFLAG_LBUTTON, 0);
    windowProcedure(MSG_LBUTTONUP, 0, 0);
    mouseState.poll();
    EXPECT_EQ(mouseState.primaryEvent, 0);
}

TEST_F(ShellFixture, MenuCommandsRaiseRequestsAndOpenPages) {
    struct Case {
        uint16_t id;
        bool finished;
        bool newGame, information, registration;
        int32_t page;
        // Compared with the end of the event line, hence the closing quote and brace. The host in
        // front of it can be configured and is left out of the comparison.
        const char* urlEnd; // empty: no page
    } cases[] = {
        {COMMAND_NEW_GAME, false, true, false, false, 0, ""},
        {COMMAND_RULES, false, false, true, false, 0, ""},
        {COMMAND_COMPETITION_RULES, false, false, true, false, 1, ""},
        {COMMAND_ABOUT_PLOMEK, false, false, true, false, 2, ""},
        {COMMAND_ABOUT_PLOMEK_ENGLISH, false, false, true, false, 3, ""},
        {COMMAND_HOW_TO_PLAY, false, false, true, false, 4, ""},
        {COMMAND_REGISTER_SCORE, false, false, false, false, 0, ""},
        {COMMAND_REGISTER_SCORE, true, false, false, true, 0, ""},
        {COMMAND_CHALLENGE_FRIENDS, false, false, false, false, 0, "/useradm/challenge/\"}"},
        {COMMAND_PLATFORM_HOME, false, false, false, false, 0, "/\"}"},
        {COMMAND_SPONSOR_HOME, false, false, false, false, 0, "/\"}"},
        {COMMAND_DIGITAL_TV_INFO, false, false, false, false, 0, "\"}"},
        {COMMAND_NONE, false, false, false, false, 0, ""},
        {40010, false, false, false, false, 0, ""},
    };
    theApplication = new Application();
    for (const Case& c : cases) {
        Application& app = *theApplication;
        // Nothing here consumes a request, so without this reset a flag raised by one row would
        // still be set in the next.
        app.newGameRequested = app.informationRequested = app.registrationRequested = false;
        app.gameFinished = c.finished;
        informationPage = 0;
        events.clear();
        // The high word of wParam is not part of the command.
        windowProcedure(MSG_COMMAND, 0x10000u | c.id, 0);
        EXPECT_EQ(app.newGameRequested, c.newGame) << c.id;
        EXPECT_EQ(app.informationRequested, c.information) << c.id;
        EXPECT_EQ(app.registrationRequested, c.registration) << c.id;
        EXPECT_EQ(informationPage, c.page) << c.id;
        std::string urlEnd = c.urlEnd;
        // ASSERT and not EXPECT, because events[0] is read below and must exist.
        ASSERT_EQ(events.size(), urlEnd.empty() ? 0u : 1u) << c.id;
        if (!urlEnd.empty()) {
            EXPECT_NE(events[0].find("\"url\": \"http://"), std::string::npos) << events[0];
            EXPECT_EQ(events[0].substr(events[0].size() - urlEnd.size()), urlEnd) << events[0];
        }
    }
    // Both rows in the table accept the same ending, so they would pass even if the two commands
    // opened one address. Comparing the last two events rules that out.
    windowProcedure(MSG_COMMAND, COMMAND_SPONSOR_HOME, 0);
    windowProcedure(MSG_COMMAND, COMMAND_PLATFORM_HOME, 0);
    EXPECT_NE(events[events.size() - 1], events[events.size() - 2]) << "sponsor and platform are different sites";
}

namespace {

// Collects the command ids depth first and appends them to out. A popup contributes its children
// but not its own id, and entries with COMMAND_NONE are passed over because they have nothing to
// handle.
void commandsOf(const std::vector<platform::MenuItem>& items, std::vector<uint16_t>& out) {
    for (const platform::MenuItem& item : items) {
        if (item.popup) commandsOf(item.items, out);
        else if (item.id != COMMAND_NONE) out.push_back(item.id);
    }
}

} // namespace

// A menu item without a handler would do nothing at all: every command of
// the menu resource raises a request, opens a page or quits.
TEST_F(ShellFixture, EveryMenuCommandHasAHandler) {
    std::vector<platform::MenuItem> menu;
    ASSERT_TRUE(loadMenuResource(MENU_ID, menu));
    std::vector<uint16_t> commands;
    commandsOf(menu, commands);
    ASSERT_FALSE(commands.empty());
    for (uint16_t id : commands) {
        SCOPED_TRACE(id);
        settingsStore.open();
        // Created anew for each command, as the exit command deletes it.
        theApplication = new Application();
        theApplication->gameFinished = true; // so that a score can be registered
        events.clear();
        menuCommand(id);
        // Read again after the command: the exit command leaves a null pointer, which counts as
        // handled and must be tested before any flag is read.
        Application* app = theApplication;
        bool handled = app == nullptr || app->newGameRequested || app->informationRequested ||
            app->registrationRequested || sawEvent("\"event\": \"url\"");
        EXPECT_TRUE(handled);
        // Ends the Application for the commands that left it running, so that the next round
        // starts from nothing.
        quit();
        headless::resetWindow();
    }
}

TEST_F(ShellFixture, ABrokenHostSettingOpensNoPageAndSaysWhy) {
    struct Case {
        const char* variable;
        uint32_t command;
    };
    const Case cases[] = {{"DIDAVAV_SERVER", 40009}, {"DIDAVAV_SPONSOR_HOST", 40008}, {"DIDAVAV_DTV_HOST", 40015}};
    theApplication = new Application();
    for (const Case& c : cases) {
        setEnvironment(c.variable, "pages.test/?");
        // The reload makes the changed variable take effect. It is repeated after the variable is
        // cleared, so that the next case has one broken host only.
        reloadServerConfig();
        events.clear();
        windowProcedure(MSG_COMMAND, c.command, 0);
        // Exactly one event: the message box takes the place of the page, it does not come in
        // addition to it.
        ASSERT_EQ(events.size(), 1u) << c.variable;
        EXPECT_NE(events[0].find("\"messageBox\""), std::string::npos) << events[0];
        EXPECT_NE(events[0].find(std::string(c.variable) + " är ogiltig / is invalid"), std::string::npos) << events[0];
        clearEnvironment(c.variable);
        reloadServerConfig();
    }
}

TEST_F(ShellFixture, DestructionAndTheExitCommandQuitOnce) {
    for (uint32_t message : {uint32_t(MSG_DESTROY), uint32_t(MSG_COMMAND)}) {
        settingsStore.open();
        theApplication = new Application();
        events.clear();
        // COMMAND_EXIT goes along with both messages but matters only for MSG_COMMAND. Either way
        // the Application is deleted and its one setting written.
        windowProcedure(message, COMMAND_EXIT, 0);
        EXPECT_EQ(theApplication, nullptr);
        EXPECT_EQ(countEvents("\"settingsWrite\""), 1);
        // Messages may still arrive after quitting. A second destruction must not write the
        // setting again, a command must cope with the null Application, and a mouse move still
        // updates mouseState, which does not depend on it.
        windowProcedure(MSG_DESTROY, 0, 0);
        windowProcedure(MSG_COMMAND, COMMAND_NEW_GAME, 0); // no Application to ask any more
        windowProcedure(MSG_MOUSEMOVE, KEYFLAG_LBUTTON, makePositionParam(1, 2));
        EXPECT_EQ(countEvents("\"settingsWrite\""), 1);
        EXPECT_EQ(mouseState.primaryHeld, 1);
        headless::resetWindow();
    }
}

TEST_F(ShellFixture, PaletteQueryAsksTheScreenToRealiseAgain) {
    EXPECT_EQ(windowProcedure(MSG_QUERYNEWPALETTE, 0, 0), 0);
    EXPECT_TRUE(paletteRealizeRequested);
    // Cleared by hand, as no Screen is there to take the request. The two messages that follow
    // must not raise it again.
    paletteRealizeRequested = false;
    windowProcedure(MSG_PALETTECHANGED, 0, 0);
    windowProcedure(MSG_PAINT, 0, 0);
    EXPECT_FALSE(paletteRealizeRequested);
}
