// Where the server keeps its users, scores, reset links and known builds:
// one small interface, two real backends (SQLite embedded, PostgreSQL for a
// shared database). Every statement is parameterised; every call reports
// whether it worked, and a full disk is told apart from other failures so
// that the player gets a clear answer.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class StoreStatus { OK,
    DUPLICATE,
    NOT_FOUND,
    FULL,
    FAILED };

// What the replay of a score's record showed.
enum class Verification { NONE,
    PENDING,
    VERIFIED,
    FLAGGED };
const char* verificationName(Verification v);
Verification verificationFromName(const std::string& name);

struct StoredUser {
    int64_t id = 0;
    std::string mail;
    std::string passwordHash;
};

struct NewSubmission {
    int64_t userId = 0;
    std::string address; // the client's address
    int32_t score = 0;   // as sent: negative when the game saw tampering
    int32_t bestPlayTime = 0;
    int32_t totalPlayTime = 0;
    int32_t processorSpeed = 0;
    std::string processor;
    uint32_t integrity = 0;
    uint32_t fileLength = 0;
    bool tampered = false;
    bool buildKnown = true;
    Verification verification = Verification::NONE;
    std::string replayTokenHash; // empty when no proof is asked for
    int64_t replayExpires = 0;
    int64_t submittedAt = 0;
};

struct RankedScore {
    int64_t rank = 0;
    std::string mail;
    int32_t score = 0;
    int32_t bestPlayTime = 0;
    int64_t submittedAt = 0;
    bool verified = false;
};

struct PendingReplay {
    int64_t submissionId = 0;
    int32_t score = 0;
};

class ScoreStore {
public:
    virtual ~ScoreStore() = default;

    // Brings the schema up to the newest migration; `version` is then the
    // schema's number.
    virtual StoreStatus migrate(int& version) = 0;
    // Answers when the database does.
    virtual StoreStatus ping() = 0;

    virtual StoreStatus findUser(const std::string& mail, StoredUser& user) = 0;
    // DUPLICATE when the address is registered already.
    virtual StoreStatus addUser(const std::string& mail, const std::string& passwordHash, int64_t now) = 0;

    virtual StoreStatus addSubmission(const NewSubmission& submission, int64_t& id) = 0;
    // The score waiting for the record behind `tokenHash`, the token used
    // up at once. NOT_FOUND when it is unknown, used or expired.
    virtual StoreStatus takeReplay(const std::string& tokenHash, int64_t now, PendingReplay& replay) = 0;
    virtual StoreStatus setVerification(int64_t submissionId, Verification verification) = 0;

    // Each user's best rankable score, best first, from `offset`;
    // `total` is how many users are ranked.
    virtual StoreStatus ranking(int64_t offset, int64_t limit, std::vector<RankedScore>& rows, int64_t& total) = 0;
    virtual StoreStatus countSubmissions(int64_t& count) = 0;

    virtual StoreStatus addReset(int64_t userId, const std::string& tokenHash, int64_t expires) = 0;
    // Sets the new password hash of the reset behind `tokenHash` and uses
    // the reset up. NOT_FOUND when it is unknown, used or expired.
    virtual StoreStatus useReset(const std::string& tokenHash, int64_t now, const std::string& passwordHash) = 0;

    virtual StoreStatus addKnownBuild(uint32_t integrity, uint32_t length, int64_t now) = 0;
    // True when it was recorded, or when no build is recorded at all.
    virtual StoreStatus isKnownBuild(uint32_t integrity, uint32_t length, bool& known) = 0;
};

// "sqlite:PATH" or "postgresql://..." (also "postgres://..."). Null with
// `error` set when the URL names neither or the database cannot be opened.
std::unique_ptr<ScoreStore> openScoreStore(const std::string& url, std::string& error);
