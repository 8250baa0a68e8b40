// The program's only network code: one POST exchange with the platform's
// web server, through the platform's HTTP door. Failures go into the
// submission record's resultCode and resultText, in words a player can read.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Http.h"

struct ScoreSubmission;

constexpr const char* HTTP_USER_AGENT = "ZavaDave";
constexpr uint32_t HTTP_READ_BYTES = 16383; // the reply is read once, into a buffer of 16384

class HttpSession {
public:
    // Takes the platform's web server from the configuration. False with the
    // record's result set when the configured server is not usable: a
    // password must never go to a server the player did not choose.
    bool open(ScoreSubmission& record);
    // One POST exchange with the open server. The reply, at most 16383
    // bytes of it, or nothing when none arrived (the reason is then in the
    // record).
    std::optional<std::string> postRequest(ScoreSubmission& record, const std::string& path, const std::string& header,
        const std::string& body);
    void close();

    bool isOpen = false;
    int lastStatus = 0;           // the HTTP status of the last reply
    platform::HttpRequest server; // where the open session's requests go
};

// The one session of the process.
extern HttpSession httpSession;
