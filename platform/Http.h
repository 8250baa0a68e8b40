// One HTTP exchange with a web server: a request goes in, and out comes one
// of three things: the HTTP library is missing, the exchange failed on the
// way (with its reason), or the server's reply (status and body). Whatever
// status the reply has, it is a reply; the game reads the body.
//
// What every backend promises:
// - The call blocks the game until it returns, but the backend keeps the
//   program alive meanwhile: a window keeps answering its events, and a
//   request to end the program (close box, Alt-F4, SIGTERM, SIGINT) ends the
//   exchange at once with CANCELLED; the backend then ends the program as it
//   does everywhere else, once the game's code has unwound.
// - The time-outs are deadlines, not silences: connectSeconds for the
//   connection to stand, replySeconds for the whole reply after that. A
//   server that trickles its reply byte by byte fails all the same.
// - The library is looked for on every call until it is found once; then
//   it stays for the process.
// - At most maxReplyBytes of the body are kept; a longer reply is cut there
//   and still counts as a reply.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct HttpRequest {
    std::string method = "POST";
    std::string host; // a host name or address, nothing else
    uint16_t port = 80;
    bool tls = false;                 // https: the server's certificate is checked
    std::string path = "/";           // from the server's root, with the slash
    std::vector<std::string> headers; // "Name: value" lines, without line ends
    std::string body;
    std::string userAgent;
    bool systemProxy = true; // the system's proxy settings; false goes direct
    uint32_t connectSeconds = 60;
    uint32_t replySeconds = 30;
    size_t maxReplyBytes = 65536;
};

enum class HttpOutcome : uint8_t {
    LIBRARY_MISSING, // nothing was sent; `missingPart` says what was not found
    FAILED,          // no reply: `failureText` says why
    CANCELLED,       // the program is asked to end; the exchange was given up
    REPLY,           // `status` and `body` hold the server's answer
};

struct HttpResult {
    HttpOutcome outcome = HttpOutcome::FAILED;
    // LIBRARY_MISSING: empty when the library itself is missing, else the
    // name of the call the library lacks.
    std::string missingPart;
    std::string failureText; // FAILED, CANCELLED: one line, UTF-8
    int status = 0;
    std::string body;
};

HttpResult httpExchange(const HttpRequest& request);

} // namespace platform
