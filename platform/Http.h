// The HTTP library the game loads by name at run time, only when a score is
// submitted, so that it starts and plays on a machine without it. Its seven
// calls are those of one POST exchange; handles are opaque and 0 is none.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

using HttpHandle = uintptr_t;

struct HttpLibrary; // opened library, owned by the platform

// Opens the library by name. Null when it cannot be loaded.
HttpLibrary* loadHttpLibrary(const std::string& name);

// The seven entry points, resolved by name ("InternetOpenA",
// "InternetConnectA", "InternetReadFile", "InternetGetLastResponseInfoA",
// "HttpOpenRequestA", "HttpSendRequestA", "InternetCloseHandle"). Each is
// null when the library lacks it.
struct HttpFunctions {
    HttpHandle (*internetOpen)(const char* agent, uint32_t accessType, const char* proxy, const char* bypass, uint32_t flags) = nullptr;
    HttpHandle (*internetConnect)(HttpHandle session, const char* host, uint16_t port, const char* user, const char* password, uint32_t service, uint32_t flags, uintptr_t context) = nullptr;
    int (*internetReadFile)(HttpHandle request, void* buffer, uint32_t toRead, uint32_t* read) = nullptr;
    int (*internetGetLastResponseInfo)(uint32_t* error, char* buffer, uint32_t* bufferLength) = nullptr;
    HttpHandle (*httpOpenRequest)(HttpHandle connection, const char* verb, const char* path, const char* version, const char* referrer, const char** acceptTypes, uint32_t flags, uintptr_t context) = nullptr;
    int (*httpSendRequest)(HttpHandle request, const char* headers, uint32_t headersLength, const void* body, uint32_t bodyLength) = nullptr;
    int (*internetCloseHandle)(HttpHandle handle) = nullptr;
};

// Resolves one entry point by name into `functions`. False when missing.
bool resolveHttpFunction(HttpLibrary* library, const char* name, HttpFunctions& functions);

} // namespace platform
