// What the web backend's parts share: the page's event queue taken into the
// game's message queue, the keys and the focus, and whether a dialog holds
// the page.
#pragma once
#include <cstdint>

namespace web {

// Takes every event the page has queued: mouse and menu messages join the
// game's queue, keys the key table.
void pumpEvents();
// Gives the page the processor until an event arrives or `ms` pass.
void waitForEvent(uint32_t ms);
// Lets the page draw and take input when the game has run for a while
// without waiting (a slow machine catching up its frames).
void yieldIfBusy();
void noteYield();
// The page's game clock as it runs, for the backend's own use: what the
// game reads goes through the record instead.
uint32_t clockMs();

} // namespace web
