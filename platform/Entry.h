// What the game offers the backends. Each program's main() belongs to its
// backend, which sets the platform up and then runs the game's own entry.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

// The game's process entry: start-up, the main loop, and the exit code.
int gameMain();

// The state of the shell and the running game as one JSON object on one
// line, for the reports of the headless runner; `pass` is the runner's
// count of main-loop passes. Reading it changes nothing.
std::string gameStateReport(int pass);

// Where the run stands, as a record's trailer keeps it: the best score of
// the run, the running game's score and level, and whether that game is
// over with its hold run out. False once the game's shell is gone (after
// quit). Reading it changes nothing and asks the platform nothing.
struct GameOutcome {
    int32_t bestScore = 0;
    int32_t score = 0;
    int32_t level = 0;
    bool gameFinished = false;
    bool operator==(const GameOutcome&) const = default;
};
bool gameOutcome(GameOutcome& out);

} // namespace platform
