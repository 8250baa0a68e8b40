#include "platform/common/CurlHttp.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace platform {

namespace {

// libcurl is opened at run time, so that a machine without it still plays
// (it only cannot submit); its header gives the types, the program links
// against nothing of it.
using CurlHandle = CURL;
using CurlList = curl_slist;
using CurlCode = CURLcode;
using CurlWrite = curl_write_callback;

struct Curl {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
};

constexpr long DEFAULT_CONNECT_SECONDS = 60;
constexpr long DEFAULT_SILENCE_SECONDS = 30;
// The game reads one piece of at most 16383 bytes; more than this of a
// reply is not even received, so a runaway server cannot fill the memory.
constexpr size_t REPLY_KEEP_BYTES = 65536;

// Failure numbers for internetGetLastResponseInfo: a libcurl code plus
// this, or one of our own for calls that never reach libcurl.
constexpr uint32_t ERROR_BASE = 12000;
constexpr uint32_t ERROR_INVALID_HANDLE = ERROR_BASE + 900;
constexpr uint32_t ERROR_OUT_OF_MEMORY = ERROR_BASE + 901;
constexpr uint32_t ERROR_NOT_SENT = ERROR_BASE + 902;

struct Session {
    std::string agent;
    bool direct = false;
};

struct Connection {
    HttpHandle session = 0;
    std::string host;
    uint16_t port = 80;
};

struct Request {
    HttpHandle connection = 0;
    std::string verb;
    std::string path;
    std::string accept; // the Accept header's value; empty: no such header
    std::string reply;
    bool replyFull = false;
    bool sent = false;
    size_t readOffset = 0;
};

struct Handle {
    std::unique_ptr<Session> session;
    std::unique_ptr<Connection> connection;
    std::unique_ptr<Request> request;
};

std::vector<std::string> libraryNames = {"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"};
std::map<HttpHandle, Handle> handles;
HttpHandle nextHandle = 1;
uint32_t lastError = 0;
std::string lastText;

void fail(uint32_t error, const std::string& text) {
    lastError = error;
    lastText = text;
}

template <typename T>
T* find(HttpHandle handle, std::unique_ptr<T> Handle::*member) {
    auto found = handles.find(handle);
    if (found == handles.end() || !(found->second.*member)) {
        fail(ERROR_INVALID_HANDLE, "Ogiltigt handtag / Invalid handle");
        return nullptr;
    }
    return (found->second.*member).get();
}

HttpHandle add(Handle handle) {
    HttpHandle id = nextHandle++;
    handles[id] = std::move(handle);
    return id;
}

// Seconds from DIDAVAV_HTTP_TIMEOUT_SECONDS (1..3600), else the default.
long timeoutSeconds(long fallback) {
    const char* text = std::getenv("DIDAVAV_HTTP_TIMEOUT_SECONDS");
    if (!text || !*text) return fallback;
    char* end = nullptr;
    long seconds = std::strtol(text, &end, 10);
    if (*end != '\0' || seconds < 1 || seconds > 3600) return fallback;
    return seconds;
}

size_t keepReply(char* data, size_t size, size_t count, void* user) {
    Request& request = *static_cast<Request*>(user);
    size_t bytes = size * count;
    size_t room = REPLY_KEEP_BYTES - request.reply.size();
    if (bytes > room) {
        request.reply.append(data, room);
        request.replyFull = true;
        return 0; // ends the transfer; what we have is the reply
    }
    request.reply.append(data, bytes);
    return bytes;
}

// --- the seven calls -------------------------------------------------------

HttpLibrary* theLibrary = nullptr;

} // namespace

struct HttpLibrary {
    void* module = nullptr;
    Curl curl;
};

