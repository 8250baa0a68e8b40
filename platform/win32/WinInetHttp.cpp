#include "platform/common/WinInetHttp.h"

#include <windows.h>
#include <wininet.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/win32/WideText.h"

namespace platform::win32 {

namespace {

// The calls of WinINet we use, resolved by name: the game's seven and the
// two for time-outs and the reply's status.
struct WinInet {
    HMODULE module = nullptr;
    decltype(&InternetOpenA) open = nullptr;
    decltype(&InternetConnectA) connect = nullptr;
    decltype(&InternetReadFile) readFile = nullptr;
    decltype(&InternetGetLastResponseInfoA) lastResponseInfo = nullptr;
    decltype(&HttpOpenRequestA) openRequest = nullptr;
    decltype(&HttpSendRequestA) sendRequest = nullptr;
    decltype(&InternetCloseHandle) closeHandle = nullptr;
    decltype(&InternetSetOptionA) setOption = nullptr;
    decltype(&HttpQueryInfoA) queryInfo = nullptr;
    decltype(&InternetSetStatusCallbackA) setStatusCallback = nullptr; // optional: when the connection stands
};

WinInet inet;
bool ready = false;

template <typename F>
bool resolve(HMODULE module, const char* name, F& function) {
    function = reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
    return function != nullptr;
}

// Empty when WinINet is ready, else what is missing: the library (an empty
// part, set in `libraryMissing`) or the name of the first call it lacks.
bool load(std::string& missingPart) {
    if (ready) return true;
    missingPart.clear();
    if (!inet.module) inet.module = LoadLibraryW(L"wininet.dll");
    if (!inet.module) return false;
    struct Entry {
        const char* name;
        bool found;
    } entries[] = {
        {"InternetOpenA", resolve(inet.module, "InternetOpenA", inet.open)},
        {"InternetConnectA", resolve(inet.module, "InternetConnectA", inet.connect)},
        {"InternetReadFile", resolve(inet.module, "InternetReadFile", inet.readFile)},
        {"InternetGetLastResponseInfoA", resolve(inet.module, "InternetGetLastResponseInfoA", inet.lastResponseInfo)},
        {"HttpOpenRequestA", resolve(inet.module, "HttpOpenRequestA", inet.openRequest)},
        {"HttpSendRequestA", resolve(inet.module, "HttpSendRequestA", inet.sendRequest)},
        {"InternetCloseHandle", resolve(inet.module, "InternetCloseHandle", inet.closeHandle)},
        {"InternetSetOptionA", resolve(inet.module, "InternetSetOptionA", inet.setOption)},
        {"HttpQueryInfoA", resolve(inet.module, "HttpQueryInfoA", inet.queryInfo)},
    };
    for (const Entry& entry : entries) {
        if (!entry.found) {
            missingPart = entry.name;
            return false;
        }
    }
    resolve(inet.module, "InternetSetStatusCallbackA", inet.setStatusCallback);
    ready = true; // kept for the process, like the library the game was written for
    return true;
}

// One line saying why a call failed: WinINet's own text of a server's
// answer if it kept one, else the system's text for the error number.
std::string failureText(DWORD error) {
    char buffer[1024];
    DWORD code = 0, length = sizeof buffer;
    std::string text;
    if (inet.lastResponseInfo(&code, buffer, &length) && length > 0 && length < sizeof buffer) text.assign(buffer, length);
    if (text.empty()) {
        wchar_t* message = nullptr;
        DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_FROM_SYSTEM |
                FORMAT_MESSAGE_IGNORE_INSERTS,
            inet.module, error, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
        if (n && message) text = narrow(message, static_cast<int>(n));
        if (message) LocalFree(message);
    }
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (text.empty()) text = "WinINet-fel / WinINet error " + std::to_string(error);
    return text;
}

// What the worker and the waiting caller share. The caller may give up and
// leave; the worker then finishes on its own and the last owner frees it.
struct Exchange {
    HttpRequest request;
    std::mutex lock;
    HINTERNET session = nullptr;
    bool abandoned = false; // the handles are closed: every call fails now
    std::atomic<bool> connected{false};
    HttpResult result;
    HANDLE done = nullptr;

    ~Exchange() {
        if (done) CloseHandle(done);
    }

