// What the game offers the backends. Each program's main() belongs to its
// backend, which sets the platform up and then runs the game's own entry.
#pragma once

namespace platform {

// The game's process entry: start-up, the main loop, and the exit code.
int gameMain();

} // namespace platform
