// What the main window's event handling offers the dialogs, whose modal
// loops take SDL's events while the game's loop is blocked in them.
#pragma once
#include <SDL.h>

#include "platform/Window.h"

namespace desktop {

// Handles what an event means whatever runs: ImGui sees it, key states
// and focus follow it, and the window's own keys (scale, fullscreen, mute)
// act. True when the event is used up here and means nothing more.
bool handleCommonEvent(const SDL_Event& event, bool dialogOpen);

// Whether an event asks to close the main window (close box, Alt-F4, the
// session ending).
bool isCloseRequest(const SDL_Event& event);

// The program is asked to end (SIGTERM, SIGINT, the desktop session
// closing): the main window gets a close, or the game's loop a quit, once.
// Dialogs stop running from then on.
void endSession();
bool sessionEnding();

// Draws the window (field and menu bar) and queues the menu command
// chosen in it, if any.
void drawWindow();

// Queues a message for the main window, as if it had arrived from outside.
void queueMessage(const platform::Message& message);

// While a record is watched: the window's events keep the window alive and
// steer the replay, and none of them reaches the game.
void pumpReplayEvents();
// Keeps the picture (and any dialog over it) drawn while a replay waits.
void redrawReplay();

} // namespace desktop
