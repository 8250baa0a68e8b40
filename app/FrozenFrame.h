// While a dialog runs, the game is frozen behind it; every dialog shows the
// last frame again at the start of each of its messages, so the game
// picture stays visible under and around it.
#pragma once

void showFrozenFrame();
