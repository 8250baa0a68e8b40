/*
 * Sends each exchange through recordedHttpExchange and hands it exchangeLive as the way to reach
 * the network, so the recorder's layer sits in front of both the real library and the pretended
 * lack of it.
 */
#include "platform/headless/HeadlessHttp.h"

#include "platform/Http.h"
#ifdef _WIN32
#include "platform/common/WinInetHttp.h"
#else
#include "platform/common/CurlHttp.h"
#endif
#include "platform/common/RecordedHttp.h"
#include "platform/common/RunRecorder.h"
#include "platform/headless/HeadlessOptions.h"

namespace headless {

std::string httpMissingFunction;

} // namespace headless

namespace platform {

namespace {

HttpResult exchangeLive(const HttpRequest& request) {
    if (headless::httpMissing || !headless::httpMissingFunction.empty()) {
        HttpResult result;
        result.outcome = HttpOutcome::LIBRARY_MISSING;
        // An empty name stands for the whole library; when both settings are made, httpMissing
        // wins and the function's name is not reported.
        result.missingPart = headless::httpMissing ? std::string() : headless::httpMissingFunction;
        return result;
    }
#ifdef _WIN32
    return winInetExchange(request, nullptr);
#else
    return curlExchange(request, nullptr);
#endif
}

} // namespace

HttpResult httpExchange(const HttpRequest& request) { return recordedHttpExchange(request, exchangeLive); }

} // namespace platform
