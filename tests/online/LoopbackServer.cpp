#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

int bindLoopback(uint16_t& port) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) std::abort();
    int yes = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads back which one it chose.
    address.sin_port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) std::abort();
    socklen_t length = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return s;
}

bool readMore(int s, std::string& into) {
    pollfd p{s, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) return false;
    char chunk[4096];
    ssize_t got = recv(s, chunk, sizeof chunk, 0);
    if (got <= 0) return false;
    into.append(chunk, static_cast<size_t>(got));
    return true;
}

const char* reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

std::string ReceivedRequest::header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
    return "<none>";
}

LoopbackServer::LoopbackServer() {
    listenSocket = bindLoopback(listenPort);
    // Listening starts before the thread does, so a client can connect as soon as the constructor
    // returns.
    listen(listenSocket, 8);
    thread = std::thread([this] { run(); });
}

// The join must come before the closes: the server thread uses the listening socket and adds to
// heldSockets without the lock.
LoopbackServer::~LoopbackServer() {
    stopping = true;
    thread.join();
    for (int s : heldSockets) close(s);
    close(listenSocket);
}

void LoopbackServer::answer(int newStatus, std::string newBody) {
    std::lock_guard<std::mutex> guard(lock);
    status = newStatus;
    body = std::move(newBody);
    quiet = false;
    trickleGapMs = 0;
}

void LoopbackServer::trickle(int newStatus, std::string newBody, int gapMs) {
    // answer takes the lock itself, so it has to run before the guard here; a std::mutex cannot be
    // locked twice by one thread. It also ends a quiet spell.
    answer(newStatus, std::move(newBody));
    std::lock_guard<std::mutex> guard(lock);
    trickleGapMs = gapMs;
}

void LoopbackServer::stayQuiet() {
    std::lock_guard<std::mutex> guard(lock);
    quiet = true;
}

std::vector<ReceivedRequest> LoopbackServer::received() {
    std::lock_guard<std::mutex> guard(lock);
    return requests;
}

std::string LoopbackServer::address() const { return "127.0.0.1:" + std::to_string(listenPort); }

uint16_t LoopbackServer::closedPort() {
    uint16_t port = 0;
    // The socket was bound but never listened, and is closed at once, which leaves a port number
    // with no server of ours behind it.
    close(bindLoopback(port));
    return port;
}

void LoopbackServer::run() {
    while (!stopping) {
        pollfd p{listenSocket, POLLIN, 0};
        // The 50 ms limit makes the loop look at stopping again even when no client comes.
        if (poll(&p, 1, 50) <= 0) continue;
        int s = accept(listenSocket, nullptr, nullptr);
        if (s < 0) continue;
        bool beQuiet;
        {
            std::lock_guard<std::mutex> guard(lock);
            beQuiet = quiet;
        }
        if (beQuiet) {
            // The connection is kept open so that the client waits for an answer instead of seeing
            // a close; the destructor closes it.
            heldSockets.push_back(s);
            continue;
        }
        serve(s);
        close(s);
    }
}

void LoopbackServer::serve(int s) {
    std::string data;
    size_t headerEnd;
    // A client that closes or sends nothing for five seconds before the blank line is dropped
    // without being recorded.
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos)
        if (!readMore(s, data)) return;

    ReceivedRequest request;
    std::string head = data.substr(0, headerEnd);
    size_t lineEnd = head.find("\r\n");
    std::string requestLine = head.substr(0, lineEnd);
    size_t space1 = requestLine.find(' '), space2 = requestLine.rfind(' ');
    request.method = requestLine.substr(0, space1);
    // For "POST /a HTTP/1.1" the spaces are at 4 and 7, so the target is the 2 characters from 5:
    // "/a".
    request.target = requestLine.substr(space1 + 1, space2 - space1 - 1);
    size_t at = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (at < head.size()) {
        size_t end = head.find("\r\n", at);
        if (end == std::string::npos) end = head.size();
        std::string line = head.substr(at, end - at);
        size_t colon = line.find(':');
        std::string value = colon == std::string::npos ? std::string() : line.substr(colon + 1);
        while (!value.empty() && value[0] == ' ') value.erase(0, 1);
        request.headers.emplace_back(line.substr(0, colon), value);
        at = end + 2;
    }
    size_t length = static_cast<size_t>(std::atol(request.header("Content-Length").c_str()));
    request.body = data.substr(headerEnd + 4);
    while (request.body.size() < length)
        if (!readMore(s, request.body)) break;

    std::string reply;
    size_t headLength = 0;
    int gapMs = 0;
    {
        std::lock_guard<std::mutex> guard(lock);
        // Recorded before any of the reply is sent, so a client that has its answer will find its
        // request in received().
        requests.push_back(request);
        reply = "HTTP/1.1 " + std::to_string(status) + " " + reason(status) + "\r\nContent-Type: text/plain\r\nContent-Length: " +
            std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
        headLength = reply.size();
        reply += body;
        gapMs = trickleGapMs;
    }
    size_t sent = 0;
    while (sent < reply.size()) {
        if (gapMs > 0 && sent >= headLength) {
            if (stopping) break;
            poll(nullptr, 0, gapMs);
        }
        // When trickling, the head goes first without a pause and the body follows one byte at a
        // time: "abc" with a gap of 100 takes about 300 ms.
        size_t piece = gapMs > 0 ? (sent < headLength ? headLength - sent : 1) : reply.size() - sent;
        // MSG_NOSIGNAL turns a write to a closed connection into an error here instead of a
        // SIGPIPE that would end the test process.
        ssize_t n = send(s, reply.data() + sent, piece, MSG_NOSIGNAL);
        if (n <= 0) break; // the client stopped reading: it had enough
        sent += static_cast<size_t>(n);
    }
}
