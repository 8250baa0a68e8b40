// What the game offers the backends. Each program's main() belongs to its
// backend, which sets the platform up and then runs the game's own entry.
#pragma once
#include <string>

namespace platform {

// The game's process entry: start-up, the main loop, and the exit code.
int gameMain();

// The state of the shell and the running game as one JSON object on one
// line, for the reports of the headless runner; `pass` is the runner's
// count of main-loop passes. Reading it changes nothing.
std::string gameStateReport(int pass);

} // namespace platform
