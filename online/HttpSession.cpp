/*
 * Carries requests to the configured server and sorts each outcome into a reply or a failure text.
 * open fills a template request with host, port and timeouts; postRequest completes a copy of it
 * and hands that to the platform. A failure goes into the caller's record, while a reply leaves
 * the record alone for the caller to fill from the body. open must have succeeded before
 * postRequest, and close only withdraws that permission.
 */
#include "online/HttpSession.h"

#include "online/ScoreSubmission.h"
#include "online/ServerConfig.h"

HttpSession httpSession;

namespace {

void recordFailure(ScoreSubmission& record, int32_t code, const std::string& text) {
    record.resultCode = code;
    record.resultText = text.substr(0, ERROR_TEXT_MAX_CHARS);
}

std::string missingText(const std::string& part) {
    if (part.empty()) return "Kunde inte hitta WinInet.dll";
    return "Kunde inte hitta funktionen " + part + " i WinInet.dll";
}

} // namespace

bool HttpSession::open(ScoreSubmission& record) {
    const ServerConfig& config = serverConfig();
    if (!config.serverProblem.empty()) {
        recordFailure(record, RESULT_BAD_SERVER, config.serverProblem);
        isOpen = false;
        return false;
    }
    // Starting from a fresh request keeps settings of an earlier session out of the template.
    server = platform::HttpRequest();
    server.host = config.serverHost;
    server.port = config.serverPort;
    server.tls = config.serverTls;
    server.userAgent = HTTP_USER_AGENT;
    server.connectSeconds = config.connectSeconds;
    server.replySeconds = config.replySeconds;
    isOpen = true;
    return true;
}

std::optional<std::string> HttpSession::postRequest(ScoreSubmission& record, const std::string& path, const std::string& header,
    const std::string& body) {
    if (!isOpen) {
        recordFailure(record, RESULT_TRANSPORT_ERROR, "Ingen anslutning / Not connected");
        return std::nullopt;
    }
    // Working on a copy keeps this exchange's header and body out of the next one.
    platform::HttpRequest request = server;
    request.method = "POST";
    request.path = path;
    if (!header.empty()) request.headers.push_back(header);
    request.body = body;
    request.maxReplyBytes = HTTP_READ_BYTES;

    platform::HttpResult result = platform::httpExchange(request);
    switch (result.outcome) {
    case platform::HttpOutcome::LIBRARY_MISSING:
        recordFailure(record, RESULT_NO_HTTP, missingText(result.missingPart));
        return std::nullopt;
    case platform::HttpOutcome::CANCELLED:
        recordFailure(record, RESULT_CANCELLED, result.failureText);
        return std::nullopt;
    case platform::HttpOutcome::FAILED:
        recordFailure(record, RESULT_TRANSPORT_ERROR, result.failureText);
        return std::nullopt;
    case platform::HttpOutcome::REPLY:
        break;
    }
    // The status is stored, not judged: the body is returned whatever the number. After a failed
    // exchange the earlier status remains.
    lastStatus = result.status;
    // Only one piece is taken, as the game always did.
    if (result.body.size() > HTTP_READ_BYTES) result.body.resize(HTTP_READ_BYTES);
    return result.body;
}

void HttpSession::close() { isOpen = false; }
