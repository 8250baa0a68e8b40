// The game's HTTP library in the browser: fetch, to the server the page
// came from whatever host the game names, since a page may only talk to
// its own origin. The exchange waits for the reply while the page stays
// live; the game's one thread is blocked in it as it would be anywhere.
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "platform/Http.h"
#include "platform/web/WebPage.h"

namespace {

// A minute for the whole exchange, as a connection and a silent reply may
// take on the desktop.
constexpr int TIMEOUT_MS = 60000;

// clang-format off
// Fills *status (-1: no reply) and returns the reply body or the failure's
// text, in memory the caller frees; *size is its length.
EM_ASYNC_JS(char*, web_post_form, (const char* path, const char* contentType, const char* body, int bodySize, int timeoutMs, int* status, int* size), {
    var reply = await didavavWeb.post_form(UTF8ToString(path), UTF8ToString(contentType),
        HEAPU8.slice(body, body + bodySize), timeoutMs);
    var bytes = reply.ok ? reply.body : new TextEncoder().encode(reply.error);
    var memory = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, memory);
    HEAPU8[memory + bytes.length] = 0;
    HEAP32[status >> 2] = reply.ok ? reply.status : -1;
    HEAP32[size >> 2] = bytes.length;
    return memory;
});
// clang-format on

struct Request {
    std::string path;
    std::string reply;
    size_t readAt = 0;
    bool answered = false;
};

std::map<platform::HttpHandle, Request> requests;
platform::HttpHandle nextHandle = 1;
uint32_t lastError = 0;
std::string lastText;

void fail(uint32_t error, const std::string& text) {
    lastError = error;
    lastText = text;
}

Request* findRequest(platform::HttpHandle handle) {
    auto found = requests.find(handle);
    return found == requests.end() ? nullptr : &found->second;
}

platform::HttpHandle internetOpen(const char*, uint32_t, const char*, const char*, uint32_t) { return nextHandle++; }

platform::HttpHandle internetConnect(platform::HttpHandle session, const char*, uint16_t, const char*, const char*, uint32_t, uint32_t, uintptr_t) {
    if (!session) {
        fail(6, "no session");
        return 0;
    }
    return nextHandle++;
}

platform::HttpHandle httpOpenRequest(platform::HttpHandle connection, const char*, const char* path, const char*, const char*, const char**, uint32_t, uintptr_t) {
    if (!connection || !path) {
        fail(6, "no connection");
        return 0;
    }
    platform::HttpHandle handle = nextHandle++;
    requests[handle].path = path;
    return handle;
}

// The content type is the one header the form sends; the browser writes
// the rest itself.
std::string contentTypeOf(const std::string& headers) {
    const std::string name = "content-type:";
    std::string lower = headers;
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    size_t at = lower.find(name);
    if (at == std::string::npos) return "application/x-www-form-urlencoded";
    size_t start = headers.find_first_not_of(' ', at + name.size());
    size_t end = headers.find_first_of("\r\n", start);
    return headers.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

int httpSendRequest(platform::HttpHandle handle, const char* headers, uint32_t headersLength, const void* body, uint32_t bodyLength) {
    Request* request = findRequest(handle);
    if (!request) {
        fail(6, "no request");
        return 0;
    }
    std::string type = contentTypeOf(headers ? std::string(headers, headersLength) : std::string());
    int status = -1, size = 0;
    char* reply = web_post_form(request->path.c_str(), type.c_str(), static_cast<const char*>(body), static_cast<int>(bodyLength), TIMEOUT_MS, &status, &size);
    web::noteYield();
    std::string text(reply ? reply : "", reply ? static_cast<size_t>(size) : 0);
    std::free(reply);
    if (status < 0) {
        fail(12029, text.empty() ? "the server cannot be reached" : text);
        return 0;
    }
    request->reply = text;
    request->answered = true;
    fail(0, "HTTP " + std::to_string(status));
    return 1;
}

int internetReadFile(platform::HttpHandle handle, void* buffer, uint32_t toRead, uint32_t* read) {
    Request* request = findRequest(handle);
    if (read) *read = 0;
    if (!request || !request->answered || !buffer || !read) {
        fail(6, "no reply to read");
        return 0;
    }
    size_t count = std::min<size_t>(toRead, request->reply.size() - request->readAt);
    std::memcpy(buffer, request->reply.data() + request->readAt, count);
    request->readAt += count;
    *read = static_cast<uint32_t>(count);
    return 1;
}

int internetGetLastResponseInfo(uint32_t* error, char* buffer, uint32_t* bufferLength) {
    if (!error || !buffer || !bufferLength || *bufferLength == 0) return 0;
    size_t length = std::min<size_t>(lastText.size(), *bufferLength - 1);
    std::memcpy(buffer, lastText.data(), length);
    buffer[length] = '\0';
    *bufferLength = static_cast<uint32_t>(length);
    *error = lastError;
    return 1;
}

int internetCloseHandle(platform::HttpHandle handle) {
    requests.erase(handle);
    return handle ? 1 : 0;
}

} // namespace

namespace platform {

struct HttpLibrary {};

HttpLibrary* loadHttpLibrary(const std::string&) {
    static HttpLibrary library;
    return &library;
}

bool resolveHttpFunction(HttpLibrary* library, const char* name, HttpFunctions& functions) {
    if (!library || !name) return false;
    std::string n = name;
    if (n == "InternetOpenA") functions.internetOpen = internetOpen;
    else if (n == "InternetConnectA") functions.internetConnect = internetConnect;
    else if (n == "InternetReadFile") functions.internetReadFile = internetReadFile;
    else if (n == "InternetGetLastResponseInfoA") functions.internetGetLastResponseInfo = internetGetLastResponseInfo;
    else if (n == "HttpOpenRequestA") functions.httpOpenRequest = httpOpenRequest;
    else if (n == "HttpSendRequestA") functions.httpSendRequest = httpSendRequest;
    else if (n == "InternetCloseHandle") functions.internetCloseHandle = internetCloseHandle;
    else return false;
    return true;
}

} // namespace platform
