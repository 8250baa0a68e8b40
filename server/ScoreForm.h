// The score form exactly as the game posts it: twelve fields, all but the
// game id scrambled, and two of them repeating others so that a form edited
// by hand gives itself away. Reading it is the server's first defence, so it
// refuses anything the game would never send, with a short reason.
#pragma once
#include <cstdint>
#include <string>

#include "online/FormScrambler.h"

constexpr size_t SCORE_FORM_MAX_BYTES = 16384; // the game builds it in this much
constexpr size_t SCORE_FORM_MAX_USER_BYTES = 131;
constexpr size_t SCORE_FORM_MAX_PASSWORD_BYTES = 19;

struct ScoreForm {
    std::string userName; // UTF-8, as typed into the game
    std::string password; // UTF-8
    int32_t gameId = 0;
    int32_t score = 0; // negative: the game saw its numbers tampered with
    int32_t bestPlayTime = 0;
    int32_t totalPlayTime = 0;
    int32_t processorSpeed = 0;
    std::string processor;
    uint32_t integrity = 0;
    uint32_t fileLength = 0;
};

// Reads `body` into `form`. False with `reason` ("field f4 missing",
// "fa does not match", ...) for a form that is not the game's.
bool readScoreForm(const std::string& body, const ScrambleKey& key, ScoreForm& form, std::string& reason);
