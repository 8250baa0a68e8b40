#include "server/SqliteStore.h"

#include <sqlite3.h>

#include <filesystem>
#include <unordered_map>

class SqliteStore::Connection : public SqlConnection {
public:
    explicit Connection(sqlite3* opened) : db(opened) {}
    ~Connection() override {
        for (auto& kept : prepared) sqlite3_finalize(kept.second);
        sqlite3_close_v2(db);
    }

    StoreStatus execute(const std::string& sql, const std::vector<SqlValue>& params, std::vector<SqlRow>* rows) override {
        // The server runs the same few statements again and again: each is
        // compiled once and kept.
        sqlite3_stmt* statement = nullptr;
        auto kept = prepared.find(sql);
        int code = SQLITE_OK;
        if (kept != prepared.end()) {
            statement = kept->second;
        } else {
            code = sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
            if (code != SQLITE_OK) return fail(code);
            prepared.emplace(sql, statement);
        }
        for (size_t i = 0; i < params.size(); ++i) {
            int at = static_cast<int>(i + 1);
            if (std::holds_alternative<int64_t>(params[i])) {
                sqlite3_bind_int64(statement, at, std::get<int64_t>(params[i]));
            } else if (std::holds_alternative<std::string>(params[i])) {
                // The text outlives the statement's run: the bindings are
                // cleared below before `params` goes away, so no copy.
                const std::string& s = std::get<std::string>(params[i]);
                sqlite3_bind_text(statement, at, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            } else {
                sqlite3_bind_null(statement, at);
            }
        }
        while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
            if (!rows) continue;
            SqlRow row;
            int columns = sqlite3_column_count(statement);
            for (int c = 0; c < columns; ++c) {
                if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
                    row.emplace_back();
                } else {
                    const unsigned char* t = sqlite3_column_text(statement, c);
                    row.emplace_back(std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(statement, c))));
                }
            }
            rows->push_back(std::move(row));
        }
        StoreStatus outcome = code == SQLITE_DONE ? StoreStatus::OK : fail(code);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return outcome;
    }

    std::string lastError() const override { return error; }

private:
    StoreStatus fail(int code) {
        error = sqlite3_errmsg(db);
        int primary = code & 0xFF;
        if (primary == SQLITE_FULL) return StoreStatus::FULL;
        if (primary == SQLITE_IOERR && sqlite3_system_errno(db) == 28 /* ENOSPC */) return StoreStatus::FULL;
        if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY) return StoreStatus::DUPLICATE;
        return StoreStatus::FAILED;
    }

    sqlite3* db;
    std::string error;
    std::unordered_map<std::string, sqlite3_stmt*> prepared;
};

class SqliteStore::Lease : public SqlLease {
public:
    Lease(std::mutex& turn, Connection& lent) : hold(turn), c(lent) {}
    SqlConnection& connection() override { return c; }

private:
    std::unique_lock<std::mutex> hold;
    Connection& c;
};

SqliteStore::~SqliteStore() = default;

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path, std::string& error) {
    std::filesystem::path file(path);
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    sqlite3* db = nullptr;
    // The lease already lets one thread at a time at the connection, so
    // SQLite's own locking of every call would only be paid twice.
    int code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 10000);
    std::unique_ptr<SqliteStore> store(new SqliteStore());
    store->connection = std::make_unique<Connection>(db);
    // In WAL mode a commit is safe from a killed process as soon as it
    // returns; NORMAL syncs at checkpoints, which keeps the file whole on a
    // power cut at the price of the last commits.
    std::vector<SqlRow> rows;
    if (store->connection->execute("PRAGMA journal_mode=WAL", {}, &rows) != StoreStatus::OK || rows.empty() || rows[0][0].value_or("") != "wal") {
        error = "cannot switch " + path + " to write-ahead logging: " + store->connection->lastError();
        return nullptr;
    }
    store->connection->execute("PRAGMA synchronous=NORMAL", {}, nullptr);
    store->connection->execute("PRAGMA foreign_keys=ON", {}, nullptr);
    return store;
}

std::unique_ptr<SqlLease> SqliteStore::lease() { return std::make_unique<Lease>(turn, *connection); }
