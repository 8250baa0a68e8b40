// The embedded backend: one SQLite file in write-ahead-log mode, one
// connection shared by turns (SQLite writes one at a time anyway).
#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "server/SqlStore.h"

struct sqlite3;

class SqliteStore : public SqlStore {
public:
    ~SqliteStore() override;
    // Opens (creating it and its folder when missing) the file at `path`.
    static std::unique_ptr<SqliteStore> open(const std::string& path, std::string& error);

protected:
    std::unique_ptr<SqlLease> lease() override;
    bool isPostgresql() const override { return false; }
    const char* beginStatement() const override { return "BEGIN IMMEDIATE"; }

private:
    class Connection;
    class Lease;
    SqliteStore() = default;
    std::mutex turn;
    std::unique_ptr<Connection> connection;
};
