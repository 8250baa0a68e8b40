/*
 * Gives the shell's shared values their start values; gameMain() sets all but informationPage
 * again.
 */
#include "app/ShellValues.h"

GuardedInt bestScore;
int32_t lastPromptedBest = 0;
uint32_t bestScorePlayTime = 0;
bool bestScoreTamper = false;
uint32_t storedPlayTime = 0;
int32_t informationPage = 0;
