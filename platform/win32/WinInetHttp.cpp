#include "platform/win32/WinInetHttp.h"

#include <windows.h>
#include <wininet.h>

#include <cstdlib>
#include <cstring>

namespace platform {

struct HttpLibrary {
    HMODULE module = nullptr;
};

} // namespace platform

namespace platform::win32 {

namespace {

// WinINet's own entry points, as its header declares them.
struct WinInet {
    decltype(&InternetOpenA) open = nullptr;
    decltype(&InternetConnectA) connect = nullptr;
    decltype(&InternetReadFile) readFile = nullptr;
    decltype(&InternetGetLastResponseInfoA) lastResponseInfo = nullptr;
    decltype(&HttpOpenRequestA) openRequest = nullptr;
    decltype(&HttpSendRequestA) sendRequest = nullptr;
    decltype(&InternetCloseHandle) closeHandle = nullptr;
    decltype(&InternetSetOptionA) setOption = nullptr; // optional: time-outs
};

HttpLibrary* theLibrary = nullptr;
WinInet inet;
DWORD lastError = 0; // of the last call that failed, for the record

constexpr DWORD DEFAULT_CONNECT_SECONDS = 60;
constexpr DWORD DEFAULT_SILENCE_SECONDS = 30;

// Seconds from DIDAVAV_HTTP_TIMEOUT_SECONDS (1..3600), else the default,
// as in the other programs.
DWORD timeoutSeconds(DWORD fallback) {
    const char* text = std::getenv("DIDAVAV_HTTP_TIMEOUT_SECONDS");
    if (!text || !*text) return fallback;
    char* end = nullptr;
    long seconds = std::strtol(text, &end, 10);
    if (*end != '\0' || seconds < 1 || seconds > 3600) return fallback;
    return static_cast<DWORD>(seconds);
}

template <typename T>
T failed(T result) {
    if (!result) lastError = GetLastError();
    return result;
}

HINTERNET handleOf(HttpHandle handle) { return reinterpret_cast<HINTERNET>(handle); }
HttpHandle handleOf(HINTERNET handle) { return reinterpret_cast<HttpHandle>(handle); }

HttpHandle internetOpen(const char* agent, uint32_t accessType, const char* proxy, const char* bypass, uint32_t flags) {
    HINTERNET session = failed(inet.open(agent, accessType, proxy, bypass, flags));
    if (session && inet.setOption) {
        // WinINet's own defaults can wait for many minutes on a silent peer.
        DWORD connect = timeoutSeconds(DEFAULT_CONNECT_SECONDS) * 1000;
        DWORD silence = timeoutSeconds(DEFAULT_SILENCE_SECONDS) * 1000;
        inet.setOption(session, INTERNET_OPTION_CONNECT_TIMEOUT, &connect, sizeof connect);
        inet.setOption(session, INTERNET_OPTION_SEND_TIMEOUT, &silence, sizeof silence);
        inet.setOption(session, INTERNET_OPTION_RECEIVE_TIMEOUT, &silence, sizeof silence);
    }
    return handleOf(session);
}

HttpHandle internetConnect(HttpHandle session, const char* host, uint16_t port, const char* user, const char* password,
    uint32_t service, uint32_t flags, uintptr_t context) {
    return handleOf(failed(inet.connect(handleOf(session), host, port, user, password, service, flags, context)));
}

int internetReadFile(HttpHandle request, void* buffer, uint32_t toRead, uint32_t* read) {
    DWORD got = 0;
    BOOL ok = failed(inet.readFile(handleOf(request), buffer, toRead, &got));
    if (read) *read = ok ? got : 0;
    return ok ? 1 : 0;
}

int internetGetLastResponseInfo(uint32_t* error, char* buffer, uint32_t* bufferLength) {
    if (!buffer || !bufferLength || *bufferLength == 0) return 0;
    DWORD code = 0;
    DWORD length = *bufferLength;
    buffer[0] = '\0';
    if (!inet.lastResponseInfo(&code, buffer, &length) || length >= *bufferLength) length = 0;
    if (code == 0) code = lastError;
    if (length == 0 && code != 0) {
        // WinINet keeps a text only for some servers' replies; its message
        // table says what a failed connection or send means.
        length = FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
            theLibrary ? theLibrary->module : nullptr, code, 0, buffer, *bufferLength, nullptr);
        while (length > 0 && (buffer[length - 1] == '\n' || buffer[length - 1] == '\r' || buffer[length - 1] == ' ')) --length;
    }
    buffer[length] = '\0';
    *bufferLength = length;
    if (error) *error = code;
    return 1;
}

HttpHandle httpOpenRequest(HttpHandle connection, const char* verb, const char* path, const char* version, const char* referrer,
    const char** acceptTypes, uint32_t flags, uintptr_t context) {
    return handleOf(failed(inet.openRequest(handleOf(connection), verb, path, version, referrer, acceptTypes, flags, context)));
}

int httpSendRequest(HttpHandle request, const char* headers, uint32_t headersLength, const void* body, uint32_t bodyLength) {
    // WinINet takes the body as writable memory but never writes it.
    return failed(inet.sendRequest(handleOf(request), headers, headersLength, const_cast<void*>(body), bodyLength)) ? 1 : 0;
}

int internetCloseHandle(HttpHandle handle) { return failed(inet.closeHandle(handleOf(handle))) ? 1 : 0; }

template <typename F>
bool resolve(HMODULE module, const char* name, F& function) {
    function = reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
    return function != nullptr;
}

} // namespace

HttpLibrary* loadWinInetLibrary(const std::string& name) {
    if (theLibrary) return theLibrary;
    HMODULE module = LoadLibraryA(name.c_str());
    if (!module) return nullptr;
    // Kept for the process, like the library the game was written for.
    theLibrary = new HttpLibrary{module};
    resolve(module, "InternetSetOptionA", inet.setOption);
    return theLibrary;
}

bool resolveWinInetFunction(HttpLibrary* library, const char* name, HttpFunctions& functions) {
    if (!library || !name) return false;
    HMODULE m = library->module;
    std::string n = name;
    if (n == "InternetOpenA") return resolve(m, name, inet.open) && (functions.internetOpen = internetOpen);
    if (n == "InternetConnectA") return resolve(m, name, inet.connect) && (functions.internetConnect = internetConnect);
    if (n == "InternetReadFile") return resolve(m, name, inet.readFile) && (functions.internetReadFile = internetReadFile);
    if (n == "InternetGetLastResponseInfoA")
        return resolve(m, name, inet.lastResponseInfo) && (functions.internetGetLastResponseInfo = internetGetLastResponseInfo);
    if (n == "HttpOpenRequestA") return resolve(m, name, inet.openRequest) && (functions.httpOpenRequest = httpOpenRequest);
    if (n == "HttpSendRequestA") return resolve(m, name, inet.sendRequest) && (functions.httpSendRequest = httpSendRequest);
    if (n == "InternetCloseHandle") return resolve(m, name, inet.closeHandle) && (functions.internetCloseHandle = internetCloseHandle);
    return false;
}

} // namespace platform::win32
