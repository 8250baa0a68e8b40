// What makes an address and a password acceptable for an account: the same
// rules for the web form and the adduser command, shaped by what the game
// can type and send (64 characters of address, 16 of password, all in the
// game's own character set).
#pragma once
#include <string>

constexpr size_t MAIL_MAX_CHARACTERS = 64;
constexpr size_t PASSWORD_MIN_CHARACTERS = 6;
constexpr size_t PASSWORD_MAX_CHARACTERS = 16;

// Blanks cut from both ends, ASCII letters in lower case: the form in which
// addresses are stored and looked up.
std::string normalisedMail(const std::string& text);
// One "@" with something on both sides, a dot in the domain, no blanks or
// control or markup characters, at most 64 characters.
bool plausibleMail(const std::string& mail);

enum class PasswordProblem { NONE,
    TOO_SHORT,
    TOO_LONG,
    UNTYPABLE };
PasswordProblem passwordProblem(const std::string& password);
