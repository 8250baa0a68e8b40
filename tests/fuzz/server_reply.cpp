// Any bytes the server (or whatever answers in its place) sends back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "online/ScoreSubmission.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string reply(reinterpret_cast<const char*>(data), size);
    ScoreSubmission record;
    record.versionGameId = 1;
    readScoreReply(record, reply);

    const std::string& text = record.resultText;
    if (text.size() > REPLY_TEXT_MAX_CHARS) std::abort();
    if (text.find('\0') != std::string::npos) std::abort();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    if (!text.empty() && (blank(text.front()) || blank(text.back())) && text.size() < REPLY_TEXT_MAX_CHARS) std::abort();
    // Only a reply that starts with a number can be an acceptance.
    std::string whole = reply.substr(0, reply.find('\0'));
    trimReply(whole);
    if (whole.compare(0, REPLY_TEXT_MAX_CHARS, text) != 0) std::abort();
    size_t at = whole.find_first_not_of(" \t\r\n\v\f");
    if (at != std::string::npos && (whole[at] == '+' || whole[at] == '-')) ++at;
    bool startsWithNumber = at < whole.size() && whole[at] >= '0' && whole[at] <= '9';
    if ((record.resultCode == 0 || record.resultCode == 1) && !startsWithNumber) std::abort();
    if (!startsWithNumber && record.resultCode != RESULT_NOT_A_NUMBER) std::abort();
    // The replay token goes into the address of the next request: nothing
    // but letters, digits, dots and hyphens may come through.
    for (char c : replayToken(reply))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-')) std::abort();

    // What the player is shown of it: one short line.
    record.replyArrived = true;
    record.replyStatus = size > 0 ? 100 + data[0] * 2 : 0;
    std::string reason = failureReason(record);
    if (reason.size() > 200 || reason.find_first_of("\r\n") != std::string::npos) std::abort();
    return 0;
}
