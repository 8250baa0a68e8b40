// The score store written once over plain SQL: the backends only open
// connections and run one parameterised statement at a time. Statements are
// written with "?" for their parameters; a backend that numbers them
// ($1, $2, ...) rewrites them.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "server/ScoreStore.h"

using SqlValue = std::variant<std::nullptr_t, int64_t, std::string>;
using SqlRow = std::vector<std::optional<std::string>>;

class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    // Runs one statement; its rows, as text, into `rows` when given.
    virtual StoreStatus execute(const std::string& sql, const std::vector<SqlValue>& params, std::vector<SqlRow>* rows) = 0;
    // The last failure, for the log.
    virtual std::string lastError() const = 0;
};

// A connection lent for the length of one call, given back on destruction.
class SqlLease {
public:
    virtual ~SqlLease() = default;
    virtual SqlConnection& connection() = 0;
};

class SqlStore : public ScoreStore {
public:
    StoreStatus migrate(int& version) override;
    StoreStatus ping() override;
    StoreStatus findUser(const std::string& mail, StoredUser& user) override;
    StoreStatus addUser(const std::string& mail, const std::string& passwordHash, int64_t now) override;
    StoreStatus addSubmission(const NewSubmission& submission, int64_t& id) override;
    StoreStatus takeReplay(const std::string& tokenHash, int64_t now, PendingReplay& replay) override;
    StoreStatus setVerification(int64_t submissionId, Verification verification) override;
    StoreStatus ranking(int64_t offset, int64_t limit, std::vector<RankedScore>& rows, int64_t& total) override;
    StoreStatus countSubmissions(int64_t& count) override;
    StoreStatus addReset(int64_t userId, const std::string& tokenHash, int64_t expires) override;
    StoreStatus useReset(const std::string& tokenHash, int64_t now, const std::string& passwordHash) override;
    StoreStatus addKnownBuild(uint32_t integrity, uint32_t length, int64_t now) override;
    StoreStatus isKnownBuild(uint32_t integrity, uint32_t length, bool& known) override;

protected:
    virtual std::unique_ptr<SqlLease> lease() = 0;
    virtual bool isPostgresql() const = 0;
    virtual const char* beginStatement() const = 0;

private:
    // Runs `work` inside one transaction on one connection: committed when
    // it returns OK, rolled back otherwise.
    template <typename Work>
    StoreStatus inTransaction(Work work);
};

int64_t sqlNumber(const std::optional<std::string>& text);
