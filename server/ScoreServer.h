// The platform's web server for our game: the score form, the replay proof,
// and the pages the game opens, over cpp-httplib on one store.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "platform/ServerSystem.h"
#include "server/GameSite.h"
#include "server/RateLimiter.h"
#include "server/ReplayVerifier.h"
#include "server/ScoreStore.h"
#include "server/ServerOptions.h"

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

constexpr size_t REPLAY_MAX_BYTES = 4 * 1024 * 1024;
constexpr int64_t REPLAY_TOKEN_SECONDS = 15 * 60;
constexpr int64_t RESET_LINK_SECONDS = 60 * 60;

class ScoreServer {
public:
    ScoreServer(const ServerOptions& options, ScoreStore& store);
    ~ScoreServer();

    // Binds the listening socket; false with `error` when it cannot.
    bool bind(std::string& error);
    // The port bound (the free one found for port 0).
    uint16_t port() const { return boundPort; }
    // Serves until stop(), from any thread and at any time; the requests in
    // flight are finished first.
    void run();
    void stop();

    // Writes one line to the log (standard error), whole.
    static void log(const std::string& line);

private:
    void routes();
    void submit(const httplib::Request& req, httplib::Response& res);
    void replay(const httplib::Request& req, httplib::Response& res);
    void registration(const httplib::Request& req, httplib::Response& res);
    void passwordRequest(const httplib::Request& req, httplib::Response& res);
    void newPassword(const httplib::Request& req, httplib::Response& res);
    void ranking(const httplib::Request& req, httplib::Response& res);
    void gameFile(const std::string& name, httplib::Response& res);
    bool passwordAccepted(const StoredUser& user, const std::string& password);
    StoreStatus buildKnown(uint32_t integrity, uint32_t length, bool& known);
    void sendResetLink(const StoredUser& user, const std::string& link);
    std::string userTag(const std::string& mail) const;
    void watchConnections();
    void sendMails();

    ServerOptions options;
    ScoreStore& store;
    std::unique_ptr<httplib::Server> http;
    uint16_t boundPort = 0;
    RateLimiter perUser;
    RateLimiter perAddress;
    RateLimiter formPosts; // the pages' forms, per address
    ReplayVerifier verifier;
    GameSite site;      // the game's browser version at /spela/
    std::string logKey; // keys the tags that stand for addresses in the log

    // Passwords already checked against a user's hash, as keyed digests, so
    // that a player's repeated submissions cost one Argon2id check only.
    std::mutex cacheLock;
    std::unordered_map<int64_t, std::string> checkedPasswords;
    std::string cacheKey;

    std::mutex buildLock;
    std::unordered_map<uint64_t, bool> knownBuilds; // what the store said lately
    int64_t buildsCheckedAt = 0;

    std::atomic<bool> stopping{false};
    std::mutex stopLock;
    std::condition_variable stopped;
    std::thread watchdog;
    std::mutex mailLock;
    std::condition_variable mailReady;
    std::deque<platform::MailMessage> outbox;
    std::thread mailer;
};
