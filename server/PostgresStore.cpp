/*
 * Keeps a fixed pool of PostgreSQL connections and runs statements on them. open fills idle, lease
 * takes one connection out or waits for one, and destroying the Lease puts it back and wakes a
 * waiter. The mutex guards only idle; a lent connection is used without it, as it has one holder
 * at a time. Leases refer to the store and must end before it does.
 */
#include "server/PostgresStore.h"

#include <libpq-fe.h>

namespace {

// "?" placeholders as PostgreSQL numbers them. No statement of ours has a
// question mark inside a literal.
std::string numbered(const std::string& sql) {
    // Numbers run from left to right: "a = ? AND b = ?" becomes "a = $1 AND b = $2", matching the
    // order of params.
    std::string out;
    int n = 0;
    for (char c : sql) {
        if (c == '?') out += "$" + std::to_string(++n);
        else out += c;
    }
    return out;
}

} // namespace

class PostgresStore::Connection : public SqlConnection {
public:
    explicit Connection(PGconn* connection) : pg(connection) {}
    ~Connection() override { PQfinish(pg); }

    StoreStatus execute(const std::string& sql, const std::vector<SqlValue>& params, std::vector<SqlRow>* rows) override {
        // A connection lost to a restarted database is made again once.
        if (PQstatus(pg) != CONNECTION_OK) PQreset(pg);
        // values points into texts, so texts gets its full size first and must live until
        // PQexecParams returns. An entry left null is sent as SQL NULL, whereas an empty string
        // has a non-null pointer.
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size(), nullptr);
        for (size_t i = 0; i < params.size(); ++i) {
            if (std::holds_alternative<int64_t>(params[i])) texts[i] = std::to_string(std::get<int64_t>(params[i]));
            else if (std::holds_alternative<std::string>(params[i])) texts[i] = std::get<std::string>(params[i]);
            if (!std::holds_alternative<std::nullptr_t>(params[i])) values[i] = texts[i].c_str();
        }
        std::string text = numbered(sql);
        PGresult* result = PQexecParams(pg, text.c_str(), static_cast<int>(params.size()), nullptr, values.data(), nullptr, nullptr, 0);
        ExecStatusType status = PQresultStatus(result);
        StoreStatus outcome = StoreStatus::OK;
        // Rows are appended to what the caller's vector already holds. A query whose rows nobody
        // wants (null rows) still ends as OK.
        if (status == PGRES_TUPLES_OK && rows) {
            int count = PQntuples(result), columns = PQnfields(result);
            for (int r = 0; r < count; ++r) {
                SqlRow row;
                for (int c = 0; c < columns; ++c) {
                    // PQgetvalue gives an empty string for NULL as well, so only PQgetisnull tells
                    // the two apart.
                    if (PQgetisnull(result, r, c)) row.emplace_back();
                    else row.emplace_back(std::string(PQgetvalue(result, r, c), static_cast<size_t>(PQgetlength(result, r, c))));
                }
                rows->push_back(std::move(row));
            }
        } else if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            error = PQerrorMessage(pg);
            // Without a result or an SQLSTATE, as when the connection drops, code stays empty and
            // the outcome is FAILED.
            const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
            std::string code = state ? state : "";
            // 23505 is PostgreSQL's unique violation, such as a second user with the same mail.
            if (code == "23505") outcome = StoreStatus::DUPLICATE;
            else if (code.rfind("53", 0) == 0) outcome = StoreStatus::FULL; // disk full, out of memory or connections
            else outcome = StoreStatus::FAILED;
        }
        PQclear(result);
        return outcome;
    }

    std::string lastError() const override { return error; }

private:
    PGconn* pg;
    std::string error;
};

class PostgresStore::Lease : public SqlLease {
public:
    Lease(PostgresStore& owner, std::unique_ptr<Connection> lent) : store(owner), c(std::move(lent)) {}
    ~Lease() override {
        std::lock_guard<std::mutex> hold(store.lock);
        store.idle.push_back(std::move(c));
        store.returned.notify_one();
    }
    SqlConnection& connection() override { return *c; }

private:
    PostgresStore& store;
    std::unique_ptr<Connection> c;
};

PostgresStore::~PostgresStore() = default;

std::unique_ptr<PostgresStore> PostgresStore::open(const std::string& url, int connections, std::string& error) {
    std::unique_ptr<PostgresStore> store(new PostgresStore());
    for (int i = 0; i < connections; ++i) {
        PGconn* pg = PQconnectdb(url.c_str());
        if (PQstatus(pg) != CONNECTION_OK) {
            error = PQerrorMessage(pg);
            // A failed PQconnectdb still returns an object to free, and its message must be copied
            // first. Returning null then also closes the connections already in idle.
            PQfinish(pg);
            return nullptr;
        }
        // Notices (a table that exists already) are not the log's business.
        PQsetNoticeProcessor(
            pg, [](void*, const char*) {}, nullptr);
        store->idle.push_back(std::make_unique<Connection>(pg));
    }
    return store;
}

std::unique_ptr<SqlLease> PostgresStore::lease() {
    std::unique_lock<std::mutex> hold(lock);
    // Waits without a time limit, so a thread that asks for a second lease while holding the last
    // connection would block itself.
    returned.wait(hold, [this] { return !idle.empty(); });
    std::unique_ptr<Connection> c = std::move(idle.back());
    idle.pop_back();
    return std::make_unique<Lease>(*this, std::move(c));
}
