// A small HTTP server on 127.0.0.1 for the submission tests: it takes
// requests on a port chosen free at start, keeps what it received, and
// answers each as the test asks, or accepts and never answers at all.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct ReceivedRequest {
    std::string method;
    std::string target; // the path, or the whole URL when sent to a proxy
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The value of the first header of that name (case-insensitive), or
    // "<none>".
    std::string header(const std::string& name) const;
};

class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();

    // How the following requests are answered.
    void answer(int status, std::string body);
    // Accept the connection, read nothing and say nothing.
    void stayQuiet();
    // Answer the headers at once, then the body a byte every `gapMs`.
    void trickle(int status, std::string body, int gapMs);

    std::vector<ReceivedRequest> received();
    uint16_t port() const { return listenPort; }
    // "127.0.0.1:PORT"
    std::string address() const;

    // A port on loopback that nothing listens on.
    static uint16_t closedPort();

private:
    void run();
    void serve(int socket);

    int listenSocket = -1;
    uint16_t listenPort = 0;
    std::atomic<bool> stopping{false};
    std::mutex lock;
    int status = 200;
    std::string body = "0";
    bool quiet = false;
    int trickleGapMs = 0; // 0: the whole reply at once
    std::vector<ReceivedRequest> requests;
    std::vector<int> heldSockets; // quiet connections, closed at the end
    std::thread thread;
};
