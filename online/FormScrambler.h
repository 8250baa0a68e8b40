// The scrambling of the score form, shared by the game that sends it and the
// server that reads it: every byte XOR an 8-byte key repeating every eight
// bytes, written as two upper-case hexadecimal digits.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

using ScrambleKey = std::array<uint8_t, 8>;

// The text up to its first NUL, scrambled; an empty text stays empty.
std::string scrambleWith(const std::string& text, const ScrambleKey& key);
// The bytes a scrambled value stands for. Nothing when the value is not
// pairs of hexadecimal digits (either case is read).
std::optional<std::string> unscrambleWith(const std::string& hex, const ScrambleKey& key);
