#include "platform/common/RecordedHttp.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/common/RunRecorder.h"

namespace platform {

namespace {

// The backend's own functions, called by the wrappers when live.
HttpFunctions real;

// What a replay hands the game as its library: never looked into.
char replayedLibrary;

HttpHandle handle(HttpHandle live) { return static_cast<HttpHandle>(runRecorder().value(DoorTag::HTTP_HANDLE, static_cast<int64_t>(live))); }
int result(int live) { return static_cast<int>(runRecorder().value(DoorTag::HTTP_RESULT, live)); }

HttpHandle internetOpen(const char* agent, uint32_t accessType, const char* proxy, const char* bypass, uint32_t flags) {
    bool live = !runRecorder().replaying() && real.internetOpen;
    return handle(live ? real.internetOpen(agent, accessType, proxy, bypass, flags) : 0);
}

HttpHandle internetConnect(HttpHandle session, const char* host, uint16_t port, const char* user, const char* password, uint32_t service,
    uint32_t flags, uintptr_t context) {
    bool live = !runRecorder().replaying() && real.internetConnect;
    return handle(live ? real.internetConnect(session, host, port, user, password, service, flags, context) : 0);
}

HttpHandle httpOpenRequest(HttpHandle connection, const char* verb, const char* path, const char* version, const char* referrer,
    const char** acceptTypes, uint32_t flags, uintptr_t context) {
    bool live = !runRecorder().replaying() && real.httpOpenRequest;
    return handle(live ? real.httpOpenRequest(connection, verb, path, version, referrer, acceptTypes, flags, context) : 0);
}

int httpSendRequest(HttpHandle request, const char* headers, uint32_t headersLength, const void* body, uint32_t bodyLength) {
    bool live = !runRecorder().replaying() && real.httpSendRequest;
    return result(live ? real.httpSendRequest(request, headers, headersLength, body, bodyLength) : 0);
}

int internetCloseHandle(HttpHandle h) {
    bool live = !runRecorder().replaying() && real.internetCloseHandle;
    return result(live ? real.internetCloseHandle(h) : 0);
}

int internetReadFile(HttpHandle request, void* buffer, uint32_t toRead, uint32_t* read) {
    DoorItem live;
    live.tag = DoorTag::HTTP_READ;
    if (!runRecorder().replaying() && real.internetReadFile) {
        uint32_t got = 0;
        live.fields[0] = real.internetReadFile(request, buffer, toRead, &got);
        got = std::min(got, toRead);
        if (live.fields[0] && buffer) live.text.assign(static_cast<const char*>(buffer), got);
    }
    DoorItem answer = runRecorder().item(live);
    // Never more than the game's buffer holds, whatever the record says.
    size_t length = buffer ? std::min<size_t>(answer.text.size(), toRead) : 0;
    if (length) std::memcpy(buffer, answer.text.data(), length);
    if (read) *read = static_cast<uint32_t>(length);
    return static_cast<int>(answer.fields[0]);
}

int internetGetLastResponseInfo(uint32_t* error, char* buffer, uint32_t* bufferLength) {
    DoorItem live;
    live.tag = DoorTag::HTTP_INFO;
    if (!runRecorder().replaying() && real.internetGetLastResponseInfo) {
        uint32_t liveError = 0;
        live.fields[0] = real.internetGetLastResponseInfo(&liveError, buffer, bufferLength);
        live.fields[1] = liveError;
        if (live.fields[0] && buffer && bufferLength) live.text.assign(buffer, strnlen(buffer, *bufferLength));
    }
    DoorItem answer = runRecorder().item(live);
    if (error) *error = static_cast<uint32_t>(answer.fields[1]);
    if (buffer && bufferLength && *bufferLength > 0) {
        size_t length = std::min<size_t>(answer.text.size(), *bufferLength - 1);
        std::memcpy(buffer, answer.text.data(), length);
        buffer[length] = '\0';
        *bufferLength = static_cast<uint32_t>(length);
    }
    return static_cast<int>(answer.fields[0]);
}

// A function resolved twice must not end up calling itself.
template <typename F>
void wrap(F& slot, F& realSlot, F wrapper, bool live) {
    if (live && slot != wrapper) realSlot = slot;
    slot = wrapper;
}

} // namespace

HttpLibrary* recordedHttpLibrary(HttpLibrary* live) {
    bool loaded = runRecorder().value(DoorTag::HTTP_LIBRARY, live != nullptr) != 0;
    if (!loaded) return nullptr;
    return live ? live : reinterpret_cast<HttpLibrary*>(&replayedLibrary);
}

bool recordedHttpFunction(const char* name, HttpFunctions& functions, bool live) {
    bool resolved = runRecorder().value(DoorTag::HTTP_FUNCTION, live) != 0;
    if (!resolved || !name) return false;
    std::string n = name;
    // The backend's function is kept, and the game is given the wrapper.
    if (n == "InternetOpenA") wrap(functions.internetOpen, real.internetOpen, internetOpen, live);
    else if (n == "InternetConnectA") wrap(functions.internetConnect, real.internetConnect, internetConnect, live);
    else if (n == "InternetReadFile") wrap(functions.internetReadFile, real.internetReadFile, internetReadFile, live);
    else if (n == "InternetGetLastResponseInfoA")
        wrap(functions.internetGetLastResponseInfo, real.internetGetLastResponseInfo, internetGetLastResponseInfo, live);
    else if (n == "HttpOpenRequestA") wrap(functions.httpOpenRequest, real.httpOpenRequest, httpOpenRequest, live);
    else if (n == "HttpSendRequestA") wrap(functions.httpSendRequest, real.httpSendRequest, httpSendRequest, live);
    else if (n == "InternetCloseHandle") wrap(functions.internetCloseHandle, real.internetCloseHandle, internetCloseHandle, live);
    else return false;
    return true;
}

} // namespace platform
