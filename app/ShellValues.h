// What the shell keeps for the whole run besides the Application: the best
// score with what was captured together with it, and the play time read at
// start-up. Scores here are the numbers themselves; bestScore keeps the
// excess-one form of every GuardedInt.
#pragma once
#include <cstdint>

#include "engine/GuardedInt.h"

extern GuardedInt bestScore;       // highest score of this run
extern int32_t lastPromptedBest;   // best score the submit prompt last asked about
extern uint32_t bestScorePlayTime; // the game's play time when bestScore was reached
extern bool bestScoreTamper;       // tamperFlag when bestScore was reached
extern uint32_t storedPlayTime;    // the stored "time" as read at start-up
extern int32_t informationPage;    // 0..4: which text the information dialog shows
