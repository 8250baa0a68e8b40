// The server's command line: options, then an optional command with its
// arguments. Reading it has no side effects, so it can be tested alone.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "online/FormScrambler.h"

struct ServerOptions {
    std::string listenHost = "127.0.0.1";
    uint16_t listenPort = 8080; // 0: any free port, told on standard error
    std::string database;       // empty: the SQLite file in the data folder
    ScrambleKey scrambleKey{};
    int32_t currentVersionId = 1;
    std::string smtpUrl; // empty: reset links go to the log
    std::string mailFrom = "didavav@localhost";
    std::string publicUrl; // empty: http:// and the listening address
    std::string verifier;  // empty: didavav-headless beside this program
    std::string webRoot;   // the game's browser version, served at /spela/; empty: none
    bool webRootGiven = false;
    uint32_t replayTimeLimitSeconds = 30;
    uint32_t replayMemoryLimitMiB = 1024;
    uint32_t userRate = 10;    // submissions per user and minute, 0 for no limit
    uint32_t addressRate = 30; // per client address
    uint32_t threads = 16;
    uint32_t requestTimeLimitSeconds = 30; // the longest one connection may take
    std::vector<std::string> command;      // empty: serve
    bool help = false;
    bool version = false;
};

// False with a one-line `error` for an unknown option, a missing or bad
// value, or an unknown command. `scrambleKey` starts as the key given
// (from the environment or the built-in default).
bool parseServerOptions(const std::vector<std::string>& args, const ScrambleKey& defaultKey, ServerOptions& options, std::string& error);

// The browser version's folder when none is given: the web build's site
// folder of the source tree this program was built from, where it exists.
std::string defaultWebRoot();

// What --help prints.
std::string serverUsage();

// The SQLite file used when no --database is given:
// $XDG_DATA_HOME/didavav/scores.sqlite, else ~/.local/share/didavav/.
std::string defaultDatabaseUrl();
