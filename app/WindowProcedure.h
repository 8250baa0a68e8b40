// The main window's procedure: mouse messages go into the MouseState,
// palette requests to the Screen, the window's destruction to quit, menu
// commands to request flags on the Application or to web pages. It never
// touches the Game and never paints; the frame loop does all drawing.
#pragma once
#include <cstdint>

// Menu command ids of the menu bar.
enum : uint16_t {
    COMMAND_NEW_GAME = 40001,
    COMMAND_RULES = 40002,
    COMMAND_EXIT = 40003,
    COMMAND_COMPETITION_RULES = 40004,
    COMMAND_ABOUT_PLOMEK = 40005,
    COMMAND_REGISTER_SCORE = 40006,
    COMMAND_CHALLENGE_FRIENDS = 40007,
    COMMAND_SPONSOR_HOME = 40008,
    COMMAND_PLATFORM_HOME = 40009,
    COMMAND_HOW_TO_PLAY = 40011,
    COMMAND_ABOUT_PLOMEK_ENGLISH = 40012,
    COMMAND_DIGITAL_TV_INFO = 40015,
    COMMAND_NONE = 65535,
};

intptr_t windowProcedure(uint32_t message, uintptr_t wParam, intptr_t lParam);
void menuCommand(uint16_t id);
