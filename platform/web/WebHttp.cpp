// The game's HTTP library in the browser: fetch, to the server the page
// came from whatever host the game names, since a page may only talk to
// its own origin. The exchange waits for the reply while the page stays
// live; the game's one thread is blocked in it as it would be anywhere.
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Http.h"
#include "platform/web/WebPage.h"

namespace {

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

// The content type is the one header the form sends; the browser writes
// the rest itself.
std::string contentTypeOf(const std::vector<std::string>& headers) {
    const std::string name = "content-type:";
    for (const std::string& line : headers) {
        std::string lower = line;
        for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (lower.rfind(name, 0) != 0) continue;
        size_t start = line.find_first_not_of(' ', name.size());
        return start == std::string::npos ? std::string() : line.substr(start);
    }
    return "application/x-www-form-urlencoded";
}

} // namespace

namespace platform {

HttpResult httpExchange(const HttpRequest& request) {
    std::string type = contentTypeOf(request.headers);
    // fetch cannot tell the connection from the reply: one deadline for both.
    int timeoutMs = static_cast<int>(std::min<uint64_t>(uint64_t(request.connectSeconds + request.replySeconds) * 1000, INT32_MAX));
    int status = -1, size = 0;
    char* reply = web_post_form(request.path.c_str(), type.c_str(), request.body.data(), static_cast<int>(request.body.size()), timeoutMs,
        &status, &size);
    web::noteYield();
    std::string text(reply ? reply : "", reply ? static_cast<size_t>(size) : 0);
    std::free(reply);
    HttpResult result;
    if (status < 0) {
        result.outcome = HttpOutcome::FAILED;
        result.failureText = text.empty() ? "Servern kan inte nås / The server cannot be reached" : text;
        return result;
    }
    result.outcome = HttpOutcome::REPLY;
    result.status = status;
    if (text.size() > request.maxReplyBytes) text.resize(request.maxReplyBytes);
    result.body = std::move(text);
    return result;
}

} // namespace platform
