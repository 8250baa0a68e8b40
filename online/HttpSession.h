// The program's only network code: one session and one connection to the
// platform's web server, one POST exchange, everything closed again. The
// HTTP library is loaded by name the first time it is needed and kept for
// the process once all seven of its calls were found. Failures go into the
// submission record's resultCode and resultText.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Http.h"

struct ScoreSubmission;

constexpr const char* HTTP_LIBRARY_NAME = "WinINet";
constexpr const char* HTTP_USER_AGENT = "ZavaDave";
constexpr uint32_t HTTP_READ_BYTES = 16383; // one read, into a buffer of 16384
constexpr uint32_t HTTP_ERROR_BUFFER_BYTES = 8192;

class HttpSession {
public:
    HttpSession() = default;
    ~HttpSession() = default;

    // Loads the library if needed, opens the session and connects to the
    // platform's web server. False with the record's result set on failure.
    bool open(ScoreSubmission& record);
    // One POST exchange on the open connection. The reply text, or nothing
    // when the request did not go out or no reply could be read (the error
    // is then in the record). Every step is tried on the handles there are,
    // so the record ends with the last failure.
    std::optional<std::string> postRequest(ScoreSubmission& record, const std::string& path, const std::string& header,
        const std::string& body);
    // Closes the connection, then the session.
    void close();
    // resultText = the library's last response text (127 characters at
    // most), resultCode = RESULT_TRANSPORT_ERROR.
    void recordLastResponse(ScoreSubmission& record);

    bool ready = false; // all seven calls found
    platform::HttpLibrary* library = nullptr;
    platform::HttpFunctions functions;
    platform::HttpHandle session = 0;
    platform::HttpHandle connection = 0;
    platform::HttpHandle request = 0;
};

// The one session of the process.
extern HttpSession httpSession;
