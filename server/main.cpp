// didavav-server: the score server. Without a command it serves until
// SIGTERM or SIGINT, finishing the requests in flight; the commands migrate
// the database, register a user, or record a known build, and stop.
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "online/FileIntegrity.h"
#include "online/ServerConfig.h"
#include "platform/ServerSystem.h"
#include "server/AccountRules.h"
#include "server/GameSite.h"
#include "server/ScoreServer.h"
#include "server/ScoreStore.h"
#include "server/Secrets.h"
#include "server/ServerOptions.h"

#ifndef DIDAVAV_VERSION
// Used only when the build does not define the macro itself.
#define DIDAVAV_VERSION "1.0"
#endif

namespace {

// Returns 1 so that callers can print the reason and leave with the exit status in a single
// return.
int fail(const std::string& text) {
    std::fprintf(stderr, "didavav-server: %s\n", text.c_str());
    return 1;
}

// The password is read as one line from standard input, so it never stands among the command's
// arguments. The checks run before the hash, and only the hash reaches the store.
int addUser(ScoreStore& store, const std::string& typed) {
    std::string mail = normalisedMail(typed);
    if (!plausibleMail(mail)) return fail("not an e-mail address the game can send: " + typed);
    std::string password;
    std::getline(std::cin, password);
    // getline removes the newline only. Input with CRLF line ends would otherwise leave a carriage
    // return that is checked and hashed as part of the password.
    if (!password.empty() && password.back() == '\r') password.pop_back();
    switch (passwordProblem(password)) {
    case PasswordProblem::TOO_SHORT: return fail("the password needs at least 6 characters");
    case PasswordProblem::TOO_LONG: return fail("the game sends 16 characters of password at most");
    case PasswordProblem::UNTYPABLE: return fail("the password has characters the game cannot type");
    default: break;
    }
    std::string hash = hashPassword(password);
    // An empty hash is the sign of failure and must not reach the store.
    if (hash.empty()) return fail("not enough memory to hash the password");
    StoreStatus added = store.addUser(mail, hash, platform::unixSeconds());
    // The insert itself reports an address that is taken, so no lookup comes before it.
    if (added == StoreStatus::DUPLICATE) return fail(mail + " is registered already");
    if (added != StoreStatus::OK) return fail("the database did not take the user");
    std::printf("registered %s\n", mail.c_str());
    return 0;
}

int addKnownBuild(ScoreStore& store, const std::string& path) {
    if (!platform::pathExists(path)) return fail("no such file: " + path);
    uint32_t length = 0;
    uint32_t integrity = fileIntegrityOf(path, length);
    // A length still at 0 counts as a failed read, whatever integrity value came back.
    if (length == 0) return fail("cannot read " + path);
    if (store.addKnownBuild(integrity, length, platform::unixSeconds()) != StoreStatus::OK) return fail("the database did not take the build");
    std::printf("known build: integrity %u, length %u\n", integrity, length);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Before any thread exists, so that every thread inherits it.
    platform::holdTerminationSignals();
    std::vector<std::string> args(argv + 1, argv + argc);
    ServerOptions options;
    std::string error;
    if (!parseServerOptions(args, serverConfig().scrambleKey, options, error)) {
        std::fprintf(stderr, "didavav-server: %s\n", error.c_str());
        // Status 2 sets a command line that cannot be parsed apart from the later failures, which
        // return 1 through fail.
        return 2;
    }
    if (options.help) {
        std::fputs(serverUsage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("didavav-server %s\n", DIDAVAV_VERSION);
        return 0;
    }
    // libsodium has to be initialised before its other functions are used, and addUser hashes
    // further down.
    if (!startSecrets()) return fail("libsodium cannot start");
    std::string url = options.database.empty() ? defaultDatabaseUrl() : options.database;
    std::unique_ptr<ScoreStore> store = openScoreStore(url, error);
    if (!store) return fail("cannot open the database: " + error);
    int version = 0;
    // Runs before serving and before every command, which is why the migrate command below has
    // only the version left to print.
    if (store->migrate(version) != StoreStatus::OK) return fail("cannot bring the database's schema up to date");

    if (!options.command.empty()) {
        const std::string& command = options.command[0];
        if (command == "migrate") {
            std::printf("schema version %d\n", version);
            return 0;
        }
        // The words are indexed without a check, so parseServerOptions must already have refused
        // incomplete commands. Whatever is neither migrate nor adduser goes to addKnownBuild.
        if (command == "adduser") return addUser(*store, options.command[1]);
        return addKnownBuild(*store, options.command[2]);
    }

    // Only a folder named explicitly has to hold a site; without one the server starts regardless.
    if (options.webRootGiven && !GameSite(options.webRoot).present()) return fail("no game site (index.html) in " + options.webRoot);
    ScoreServer server(options, *store);
    if (!server.bind(error)) return fail(error);
    ScoreServer::log("listening on http://" + options.listenHost + ":" + std::to_string(server.port()) + " (schema version " + std::to_string(version) + ")");
    // Waits for the held signals while the main thread is inside run. It uses the server by
    // reference, so it must be joined before the server is destroyed.
    std::thread signals([&server] {
        int which = platform::waitForTerminationSignal();
        ScoreServer::log(std::string("stopping on ") + (which == 2 ? "SIGINT" : "SIGTERM") + ", finishing the requests in flight");
        // Can also come after run has returned, when raiseTermination woke this thread.
        server.stop();
    });
    server.run();
    platform::raiseTermination(); // wakes the waiting thread if the server stopped by itself
    // Destroying a thread that is still joinable would end the process through std::terminate.
    signals.join();
    ScoreServer::log("stopped");
    return 0;
}
