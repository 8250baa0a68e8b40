#include "server/ScoreForm.h"

#include <array>
#include <optional>

#include "online/ScoreSubmission.h"
#include "online/Windows1252.h"

namespace {

const std::array<const char*, 12> FIELDS = {"f1", "f2", "f3", "f4", "f5", "f5b", "f6", "f7", "f8", "f9", "fa", "fb"};

// A number written as the game writes one: an optional minus sign, then
// digits without leading zeros. Anything else is not the game's.
std::optional<int64_t> canonicalNumber(const std::string& text, int64_t low, int64_t high) {
    size_t at = text.size() > 0 && text[0] == '-' ? 1 : 0;
    size_t digits = text.size() - at;
    if (digits == 0 || digits > 10) return std::nullopt;
    if (text[at] == '0' && (digits > 1 || at == 1)) return std::nullopt;
    int64_t value = 0;
    for (size_t i = at; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    if (at == 1) value = -value;
    if (value < low || value > high) return std::nullopt;
    return value;
}

bool refuse(std::string& reason, std::string text) {
    reason = std::move(text);
    return false;
}

} // namespace

bool readScoreForm(const std::string& body, const ScrambleKey& key, ScoreForm& form, std::string& reason) {
    if (body.size() > SCORE_FORM_MAX_BYTES) return refuse(reason, "too large");
    std::array<std::optional<std::string>, FIELDS.size()> raw;
    size_t at = 0;
    while (at <= body.size()) {
        size_t end = body.find('&', at);
        if (end == std::string::npos) end = body.size();
        std::string pair = body.substr(at, end - at);
        at = end + 1;
        if (pair.empty()) continue;
        size_t equals = pair.find('=');
        if (equals == std::string::npos) return refuse(reason, "malformed form");
        std::string name = pair.substr(0, equals);
        for (size_t i = 0; i < FIELDS.size(); ++i) {
            if (name != FIELDS[i]) continue;
            if (raw[i]) return refuse(reason, "field " + name + " repeated");
            raw[i] = pair.substr(equals + 1);
        }
    }
    std::array<std::string, FIELDS.size()> value;
    for (size_t i = 0; i < FIELDS.size(); ++i) {
        if (!raw[i]) return refuse(reason, std::string("field ") + FIELDS[i] + " missing");
        if (i == 1) {
            value[i] = *raw[i];
            continue;
        }
        std::optional<std::string> plain = unscrambleWith(*raw[i], key);
        if (!plain) return refuse(reason, std::string("field ") + FIELDS[i] + " not hexadecimal");
        // The game's texts end at their first NUL; one inside a value was
        // put there by someone else.
        if (plain->find('\0') != std::string::npos) return refuse(reason, std::string("field ") + FIELDS[i] + " holds a NUL");
        value[i] = *plain;
    }
    std::optional<int64_t> gameId = canonicalNumber(value[1], INT32_MIN, INT32_MAX);
    if (!gameId || *gameId != GAME_ID) return refuse(reason, "not this game");
    if (value[0].size() > SCORE_FORM_MAX_USER_BYTES) return refuse(reason, "user name too long");
    if (value[2].size() > SCORE_FORM_MAX_PASSWORD_BYTES) return refuse(reason, "password too long");

    const int64_t I32_LOW = INT32_MIN, I32_HIGH = INT32_MAX;
    std::array<std::optional<int64_t>, 7> numbers = {
        canonicalNumber(value[3], I32_LOW, I32_HIGH),
        canonicalNumber(value[4], I32_LOW, I32_HIGH),
        canonicalNumber(value[5], I32_LOW, I32_HIGH),
        canonicalNumber(value[6], I32_LOW, I32_HIGH),
        canonicalNumber(value[8], 0, UINT32_MAX),
        canonicalNumber(value[9], 0, UINT32_MAX),
        canonicalNumber(value[11], I32_LOW, static_cast<int64_t>(UINT32_MAX) + I32_HIGH),
    };
    static const std::array<const char*, 7> NUMBER_FIELDS = {"f4", "f5", "f5b", "f6", "f8", "f9", "fb"};
    for (size_t i = 0; i < numbers.size(); ++i)
        if (!numbers[i]) return refuse(reason, std::string("field ") + NUMBER_FIELDS[i] + " not a number");
    if (value[10] != value[3] + value[0]) return refuse(reason, "fa does not match");
    if (*numbers[6] != *numbers[5] + *numbers[0]) return refuse(reason, "fb does not match");
    if (value[7].size() > 64) return refuse(reason, "processor name too long");

    form.userName = fromWindows1252(value[0]);
    form.password = fromWindows1252(value[2]);
    form.gameId = static_cast<int32_t>(*gameId);
    form.score = static_cast<int32_t>(*numbers[0]);
    form.bestPlayTime = static_cast<int32_t>(*numbers[1]);
    form.totalPlayTime = static_cast<int32_t>(*numbers[2]);
    form.processorSpeed = static_cast<int32_t>(*numbers[3]);
    form.processor = fromWindows1252(value[7]);
    form.integrity = static_cast<uint32_t>(*numbers[4]);
    form.fileLength = static_cast<uint32_t>(*numbers[5]);
    return true;
}
