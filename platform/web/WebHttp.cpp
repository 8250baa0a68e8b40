// The score exchange in the browser: fetch, to the server the page came
// from whatever host the request names, since a page may speak only to its
// own origin. The game's one thread waits for the reply while the page
// stays live; the dialog that sent it shows "Skickar..." meanwhile.
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "platform/Http.h"
#include "platform/common/RecordedHttp.h"
#include "platform/web/WebPage.h"

namespace {

// clang-format off
// Fills *status (-1: no reply, -2: no fetch in this browser) and returns the
// reply body or the failure's text, in memory the caller frees; *size is its
// length.
EM_ASYNC_JS(char*, web_exchange, (const char* method, const char* path, const char* headers, const char* body, int bodySize,
                                  int timeoutMs, int maxBytes, int* status, int* size), {
    var reply;
    if (typeof fetch !== "function") {
        reply = { ok: false, missing: true, error: "" };
    } else {
        reply = await didavavWeb.exchange(UTF8ToString(method), UTF8ToString(path), UTF8ToString(headers),
            HEAPU8.slice(body, body + bodySize), timeoutMs);
    }
    var bytes = reply.ok ? reply.body.subarray(0, maxBytes) : new TextEncoder().encode(reply.error);
    var memory = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, memory);
    HEAPU8[memory + bytes.length] = 0;
    HEAP32[status >> 2] = reply.ok ? reply.status : (reply.missing ? -2 : -1);
    HEAP32[size >> 2] = bytes.length;
    return memory;
});
// clang-format on

} // namespace

namespace platform {

namespace {

HttpResult exchangeLive(const HttpRequest& request) {
    std::string headers;
    for (const std::string& line : request.headers) headers += line + "\n";
    // The browser has one deadline for the whole exchange.
    int timeoutMs = static_cast<int>((request.connectSeconds + request.replySeconds) * 1000u);
    int status = -1, size = 0;
    char* text = web_exchange(request.method.c_str(), request.path.c_str(), headers.c_str(), request.body.data(),
        static_cast<int>(request.body.size()), timeoutMs, static_cast<int>(request.maxReplyBytes), &status, &size);
    web::noteYield();
    std::string bytes(text ? text : "", text ? static_cast<size_t>(size) : 0);
    std::free(text);

    HttpResult result;
    if (status == -2) {
        result.outcome = HttpOutcome::LIBRARY_MISSING;
    } else if (status < 0) {
        result.outcome = HttpOutcome::FAILED;
        result.failureText = bytes.empty() ? "the server cannot be reached" : bytes;
    } else {
        result.outcome = HttpOutcome::REPLY;
        result.status = status;
        result.body = bytes;
    }
    return result;
}

} // namespace

// The reply goes into the run's record, so a score's proof holds what the
// server answered; a replay sends nothing.
HttpResult httpExchange(const HttpRequest& request) { return recordedHttpExchange(request, exchangeLive); }

} // namespace platform