namespace {

HttpHandle internetOpen(const char* agent, uint32_t accessType, const char*, const char*, uint32_t) {
    Handle handle;
    handle.session = std::make_unique<Session>();
    handle.session->agent = agent ? agent : "";
    handle.session->direct = accessType == HTTP_ACCESS_DIRECT;
    return add(std::move(handle));
}

HttpHandle internetConnect(HttpHandle session, const char* host, uint16_t port, const char*, const char*, uint32_t service,
    uint32_t, uintptr_t) {
    if (!find(session, &Handle::session)) return 0;
    if (service != HTTP_SERVICE_HTTP || !host || !*host) {
        fail(ERROR_BASE + 3, "Endast HTTP / Only HTTP is supported");
        return 0;
    }
    Handle handle;
    handle.connection = std::make_unique<Connection>();
    handle.connection->session = session;
    handle.connection->host = host;
    handle.connection->port = port;
    return add(std::move(handle));
}

HttpHandle httpOpenRequest(HttpHandle connection, const char* verb, const char* path, const char*, const char*,
    const char** acceptTypes, uint32_t, uintptr_t) {
    if (!find(connection, &Handle::connection)) return 0;
    Handle handle;
    handle.request = std::make_unique<Request>();
    handle.request->connection = connection;
    handle.request->verb = verb && *verb ? verb : "GET";
    handle.request->path = path && *path ? path : "/";
    if (handle.request->path[0] != '/') handle.request->path = "/" + handle.request->path;
    for (const char** type = acceptTypes; type && *type; ++type)
        handle.request->accept += (handle.request->accept.empty() ? "" : ", ") + std::string(*type);
    return add(std::move(handle));
}

int httpSendRequest(HttpHandle requestHandle, const char* headers, uint32_t headersLength, const void* body, uint32_t bodyLength) {
    Request* request = find(requestHandle, &Handle::request);
    if (!request) return 0;
    Connection* connection = find(request->connection, &Handle::connection);
    if (!connection) return 0;
    Session* session = find(connection->session, &Handle::session);
    if (!session) return 0;
    const Curl& curl = theLibrary->curl;

    CurlHandle* easy = curl.easyInit();
    if (!easy) {
        fail(ERROR_OUT_OF_MEMORY, "Slut på minne / Out of memory");
        return 0;
    }
    std::string url = "http://" + connection->host + ":" + std::to_string(connection->port) + request->path;
    char errorText[CURL_ERROR_SIZE] = {};
    CurlList* headerList = nullptr;
    std::string lines = headers ? std::string(headers, headersLength) : std::string();
    size_t at = 0;
    while (at < lines.size()) {
        size_t end = lines.find("\r\n", at);
        if (end == std::string::npos) end = lines.size();
        if (end > at) headerList = curl.slistAppend(headerList, lines.substr(at, end - at).c_str());
        at = end + 2;
    }
    // libcurl would otherwise wait for a "100 Continue" before a larger body.
    headerList = curl.slistAppend(headerList, "Expect:");
    // No accept types, no Accept line: libcurl would send "*/*" of its own.
    headerList = curl.slistAppend(headerList, ("Accept:" + (request->accept.empty() ? "" : " " + request->accept)).c_str());

    curl.easySetopt(easy, CURLOPT_URL, url.c_str());
    curl.easySetopt(easy, CURLOPT_USERAGENT, session->agent.c_str());
    if (session->direct) curl.easySetopt(easy, CURLOPT_PROXY, "");
    curl.easySetopt(easy, CURLOPT_ERRORBUFFER, errorText);
    curl.easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easySetopt(easy, CURLOPT_CONNECTTIMEOUT, timeoutSeconds(DEFAULT_CONNECT_SECONDS));
    curl.easySetopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl.easySetopt(easy, CURLOPT_LOW_SPEED_TIME, timeoutSeconds(DEFAULT_SILENCE_SECONDS));
    curl.easySetopt(easy, CURLOPT_HTTPHEADER, headerList);
    curl.easySetopt(easy, CURLOPT_WRITEFUNCTION, static_cast<CurlWrite>(keepReply));
    curl.easySetopt(easy, CURLOPT_WRITEDATA, static_cast<void*>(request));
    if (request->verb == "POST") {
        curl.easySetopt(easy, CURLOPT_POST, 1L);
        curl.easySetopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(bodyLength));
        curl.easySetopt(easy, CURLOPT_POSTFIELDS, body ? body : "");
    } else if (request->verb == "GET") {
        curl.easySetopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        curl.easySetopt(easy, CURLOPT_CUSTOMREQUEST, request->verb.c_str());
    }

