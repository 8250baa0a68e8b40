// The shared backend: PostgreSQL through libpq, a few connections lent out
// one call at a time, so that several servers can rank from one database.
#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/SqlStore.h"

class PostgresStore : public SqlStore {
public:
    ~PostgresStore() override;
    // Connects `connections` times to the database at `url`.
    static std::unique_ptr<PostgresStore> open(const std::string& url, int connections, std::string& error);

protected:
    std::unique_ptr<SqlLease> lease() override;
    bool isPostgresql() const override { return true; }
    const char* beginStatement() const override { return "BEGIN"; }

private:
    class Connection;
    class Lease;
    PostgresStore() = default;
    std::mutex lock;
    std::condition_variable returned;
    std::vector<std::unique_ptr<Connection>> idle;
};
