// The state of the shell and the running game as one line of JSON, for the
// headless runner's reports. Counts and scores are the numbers themselves,
// not their stored excess-one form. Reading never changes the game: the
// guarded values are read without their checks and the lists without
// moving their cursors.
#pragma once
#include <string>

std::string stateReport(int pass);