    request->reply.clear();
    request->replyFull = false;
    request->readOffset = 0;
    CurlCode code = curl.easyPerform(easy);
    bool arrived = code == CURLE_OK || (code == CURLE_WRITE_ERROR && request->replyFull);
    if (!arrived) fail(ERROR_BASE + static_cast<uint32_t>(code), errorText[0] ? errorText : curl.easyStrerror(code));
    curl.slistFreeAll(headerList);
    curl.easyCleanup(easy);
    request->sent = arrived;
    return arrived ? 1 : 0;
}

int internetReadFile(HttpHandle requestHandle, void* buffer, uint32_t toRead, uint32_t* read) {
    if (read) *read = 0;
    Request* request = find(requestHandle, &Handle::request);
    if (!request) return 0;
    if (!request->sent) {
        fail(ERROR_NOT_SENT, "Ingen förfrågan skickad / No request sent");
        return 0;
    }
    size_t left = request->reply.size() - request->readOffset;
    size_t count = left < toRead ? left : toRead;
    if (count > 0 && buffer) std::memcpy(buffer, request->reply.data() + request->readOffset, count);
    request->readOffset += count;
    if (read) *read = static_cast<uint32_t>(count);
    return 1;
}

int internetGetLastResponseInfo(uint32_t* error, char* buffer, uint32_t* bufferLength) {
    if (error) *error = lastError;
    if (!buffer || !bufferLength || *bufferLength == 0) return 0;
    size_t length = lastText.size() < *bufferLength - 1 ? lastText.size() : *bufferLength - 1;
    std::memcpy(buffer, lastText.data(), length);
    buffer[length] = '\0';
    *bufferLength = static_cast<uint32_t>(length);
    return 1;
}

int internetCloseHandle(HttpHandle handle) {
    if (handles.erase(handle) == 0) {
        fail(ERROR_INVALID_HANDLE, "Ogiltigt handtag / Invalid handle");
        return 0;
    }
    return 1;
}

template <typename F>
bool resolveCurl(void* module, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(module, name));
    return function != nullptr;
}

} // namespace

void setCurlLibraryNames(std::vector<std::string> names) {
    libraryNames = std::move(names);
    delete theLibrary; // the module itself stays loaded
    theLibrary = nullptr;
}

HttpLibrary* loadCurlHttpLibrary() {
    if (theLibrary) return theLibrary;
    for (const std::string& name : libraryNames) {
        void* module = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) continue;
        auto library = std::make_unique<HttpLibrary>();
        library->module = module;
        Curl& c = library->curl;
        bool complete = resolveCurl(module, "curl_global_init", c.globalInit) && resolveCurl(module, "curl_easy_init", c.easyInit) &&
            resolveCurl(module, "curl_easy_setopt", c.easySetopt) && resolveCurl(module, "curl_easy_perform", c.easyPerform) &&
            resolveCurl(module, "curl_easy_cleanup", c.easyCleanup) &&
            resolveCurl(module, "curl_easy_strerror", c.easyStrerror) &&
            resolveCurl(module, "curl_slist_append", c.slistAppend) &&
            resolveCurl(module, "curl_slist_free_all", c.slistFreeAll);
        if (!complete || c.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            dlclose(module);
            continue;
        }
        // Kept for the process, like the library the game was written for.
        theLibrary = library.release();
        return theLibrary;
    }
    return nullptr;
}

bool resolveCurlHttpFunction(HttpLibrary* library, const char* name, HttpFunctions& functions) {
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
