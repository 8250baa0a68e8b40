// Termination by signal: the signals are blocked in every thread and taken
// by one with sigwait, so that stopping is ordinary code and not a handler.
#include <signal.h>
#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

#include "platform/ServerSystem.h"

namespace platform {

namespace {

// Turns SIGTERM and SIGINT into a return value, and gives the server its clocks, a path test and a
// way to find and cut its own connections. holdTerminationSignals has to run before
// waitForTerminationSignal, which takes the signal that raiseTermination or the system sends.
// openConnections yields descriptor numbers in the form abortConnection accepts.
sigset_t terminationSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

} // namespace

// New threads inherit the caller's mask, so this belongs before the first thread starts; a thread
// without the block could take SIGTERM by its default action and end the process.
void holdTerminationSignals() {
    sigset_t set = terminationSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    // A client that hangs up mid-reply must not end the server.
    signal(SIGPIPE, SIG_IGN);
}

int waitForTerminationSignal() {
    sigset_t set = terminationSet();
    int which = 0;
    while (sigwait(&set, &which) != 0) {
    }
    return which;
}

// Sent to the process, not the calling thread, so the thread in sigwait can take it whoever calls.
void raiseTermination() { kill(getpid(), SIGTERM); }

// Shuts down without closing: a thread blocked on the socket wakes, and the descriptor number
// stays taken until its owner closes it.
void abortConnection(intptr_t socket) { shutdown(static_cast<int>(socket), SHUT_RDWR); }

int64_t unixSeconds() { return static_cast<int64_t>(time(nullptr)); }

int64_t monotonicMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

bool pathExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

} // namespace platform

namespace platform {

std::vector<OpenConnection> openConnections(uint16_t localPort) {
    std::vector<OpenConnection> found;
    DIR* folder = opendir("/proc/self/fd");
    if (!folder) return found;
    while (dirent* entry = readdir(folder)) {
        char* end = nullptr;
        long fd = strtol(entry->d_name, &end, 10);
        // Skips "." and "..", which are not numbers, and the descriptor opendir itself holds.
        if (end == entry->d_name || *end != '\0' || fd == dirfd(folder)) continue;
        struct stat info {};
        if (fstat(static_cast<int>(fd), &info) != 0 || !S_ISSOCK(info.st_mode)) continue;
        sockaddr_storage local{}, peer{};
        socklen_t localLength = sizeof local, peerLength = sizeof peer;
        if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &localLength) != 0) continue;
        // A listening socket has no peer, so it fails here and stays out of the list.
        if (getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) continue;
        uint16_t port = 0;
        char host[INET6_ADDRSTRLEN] = "";
        uint16_t peerPort = 0;
        if (local.ss_family == AF_INET) port = ntohs(reinterpret_cast<sockaddr_in*>(&local)->sin_port);
        else if (local.ss_family == AF_INET6) port = ntohs(reinterpret_cast<sockaddr_in6*>(&local)->sin6_port);
        else continue;
        if (port != localPort) continue;
        if (peer.ss_family == AF_INET) {
            inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(&peer)->sin_addr, host, sizeof host);
            peerPort = ntohs(reinterpret_cast<sockaddr_in*>(&peer)->sin_port);
        } else if (peer.ss_family == AF_INET6) {
            inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(&peer)->sin6_addr, host, sizeof host);
            peerPort = ntohs(reinterpret_cast<sockaddr_in6*>(&peer)->sin6_port);
        }
        // The number is not duplicated; it means this connection only until its owner closes it.
        found.push_back(OpenConnection{static_cast<intptr_t>(fd), std::string(host) + ":" + std::to_string(peerPort)});
    }
    closedir(folder);
    return found;
}

} // namespace platform
