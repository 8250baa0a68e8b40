/*
 * Runs one HTTP request through a libcurl found at run time and turns its end into an HttpResult.
 * curlExchange gets the table of calls from loadLibrary, lets a Transfer own the handles, has
 * setOptions describe the request, then drives the transfer in short steps while keepReply
 * collects the body. Between steps it checks a deadline and asks the caller whether to go on. The
 * table is shared by later exchanges, while the Transfer and Reply belong to a single one.
 */
#include "platform/common/CurlHttp.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <chrono>
#include <memory>

namespace platform {

namespace {

// The calls we take from libcurl, resolved by name so that the program
// links against nothing of it.
struct Curl {
    // Types come from the libcurl headers, so calls through the pointers are checked like direct
    // ones. They are usable only after resolveAll has returned true.
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_wait) multiWait = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
};

// The longest single wait in the exchange loop, and so roughly how often the deadline and
// keepGoing are looked at.
constexpr int STEP_MS = 50;

std::vector<std::string> libraryNames = {"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"};
Curl* theLibrary = nullptr; // kept for the process once found

template <typename F>
bool resolve(void* module, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(module, name));
    return function != nullptr;
}

// Stops at the first missing name and leaves the later pointers null, so a table that failed must
// be thrown away, as loadLibrary does.
bool resolveAll(void* module, Curl& c) {
    return resolve(module, "curl_global_init", c.globalInit) && resolve(module, "curl_easy_init", c.easyInit) &&
        resolve(module, "curl_easy_setopt", c.easySetopt) && resolve(module, "curl_easy_getinfo", c.easyGetinfo) &&
        resolve(module, "curl_easy_cleanup", c.easyCleanup) && resolve(module, "curl_easy_strerror", c.easyStrerror) &&
        resolve(module, "curl_slist_append", c.slistAppend) && resolve(module, "curl_slist_free_all", c.slistFreeAll) &&
        resolve(module, "curl_multi_init", c.multiInit) && resolve(module, "curl_multi_add_handle", c.multiAddHandle) &&
        resolve(module, "curl_multi_remove_handle", c.multiRemoveHandle) &&
        resolve(module, "curl_multi_perform", c.multiPerform) && resolve(module, "curl_multi_wait", c.multiWait) &&
        resolve(module, "curl_multi_info_read", c.multiInfoRead) && resolve(module, "curl_multi_cleanup", c.multiCleanup);
}

// Success is remembered but failure is not: after a null result the next exchange tries all the
// names again.
Curl* loadLibrary() {
    if (theLibrary) return theLibrary;
    for (const std::string& name : libraryNames) {
        void* module = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) continue;
        auto curl = std::make_unique<Curl>();
        // The global set-up has to succeed before other libcurl calls are made. A library that
        // fails here is closed and the next name gets its turn; unique_ptr frees the table.
        if (!resolveAll(module, *curl) || curl->globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            dlclose(module);
            continue;
        }
        theLibrary = curl.release();
        return theLibrary;
    }
    return nullptr;
}

struct Reply {
    std::string body;
    size_t limit = 0;
    bool full = false;
};

// libcurl's write callback: returning anything but the bytes offered ends the transfer with
// CURLE_WRITE_ERROR. With a limit of 1000 and 900 held, a chunk of 150 adds 100 bytes and returns
// 0, while a chunk of exactly 100 is taken whole and the transfer goes on.
size_t keepReply(char* data, size_t size, size_t count, void* user) {
    Reply& reply = *static_cast<Reply*>(user);
    size_t bytes = size * count;
    // Cannot wrap below zero, because the body never grows past the limit.
    size_t room = reply.limit - reply.body.size();
    if (bytes >= room) {
        // What we have is the reply; a runaway server cannot fill the memory.
        reply.body.append(data, room);
        reply.full = true;
        return bytes == room ? bytes : 0;
    }
    reply.body.append(data, bytes);
    return bytes;
}

