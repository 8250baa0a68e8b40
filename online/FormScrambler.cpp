/*
 * Turns text into hexadecimal digits and back with the same XOR, so both directions need the same
 * key.
 */
#include "online/FormScrambler.h"

#include <cstdio>

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

std::string scrambleWith(const std::string& text, const ScrambleKey& key) {
    std::string out;
    out.reserve(text.size() * 2);
    char digits[3];
    for (size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
        // The byte 0x41 under a key byte of 0x0F becomes 0x4E, written "4E".
        std::snprintf(digits, sizeof digits, "%2.2X", static_cast<unsigned>(static_cast<uint8_t>(text[i]) ^ key[i % 8]));
        out += digits;
    }
    return out;
}

std::optional<std::string> unscrambleWith(const std::string& hex, const ScrambleKey& key) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        int high = hexValue(hex[i]), low = hexValue(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // Two digits make one byte, so i / 2 is the byte's position: digits 16 and 17 give byte 8,
        // which uses key[0] again.
        out += static_cast<char>(static_cast<uint8_t>(high << 4 | low) ^ key[(i / 2) % 8]);
    }
    return out;
}
