/*
 * Turns window messages into state that other code picks up later. windowProcedure stores mouse
 * and palette changes in globals and passes menu choices to menuCommand, which raises a request
 * flag, opens a web page or quits. Game and information requests are only noted here, so a handler
 * returns without waiting for them to be carried out.
 */
#include "app/WindowProcedure.h"

#include "app/Application.h"
#include "app/ShellValues.h"
#include "app/WebPages.h"
#include "engine/MouseState.h"
#include "gfx/Screen.h"
#include "platform/Window.h"

namespace {

// The page number is stored before the request is raised, so the request finds the right page.
// Without an application the page is still stored, but nothing is requested.
void showInformation(int32_t page) {
    informationPage = page;
    if (theApplication) theApplication->informationRequested = true;
}

} // namespace

// Unknown ids are ignored, and requests that need the application are dropped when there is none.
void menuCommand(uint16_t id) {
    switch (id) {
    case COMMAND_NEW_GAME:
        if (theApplication) theApplication->newGameRequested = true;
        break;
    case COMMAND_RULES: showInformation(0); break;
    case COMMAND_COMPETITION_RULES: showInformation(1); break;
    case COMMAND_ABOUT_PLOMEK: showInformation(2); break;
    case COMMAND_ABOUT_PLOMEK_ENGLISH: showInformation(3); break;
    case COMMAND_HOW_TO_PLAY: showInformation(4); break;
    case COMMAND_REGISTER_SCORE:
        // Only a finished game's score can be registered.
        if (theApplication && theApplication->gameFinished) theApplication->registrationRequested = true;
        break;
    case COMMAND_EXIT: quit(); break;
    case COMMAND_CHALLENGE_FRIENDS: openPlatformPage("/useradm/challenge/"); break;
    case COMMAND_PLATFORM_HOME: openPlatformPage("/"); break;
    case COMMAND_SPONSOR_HOME: openSponsorHomePage(); break;
    case COMMAND_DIGITAL_TV_INFO: openDigitalTvPage(); break;
    default: break;
    }
}

// Returning 0 marks a message as handled; whatever is not listed goes to the platform's default
// procedure.
intptr_t windowProcedure(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
    case platform::MSG_CREATE:
        return 0;
    case platform::MSG_DESTROY:
        quit();
        return 0;
    case platform::MSG_PAINT:
        // Painting and validation belong to the frame loop.
        return 0;
    case platform::MSG_COMMAND:
        // The command id sits in the low 16 bits: a wParam of 0x00010005 gives id 5.
        menuCommand(static_cast<uint16_t>(wParam & 0xFFFF));
        return 0;
    case platform::MSG_MOUSEMOVE:
        mouseState.mouseMove(wParam, lParam);
        return 0;
    case platform::MSG_LBUTTONDOWN:
        // Button messages change only the held value. The click event is worked out by
        // MouseState::poll, which compares held values between polls.
        mouseState.primaryHeld = 1;
        return 0;
    case platform::MSG_LBUTTONUP:
        mouseState.primaryHeld = 0;
        return 0;
    case platform::MSG_RBUTTONDOWN:
        mouseState.secondaryHeld = 1;
        return 0;
    case platform::MSG_RBUTTONUP:
        mouseState.secondaryHeld = 0;
        return 0;
    case platform::MSG_QUERYNEWPALETTE:
        paletteRealizeRequested = true;
        return 0;
    case platform::MSG_PALETTECHANGED:
        return 0;
    default:
        return platform::defaultWindowProcedure(message, wParam, lParam);
    }
}
