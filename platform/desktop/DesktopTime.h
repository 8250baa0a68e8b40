// The game's clock can stand still while the window shows a dialog of its
// own (the high-score list): the game is then frozen as under its own
// dialogs, and finds no time passed when it goes on, so it neither races to
// catch up nor loses countdown or play time to the player's reading.
#pragma once

namespace desktop {

void pauseGameClock();
void resumeGameClock();

// The game's clock as timeMs reads it live, unrecorded: what the recorded
// times and a dialog's moments are measured in.
uint32_t gameClockMs();

} // namespace desktop
