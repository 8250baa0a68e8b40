#include "online/ScoreSubmission.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <optional>
#include <vector>

#include "online/FileIntegrity.h"
#include "online/FormScrambler.h"
#include "online/HttpSession.h"
#include "online/ServerConfig.h"
#include "online/Windows1252.h"
#include "platform/Record.h"
#include "platform/System.h"
#include "platform/Time.h"

ScoreSubmission submissionRecord;
uint32_t programFileLength = 0;

namespace {

const char* const SCORE_PATH = "/r0003.asp";
const char* const FORM_HEADER = "Content-Type: application/x-www-form-urlencoded";
const char* const REPLAY_PATH = "/replay.asp?token=";
const char* const RECORD_HEADER = "Content-Type: application/octet-stream";
const size_t REPLAY_TOKEN_MAX_CHARS = 128;

std::string decimal(int64_t number) { return std::to_string(number); }

// The number at the start of `text` after any blanks, as the C library
// reads one: an optional sign and digits. Nothing when there are no digits.
// Beyond the 32-bit range it stays at the range's end.
std::optional<int32_t> leadingNumber(const std::string& text, size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n' || text[at] == '\v' || text[at] == '\f'))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    if (at >= text.size() || text[at] < '0' || text[at] > '9') return std::nullopt;
    int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        if (value <= INT32_MAX) value = value * 10 + (text[at] - '0');
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    if (value < INT32_MIN) value = INT32_MIN;
    return static_cast<int32_t>(value);
}

bool isReplyBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

} // namespace

void prepareSubmissionRecord(ScoreSubmission& record) {
    record.versionGameId = 1;
    record.gameId = GAME_ID;
    record.userName.clear();
    record.password.clear();
    record.score = 0;
}

std::string scramble(const std::string& text) { return scrambleWith(text, serverConfig().scrambleKey); }

int32_t measureProcessorSpeed() {
    int64_t t0 = platform::calendarSeconds();
    while (platform::calendarSeconds() <= t0 + 1) {
    }
    int64_t t1 = platform::calendarSeconds();
    if (platform::calendarSeconds() > t1 + 1) return 0;
    // A fast clock read on a fast machine could count past the 32 bits
    // the form carries; the count stops at their end.
    int64_t count = 0;
    do {
        ++count;
    } while (platform::calendarSeconds() <= t1 + 1);
    return count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(count);
}

std::string processorName() {
    switch (platform::processorType()) {
    case 386: return "CPU INTEL 386";
    case 486: return "CPU INTEL 486";
    case 586: return "CPU INTEL PENTIUM";
    case 4000: return "CPU MIPS R4000";
    case 21064: return "CPU ALPHA 21064";
    default: return "CPU UNKNOWN";
    }
}

uint32_t fileIntegrity() { return fileIntegrityOf(platform::ownFileName(), programFileLength); }

void trimReply(std::string& reply) {
    size_t first = 0, last = reply.size();
    while (first < last && isReplyBlank(reply[first])) ++first;
    while (last > first && isReplyBlank(reply[last - 1])) --last;
    reply = reply.substr(first, last - first);
}

std::string buildScoreForm(const ScoreSubmission& record, int32_t speed, uint32_t integrity, uint32_t fileLength) {
    std::string userName = toWindows1252(record.userName);
    std::string body;
    body += "f1=" + scramble(userName);
    body += "&f2=" + decimal(record.gameId);
    body += "&f3=" + scramble(toWindows1252(record.password));
    body += "&f4=" + scramble(decimal(record.score));
    body += "&f5=" + scramble(decimal(record.bestPlayTime));
    body += "&f5b=" + scramble(decimal(record.totalPlayTime));
    body += "&f6=" + scramble(decimal(speed));
    body += "&f7=" + scramble(toWindows1252(processorName()));
    body += "&f8=" + scramble(decimal(integrity));
    body += "&f9=" + scramble(decimal(fileLength));
    body += "&fa=" + scramble(decimal(record.score) + userName);
    body += "&fb=" + scramble(decimal(static_cast<int64_t>(fileLength) + record.score));
    return body;
}

