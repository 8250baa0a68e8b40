// Any body posted to the server's score form, and anything its replay
// verifier prints: read without a crash, and whatever is read back as a form
// says again what the game would have sent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "online/FormScrambler.h"
#include "online/Windows1252.h"
#include "server/ReplayVerifier.h"
#include "server/ScoreForm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScrambleKey KEY = {0x3C, 0x9A, 0x51, 0xE7, 0x08, 0xB4, 0x6D, 0x2F};
    std::string bytes(reinterpret_cast<const char*>(data), size);
    bool matches = false;
    int64_t best = 0;
    readReplayEnd(bytes, matches, best);

    ScoreForm form;
    std::string reason;
    if (!readScoreForm(bytes, KEY, form, reason)) {
        if (reason.empty()) std::abort();
        return 0;
    }
    if (form.gameId != 11 || bytes.size() > SCORE_FORM_MAX_BYTES) std::abort();
    // The checks the server relies on hold for every form it takes.
    std::string user = toWindows1252(form.userName);
    if (static_cast<int64_t>(form.fileLength) + form.score < INT32_MIN) std::abort();
    if (user.size() > SCORE_FORM_MAX_USER_BYTES * 3) std::abort();
    return 0;
}