    void abandon() {
        std::lock_guard<std::mutex> guard(lock);
        abandoned = true;
        // Closing the session ends every wait of WinINet on its requests.
        if (session) inet.closeHandle(session);
        session = nullptr;
    }
};

// The same words as the other programs for a deadline that passed.
constexpr const char* NO_CONNECTION_IN_TIME = "Ingen anslutning i tid / No connection in time";
constexpr const char* NO_ANSWER_IN_TIME = "Servern svarade inte i tid / The server did not answer in time";

HttpResult failedWith(std::string text) {
    HttpResult result;
    result.outcome = HttpOutcome::FAILED;
    result.failureText = std::move(text);
    return result;
}

HttpResult failed(DWORD error, const Exchange& exchange) {
    if (error == ERROR_INTERNET_TIMEOUT) return failedWith(exchange.connected ? NO_ANSWER_IN_TIME : NO_CONNECTION_IN_TIME);
    return failedWith(failureText(error));
}

void CALLBACK statusCallback(HINTERNET, DWORD_PTR context, DWORD status, void*, DWORD) {
    if (status == INTERNET_STATUS_CONNECTED_TO_SERVER && context) reinterpret_cast<Exchange*>(context)->connected = true;
}

void setTimeouts(HINTERNET handle, const HttpRequest& request) {
    DWORD connect = request.connectSeconds * 1000, reply = request.replySeconds * 1000;
    inet.setOption(handle, INTERNET_OPTION_CONNECT_TIMEOUT, &connect, sizeof connect);
    inet.setOption(handle, INTERNET_OPTION_SEND_TIMEOUT, &reply, sizeof reply);
    inet.setOption(handle, INTERNET_OPTION_RECEIVE_TIMEOUT, &reply, sizeof reply);
}

HttpResult run(Exchange& exchange) {
    const HttpRequest& request = exchange.request;
    HINTERNET session = inet.open(request.userAgent.c_str(), request.systemProxy ? INTERNET_OPEN_TYPE_PRECONFIG : INTERNET_OPEN_TYPE_DIRECT,
        nullptr, nullptr, 0);
    if (!session) return failed(GetLastError(), exchange);
    {
        std::lock_guard<std::mutex> guard(exchange.lock);
        if (exchange.abandoned) {
            inet.closeHandle(session);
            return failed(ERROR_INTERNET_OPERATION_CANCELLED, exchange);
        }
        exchange.session = session;
    }
    setTimeouts(session, request);
    if (inet.setStatusCallback) inet.setStatusCallback(session, statusCallback);
    DWORD_PTR context = reinterpret_cast<DWORD_PTR>(&exchange);
    HINTERNET connection = inet.connect(session, request.host.c_str(), request.port, "", "", INTERNET_SERVICE_HTTP, 0, context);
    if (!connection) return failed(GetLastError(), exchange);
    DWORD flags = INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_UI;
    if (request.tls) flags |= INTERNET_FLAG_SECURE;
    HINTERNET handle = inet.openRequest(connection, request.method.c_str(), request.path.c_str(), nullptr, nullptr, nullptr, flags, context);
    if (!handle) return failed(GetLastError(), exchange);
    std::string headers;
    for (const std::string& line : request.headers) headers += (headers.empty() ? "" : "\r\n") + line;
    if (!inet.sendRequest(handle, headers.empty() ? nullptr : headers.c_str(), static_cast<DWORD>(headers.size()),
            const_cast<char*>(request.body.data()), static_cast<DWORD>(request.body.size())))
        return failed(GetLastError(), exchange);

    HttpResult result;
    DWORD status = 0, size = sizeof status;
    if (inet.queryInfo(handle, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr)) result.status = static_cast<int>(status);
    char buffer[8192];
    while (result.body.size() < request.maxReplyBytes) {
        DWORD got = 0;
        if (!inet.readFile(handle, buffer, sizeof buffer, &got)) return failed(GetLastError(), exchange);
        if (got == 0) break;
        result.body.append(buffer, got);
    }
    // A longer reply is cut and still counts as a reply.
    if (result.body.size() > request.maxReplyBytes) result.body.resize(request.maxReplyBytes);
    result.outcome = HttpOutcome::REPLY;
    return result;
}

} // namespace

} // namespace platform::win32

namespace platform {

using namespace win32;

HttpResult winInetExchange(const HttpRequest& request, const HttpKeepGoing& keepGoing) {
    HttpResult missing;
    missing.outcome = HttpOutcome::LIBRARY_MISSING;
    if (!load(missing.missingPart)) return missing;

    auto exchange = std::make_shared<Exchange>();
    exchange->request = request;
    exchange->done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!exchange->done) return failedWith(failureText(GetLastError()));
    std::thread worker([exchange] {
        HttpResult result = run(*exchange);
        {
            std::lock_guard<std::mutex> guard(exchange->lock);
            if (exchange->session) inet.closeHandle(exchange->session); // and with it the connection and request
            exchange->session = nullptr;
            exchange->result = std::move(result);
        }
        SetEvent(exchange->done);
    });

    // Deadlines, not silences: the connection's time, then the reply's from
    // the moment the connection stands.
    ULONGLONG start = GetTickCount64();
    ULONGLONG connectDeadline = start + static_cast<ULONGLONG>(request.connectSeconds) * 1000;
    ULONGLONG replyDeadline = 0;
    HttpResult outcome;
    for (;;) {
        if (WaitForSingleObject(exchange->done, 50) == WAIT_OBJECT_0) {
            worker.join();
            std::lock_guard<std::mutex> guard(exchange->lock);
            return exchange->result;
        }
        if (keepGoing && !keepGoing()) {
            outcome.outcome = HttpOutcome::CANCELLED;
            outcome.failureText = "Avbruten / Cancelled";
            break;
        }
        ULONGLONG now = GetTickCount64();
        if (exchange->connected && !replyDeadline) replyDeadline = now + static_cast<ULONGLONG>(request.replySeconds) * 1000;
        if (replyDeadline ? now >= replyDeadline : now >= connectDeadline) {
            outcome = failedWith(replyDeadline ? NO_ANSWER_IN_TIME : NO_CONNECTION_IN_TIME);
            break;
        }
    }
    // WinINet does not always give up a wait when its handles close; the
    // worker ends by itself and the last of us frees what it shares.
    exchange->abandon();
    worker.detach();
    return outcome;
}

} // namespace platform