void readScoreReply(ScoreSubmission& record, std::string reply) {
    // The reply is text: whatever follows a NUL byte is not part of it.
    size_t end = reply.find('\0');
    if (end != std::string::npos) reply.resize(end);
    trimReply(reply);
    // A reply that does not start with a number is no answer of the score
    // server (an error page, a proxy's notice); it must not count as an
    // acceptance.
    std::optional<int32_t> code = leadingNumber(reply, 0);
    record.resultCode = code ? *code : RESULT_NOT_A_NUMBER;
    size_t lineFeed = reply.find('\n');
    record.versionGameId = lineFeed == std::string::npos ? 0 : leadingNumber(reply, lineFeed + 1).value_or(0);
    record.resultText = reply.substr(0, REPLY_TEXT_MAX_CHARS);
}

std::string replayToken(std::string reply) {
    trimReply(reply);
    size_t at = reply.find('\n');
    if (at == std::string::npos) return std::string();
    at = reply.find('\n', at + 1);
    if (at == std::string::npos) return std::string();
    std::string line = reply.substr(at + 1, reply.find_first_of("\r\n", at + 1) - at - 1);
    const std::string word = "replay ";
    if (line.compare(0, word.size(), word) != 0) return std::string();
    std::string token = line.substr(word.size());
    if (token.empty() || token.size() > REPLAY_TOKEN_MAX_CHARS) return std::string();
    for (char c : token)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-')) return std::string();
    return token;
}

namespace {

// Our server proves a score by replaying the game that made it; a server
// that does not ask gets nothing more. Whatever becomes of this second
// exchange, the submission's own result stands.
void sendReplayProof(const std::string& reply) {
    std::string token = replayToken(reply);
    if (token.empty()) return;
    std::vector<uint8_t> bytes = platform::bestGameRecord();
    if (bytes.empty()) return;
    ScoreSubmission scratch;
    httpSession.postRequest(scratch, REPLAY_PATH + token, RECORD_HEADER, std::string(bytes.begin(), bytes.end()));
}

} // namespace

bool postScore(ScoreSubmission& record) {
    if (record.tampered) record.score = -record.score;
    // The speed count comes before the file's integrity, as the fields go.
    int32_t speed = measureProcessorSpeed();
    uint32_t integrity = fileIntegrity();
    std::string body = buildScoreForm(record, speed, integrity, programFileLength);
    std::optional<std::string> reply = httpSession.postRequest(record, SCORE_PATH, FORM_HEADER, body);
    record.replyArrived = reply.has_value();
    record.replyStatus = reply ? httpSession.lastStatus : 0;
    if (reply) readScoreReply(record, *reply);
    if (reply && record.resultCode == 0) sendReplayProof(*reply);
    return record.resultCode == 0;
}

bool isKnownReplyCode(int32_t code) { return code >= 0 && code <= 3; }

std::string failureReason(const ScoreSubmission& record) {
    if (!record.replyArrived) return record.resultText;
    // An error page is mostly markup: its first line and status say enough.
    std::string firstLine = record.resultText.substr(0, record.resultText.find_first_of("\r\n"));
    if (firstLine.size() > 80) firstLine = firstLine.substr(0, 80) + "...";
    std::string status = record.replyStatus == 200 || record.replyStatus == 0 ? std::string()
                                                                              : " (HTTP " + std::to_string(record.replyStatus) + ")";
    return "Servern svarade / The server answered" + status + ": " + (firstLine.empty() ? "\"\"" : firstLine);
}

int32_t submitScore(ScoreSubmission& record) {
    record.replyArrived = false;
    record.replyStatus = 0;
    if (!httpSession.open(record)) return -1;
    postScore(record);
    httpSession.close();
    // Without the library nothing was opened, as when opening fails.
    if (record.resultCode == RESULT_NO_HTTP) return -1;
    return record.resultCode == 0 ? 0 : -2;
}
