#include "online/HttpSession.h"

#include <vector>

#include "online/ScoreSubmission.h"
#include "online/ServerConfig.h"

HttpSession httpSession;

namespace {

struct EntryPoint {
    const char* name;
    const char* missingText;
};

// In the order they are looked up; the first one missing is reported.
const EntryPoint ENTRY_POINTS[] = {
    {"InternetOpenA", "Kunde inte hitta funktionen InternetOpenA i WinInet.dll"},
    {"InternetConnectA", "Kunde inte hitta funktionen InternetConnectA i WinInet.dll"},
    {"InternetReadFile", "Kunde inte hitta funktionen InternetReadFile i WinInet.dll"},
    {"InternetGetLastResponseInfoA", "Kunde inte hitta funktionen InternetGetLastResponseInfoA i WinInet.dll"},
    {"HttpOpenRequestA", "Kunde inte hitta funktionen HttpOpenRequestA i WinInet.dll"},
    {"HttpSendRequestA", "Kunde inte hitta funktionen HttpSendRequestA i WinInet.dll"},
    {"InternetCloseHandle", "Kunde inte hitta funktionen InternetCloseHandle i WinInet.dll"},
};

void recordMissing(ScoreSubmission& record, const char* text) {
    record.resultCode = RESULT_NO_HTTP;
    record.resultText = text;
}

} // namespace

void HttpSession::recordLastResponse(ScoreSubmission& record) {
    std::vector<char> buffer(HTTP_ERROR_BUFFER_BYTES, '\0');
    uint32_t error = 0;
    uint32_t length = HTTP_ERROR_BUFFER_BYTES;
    std::string text;
    if (functions.internetGetLastResponseInfo && functions.internetGetLastResponseInfo(&error, buffer.data(), &length))
        text.assign(buffer.data(), length < HTTP_ERROR_BUFFER_BYTES ? length : HTTP_ERROR_BUFFER_BYTES - 1);
    record.resultText = text.substr(0, ERROR_TEXT_MAX_CHARS);
    record.resultCode = RESULT_TRANSPORT_ERROR;
}

bool HttpSession::open(ScoreSubmission& record) {
    if (!ready) {
        library = platform::loadHttpLibrary(HTTP_LIBRARY_NAME);
        if (!library) {
            recordMissing(record, "Kunde inte hitta WinInet.dll");
            return false;
        }
        functions = platform::HttpFunctions();
        for (const EntryPoint& entry : ENTRY_POINTS) {
            if (!platform::resolveHttpFunction(library, entry.name, functions)) {
                recordMissing(record, entry.missingText);
                return false;
            }
        }
        ready = true;
    }
    session = functions.internetOpen(HTTP_USER_AGENT, platform::HTTP_ACCESS_PRECONFIG, nullptr, nullptr, 0);
    if (!session) {
        recordLastResponse(record);
        return false;
    }
    const ServerConfig& server = serverConfig();
    connection = functions.internetConnect(session, server.serverHost.c_str(), server.serverPort, "", "", platform::HTTP_SERVICE_HTTP, 0, 0);
    if (!connection) {
        recordLastResponse(record);
        // Nothing would ever close the session otherwise.
        functions.internetCloseHandle(session);
        session = 0;
        return false;
    }
    return true;
}

std::optional<std::string> HttpSession::postRequest(ScoreSubmission& record, const std::string& path, const std::string& header,
    const std::string& body) {
    request = functions.httpOpenRequest(connection, "POST", path.c_str(), nullptr, nullptr, nullptr, 0, 0);
    if (!request) recordLastResponse(record);
    if (functions.httpSendRequest(request, header.c_str(), static_cast<uint32_t>(header.size()), body.data(),
            static_cast<uint32_t>(body.size())) != 1)
        recordLastResponse(record);

    std::vector<char> buffer(HTTP_READ_BYTES + 1, '\0');
    uint32_t received = 0;
    std::optional<std::string> reply;
    if (functions.internetReadFile(request, buffer.data(), HTTP_READ_BYTES, &received) != 1) recordLastResponse(record);
    else reply = std::string(buffer.data(), received <= HTTP_READ_BYTES ? received : HTTP_READ_BYTES);

    functions.internetCloseHandle(request);
    request = 0;
    return reply;
}

void HttpSession::close() {
    functions.internetCloseHandle(connection);
    functions.internetCloseHandle(session);
    connection = 0;
    session = 0;
}
