// The HTTP library the game loads by name at run time, only when a score is
// submitted, so that it starts and plays on a machine without it. Its seven
// calls are those of one POST exchange, with the call semantics the game was
// written against; handles are opaque and 0 is none.
//
// Semantics the game relies on:
// - internetOpen makes a session; access type 0 uses the system's proxy
//   settings (the standard proxy environment variables), 1 goes direct.
// - internetConnect only remembers the server; nothing goes on the wire.
// - httpOpenRequest makes a request on a connection; httpSendRequest sends
//   it and waits for the reply, returning 1 when one arrived, whatever its
//   HTTP status. The reply body is then read with internetReadFile.
// - Every call returns 0 (or handle 0) on failure and leaves its reason for
//   internetGetLastResponseInfo.
// - Time-outs are finite: about a minute to connect, about half a minute
//   without data.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

using HttpHandle = uintptr_t;

constexpr uint32_t HTTP_ACCESS_PRECONFIG = 0; // the system's proxy settings
constexpr uint32_t HTTP_ACCESS_DIRECT = 1;
constexpr uint32_t HTTP_SERVICE_HTTP = 3;

struct HttpLibrary; // opened library, owned by the platform

// Opens the library by the game's name for it. Null when it cannot be
// loaded. A library once opened stays loaded for the process.
HttpLibrary* loadHttpLibrary(const std::string& name);

// The seven entry points, resolved by name ("InternetOpenA",
// "InternetConnectA", "InternetReadFile", "InternetGetLastResponseInfoA",
// "HttpOpenRequestA", "HttpSendRequestA", "InternetCloseHandle"). Each is
// null when the library lacks it.
struct HttpFunctions {
    HttpHandle (*internetOpen)(const char* agent, uint32_t accessType, const char* proxy, const char* bypass, uint32_t flags) = nullptr;
    HttpHandle (*internetConnect)(HttpHandle session, const char* host, uint16_t port, const char* user, const char* password, uint32_t service, uint32_t flags, uintptr_t context) = nullptr;
    // Copies at most toRead bytes of the reply into buffer; *read is how
    // many. 1 on success (0 bytes at the end of the reply), 0 on failure.
    int (*internetReadFile)(HttpHandle request, void* buffer, uint32_t toRead, uint32_t* read) = nullptr;
    // The text of the last failure or response into buffer, NUL-terminated
    // and cut to *bufferLength - 1 bytes; *bufferLength becomes its length
    // and *error the failure number (0 for none). 1 on success.
    int (*internetGetLastResponseInfo)(uint32_t* error, char* buffer, uint32_t* bufferLength) = nullptr;
    // version, referrer and acceptTypes may be null (the defaults).
    HttpHandle (*httpOpenRequest)(HttpHandle connection, const char* verb, const char* path, const char* version, const char* referrer, const char** acceptTypes, uint32_t flags, uintptr_t context) = nullptr;
    // headers: header lines without a final line end, headersLength
    // characters long. 1 when a reply arrived.
    int (*httpSendRequest)(HttpHandle request, const char* headers, uint32_t headersLength, const void* body, uint32_t bodyLength) = nullptr;
    // Closes a session, connection or request. 1 on success.
    int (*internetCloseHandle)(HttpHandle handle) = nullptr;
};

// Resolves one entry point by name into `functions`. False when missing.
bool resolveHttpFunction(HttpLibrary* library, const char* name, HttpFunctions& functions);

} // namespace platform
