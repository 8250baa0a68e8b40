// UTF-8 texts of dialog controls, cut by characters as the game counts them.
#pragma once
#include <string>

namespace platform {

// The first `maxChars` characters of `text` (all of it when shorter); never
// cuts a character in two.
std::string utf8Prefix(const std::string& text, int maxChars);

// How many characters (not bytes) `text` has.
size_t utf8Length(const std::string& text);

} // namespace platform
