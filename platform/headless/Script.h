// The words of the headless runner's script language: "PASS COMMAND ARGS",
// words separated by blanks, a text in double quotes is one word (with \",
// \\, \n, \r and \t inside), and # outside quotes starts a comment.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/HeadlessDialogs.h"

namespace headless {

// False on a quote that is never closed.
bool splitScriptLine(const std::string& line, std::vector<std::string>& words);

// A decimal virtual-key code, or F1, LEFT, UP, RIGHT, DOWN, SPACE, RETURN.
bool parseKeyName(const std::string& name, int& virtualKey);

// A whole decimal number without sign; false for anything else.
bool parseNumber(const std::string& word, int64_t& value);

// The last pass the runner can count to (its counter is an int, and goes
// one beyond the last pass when it ends).
constexpr int64_t LAST_PASS = 2147483646;
// The pass number that starts a line. False, and `error` saying why, for
// anything but a number from 0 to LAST_PASS.
bool parsePassNumber(const std::string& word, int64_t& pass, std::string& error);

// The actions of "dialog TEMPLATE ACTION...", from words[first] on:
// set ID TEXT, press ID, escape, closebox. False (and `error` saying why)
// on anything else.
bool parseDialogActions(const std::vector<std::string>& words, size_t first, std::vector<DialogAction>& actions, std::string& error);

} // namespace headless
