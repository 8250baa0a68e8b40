// What the score server asks of the operating system: a helper program run
// under limits, the termination signals, cutting off a connection that takes
// too long, mail over SMTP, and a free-running clock. Only didavav-server
// links the backend behind this header (platform/server).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct LimitedRun {
    bool started = false;  // the program could be started at all
    int exitCode = -1;     // its exit status, -1 when it did not exit
    int signal = 0;        // the signal that ended it, 0 for none
    bool timedOut = false; // killed for running past the time limit
    std::string output;    // its standard output, cut at the output limit
};

// Runs `program` with `args` directly (never through a shell), standard
// input from nothing and standard error thrown away, in a process group of
// its own. Its address space is capped at `memoryBytes` and its processor
// time at the time limit; past `timeLimitMs` of wall time the whole group
// is killed.
LimitedRun runLimited(const std::string& program, const std::vector<std::string>& args, uint32_t timeLimitMs,
    uint64_t memoryBytes, size_t outputLimit);

// Keeps SIGTERM and SIGINT from ending the process so that one thread can
// wait for them. Call before any thread is started.
void holdTerminationSignals();
// Blocks until SIGTERM or SIGINT arrives; the signal's number.
int waitForTerminationSignal();
// Sends SIGTERM to this process (a wait above then returns).
void raiseTermination();

// The connected sockets of this process whose local port is `localPort`:
// the clients of a server listening there, each with its peer's address.
struct OpenConnection {
    intptr_t socket = -1;
    std::string peer;
};
std::vector<OpenConnection> openConnections(uint16_t localPort);
// Ends both directions of a connection at once, so that a thread blocked
// reading it returns.
void abortConnection(intptr_t socket);

struct MailMessage {
    std::string from;
    std::string to;
    std::string subject; // UTF-8
    std::string text;    // UTF-8, lines ended by "\n"
};
// Sends one message through the SMTP server at `url` ("smtp://HOST:PORT"
// or "smtps://..."), with `user` and `password` when not empty. False
// with the reason in `error` when it did not go out.
bool sendMail(const std::string& url, const std::string& user, const std::string& password, const MailMessage& message,
    std::string& error);

// Seconds since the epoch, and milliseconds of a clock that never steps.
int64_t unixSeconds();
int64_t monotonicMilliseconds();

// Whether a file or folder exists; false on any error.
bool pathExists(const std::string& path);

} // namespace platform