// Everything one exchange owns in libcurl, given back however it ends.
class Transfer {
public:
    // Either handle may come out null; curlExchange checks both before using them, and the
    // destructor copes with each.
    explicit Transfer(const Curl& c) : curl(c), easy(c.easyInit()), multi(c.multiInit()) {}
    ~Transfer() {
        // The easy handle must leave the multi handle before it is cleaned up. The header list
        // goes last because libcurl keeps a pointer to it, not a copy.
        if (multi && easy && added) curl.multiRemoveHandle(multi, easy);
        if (easy) curl.easyCleanup(easy);
        if (multi) curl.multiCleanup(multi);
        if (headers) curl.slistFreeAll(headers);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    const Curl& curl;
    CURL* easy;
    CURLM* multi;
    curl_slist* headers = nullptr;
    bool added = false;
    // libcurl writes its message here during the transfer, so the buffer has to live as long as
    // the easy handle. It starts empty, which later shows whether a message came.
    char errorText[CURL_ERROR_SIZE] = {};
};

// libcurl keeps bare pointers to the header list, the error buffer, the reply and the POST body,
// so t, request and reply must all outlive the transfer. The url string is copied.
void setOptions(Transfer& t, const HttpRequest& request, const std::string& url, Reply& reply) {
    const Curl& curl = t.curl;
    for (const std::string& line : request.headers) t.headers = curl.slistAppend(t.headers, line.c_str());
    // libcurl would otherwise wait for a "100 Continue" before a larger body,
    // and send an Accept line of its own.
    t.headers = curl.slistAppend(t.headers, "Expect:");
    // A header name with a colon and nothing after it tells libcurl to leave that header out.
    t.headers = curl.slistAppend(t.headers, "Accept:");

    curl.easySetopt(t.easy, CURLOPT_URL, url.c_str());
    curl.easySetopt(t.easy, CURLOPT_USERAGENT, request.userAgent.c_str());
    if (!request.systemProxy) curl.easySetopt(t.easy, CURLOPT_PROXY, "");
    curl.easySetopt(t.easy, CURLOPT_ERRORBUFFER, t.errorText);
    // Keeps libcurl from using signals for its time-outs, which would affect the whole process.
    curl.easySetopt(t.easy, CURLOPT_NOSIGNAL, 1L);
    // easySetopt is variadic and converts nothing, so number options must be passed as long; a
    // plain int would be read with the wrong size.
    curl.easySetopt(t.easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(request.connectSeconds));
    curl.easySetopt(t.easy, CURLOPT_HTTPHEADER, t.headers);
    curl.easySetopt(t.easy, CURLOPT_WRITEFUNCTION, keepReply);
    curl.easySetopt(t.easy, CURLOPT_WRITEDATA, static_cast<void*>(&reply));
    // A redirect could carry the form, password and all, to another server.
    curl.easySetopt(t.easy, CURLOPT_FOLLOWLOCATION, 0L);
    if (request.method == "POST") {
        curl.easySetopt(t.easy, CURLOPT_POST, 1L);
        // With the size given, libcurl does not look for a terminating zero, so a body holding
        // zero bytes is sent whole.
        curl.easySetopt(t.easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
        curl.easySetopt(t.easy, CURLOPT_POSTFIELDS, request.body.c_str());
    } else if (request.method == "GET") {
        curl.easySetopt(t.easy, CURLOPT_HTTPGET, 1L);
    } else {
        curl.easySetopt(t.easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
}

HttpResult failure(HttpOutcome outcome, std::string text) {
    HttpResult result;
    result.outcome = outcome;
    result.failureText = std::move(text);
    return result;
}

} // namespace

// Deletes the table that a running exchange refers to, so call it only between exchanges.
void setCurlLibraryNames(std::vector<std::string> names) {
    libraryNames = std::move(names);
    delete theLibrary; // the module itself stays loaded
    theLibrary = nullptr;
}

HttpResult curlExchange(const HttpRequest& request, const HttpKeepGoing& keepGoing) {
    Curl* curl = loadLibrary();
    if (!curl) return HttpResult{HttpOutcome::LIBRARY_MISSING, "", "", 0, ""};

    Transfer transfer(*curl);
    if (!transfer.easy || !transfer.multi) return failure(HttpOutcome::FAILED, "Slut på minne / Out of memory");
    // "submit" becomes "/submit" and an empty path becomes "/", so the port and the path never run
    // together in the URL.
    std::string path = request.path.empty() || request.path[0] != '/' ? "/" + request.path : request.path;
    std::string url = (request.tls ? "https://" : "http://") + request.host + ":" + std::to_string(request.port) + path;
    Reply reply;
    reply.limit = request.maxReplyBytes;
    setOptions(transfer, request, url, reply);
    if (curl->multiAddHandle(transfer.multi, transfer.easy) != CURLM_OK)
        return failure(HttpOutcome::FAILED, "Slut på minne / Out of memory");
    // Set only after the add succeeded, so the destructor removes nothing that was never added.
    transfer.added = true;

    // libcurl's own time-outs only notice silence; these are deadlines for
    // the connection and then for the whole reply, however it trickles in.
    using Clock = std::chrono::steady_clock;
    // First the limit for connecting, then replaced once connected: with 10 and 30 seconds and a
    // connection after 4, the reply has until second 34.
    Clock::time_point deadline = Clock::now() + std::chrono::seconds(request.connectSeconds);
    bool connected = false;
    for (;;) {
        int running = 0;
        if (curl->multiPerform(transfer.multi, &running) != CURLM_OK) return failure(HttpOutcome::FAILED, "libcurl: multi_perform");
        // No transfer is running any more, whether it succeeded or failed; the message queue below
        // tells which.
        if (running == 0) break;
        if (!connected) {
            double connectTime = 0;
            // The connect time stays 0 until the connection is made.
            if (curl->easyGetinfo(transfer.easy, CURLINFO_CONNECT_TIME, &connectTime) == CURLE_OK && connectTime > 0) {
                connected = true;
                deadline = Clock::now() + std::chrono::seconds(request.replySeconds);
            }
        }
        if (Clock::now() >= deadline)
            return failure(HttpOutcome::FAILED, connected ? "Servern svarade inte i tid / The server did not answer in time" : "Ingen anslutning i tid / No connection in time");
        if (keepGoing && !keepGoing()) return failure(HttpOutcome::CANCELLED, "Avbruten / Cancelled");
        // Returns early when the socket has something to do, so the step length does not slow a
        // busy transfer.
        curl->multiWait(transfer.multi, nullptr, 0, STEP_MS, nullptr);
    }

    // A transfer that ended without saying how did not bring a reply.
    CURLcode code = CURLE_GOT_NOTHING;
    int left = 0;
    while (CURLMsg* message = curl->multiInfoRead(transfer.multi, &left))
        if (message->msg == CURLMSG_DONE) code = message->data.result;
    // A write error counts as a reply only when keepReply caused it by reaching the limit; the
    // caller then gets the body cut to maxReplyBytes.
    bool arrived = code == CURLE_OK || (code == CURLE_WRITE_ERROR && reply.full);
    if (!arrived)
        return failure(HttpOutcome::FAILED, transfer.errorText[0] ? transfer.errorText : curl->easyStrerror(code));

    HttpResult result;
    result.outcome = HttpOutcome::REPLY;
    // libcurl writes a long through this pointer, so it cannot point at the int in the result.
    // Statuses such as 404 are still REPLY; judging them is left to the caller.
    long status = 0;
    curl->easyGetinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    result.status = static_cast<int>(status);
    result.body = std::move(reply.body);
    return result;
}

} // namespace platform
