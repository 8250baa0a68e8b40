/*
 * Carries out the score store's operations as SQL over a connection that the derived class lends
 * through lease(). A typical call takes a lease, runs one or two statements, reads the text
 * columns by position and returns the connection when the lease goes out of scope; a null lease
 * becomes FAILED. Just migrate() and useReset() open transactions, and the other writes rely on a
 * single statement being atomic. migrate() has to run first, since it brings the tables to the
 * shape the statements expect.
 */
#include "server/SqlStore.h"

#include <cstdlib>
#include <ctime>

#include "server/Migrations.h"

namespace {

// Each user's best score that may be ranked: not tampered with, not shown
// false by its replay, from a build we know. Among equal scores the first
// reached ranks higher.
const char* const RANKED = "SELECT id, user_id, score, best_play_time, submitted_at, verification,"
                           " ROW_NUMBER() OVER (PARTITION BY user_id ORDER BY score DESC, submitted_at ASC, id ASC) AS n"
                           " FROM submissions WHERE tampered = 0 AND verification <> 'flagged' AND build_known = 1";

// Numbering happens in the inner query because a WHERE cannot use a window result of its own
// SELECT. With scores 90 and 80 for one user and 85 for another, the 80 gets n = 2 and drops out,
// leaving ranks 1 and 2. The id as last sort key makes the order total, so equal scores do not
// change places between pages.
std::string rankingQuery() {
    return std::string("WITH ranked AS (") + RANKED +
        ") SELECT ROW_NUMBER() OVER (ORDER BY r.score DESC, r.submitted_at ASC, r.id ASC), u.mail, r.score,"
        " r.best_play_time, r.submitted_at, r.verification FROM ranked r JOIN users u ON u.id = r.user_id"
        " WHERE r.n = 1 ORDER BY r.score DESC, r.submitted_at ASC, r.id ASC LIMIT ? OFFSET ?";
}

// Repeats the conditions of RANKED and must change with them, or the total would not match the
// rows. DISTINCT counts a user once, as r.n = 1 does.
std::string rankedCountQuery() {
    return "SELECT COUNT(DISTINCT user_id) FROM submissions WHERE tampered = 0 AND verification <> 'flagged' AND build_known = 1";
}

// These two fix which alternative of SqlValue is bound: narrower integers widen to int64_t, and a
// C string becomes std::string.
SqlValue text(const std::string& s) { return SqlValue(s); }
SqlValue number(int64_t n) { return SqlValue(n); }

} // namespace

// NULL reads as 0, and so does text that does not begin with a number, so callers cannot tell
// these from a stored zero.
int64_t sqlNumber(const std::optional<std::string>& text) { return text ? std::strtoll(text->c_str(), nullptr, 10) : 0; }

// These names are stored in the database, and the queries above compare with 'flagged', so
// changing one would need the existing rows changed too.
const char* verificationName(Verification v) {
    switch (v) {
    case Verification::PENDING: return "pending";
    case Verification::VERIFIED: return "verified";
    case Verification::FLAGGED: return "flagged";
    default: return "none";
    }
}

// The inverse of verificationName(). Matching is exact, and an unknown name becomes NONE.
Verification verificationFromName(const std::string& name) {
    if (name == "pending") return Verification::PENDING;
    if (name == "verified") return Verification::VERIFIED;
    if (name == "flagged") return Verification::FLAGGED;
    return Verification::NONE;
}

// `work` must use the connection it is given and call no other store method: that would ask for a
// second lease, and with SqliteStore's plain mutex the thread would wait for itself.
template <typename Work>
StoreStatus SqlStore::inTransaction(Work work) {
    std::unique_ptr<SqlLease> held = lease();
    if (!held) return StoreStatus::FAILED;
    SqlConnection& c = held->connection();
    StoreStatus status = c.execute(beginStatement(), {}, nullptr);
    // If the transaction did not begin, there is nothing to roll back.
    if (status != StoreStatus::OK) return status;
    status = work(c);
    // A failed COMMIT also leads to the ROLLBACK below, so that the connection is not returned
    // with a transaction open. The result of the ROLLBACK is dropped, and the caller sees the
    // first failure.
    if (status == StoreStatus::OK) status = c.execute("COMMIT", {}, nullptr);
    if (status != StoreStatus::OK) c.execute("ROLLBACK", {}, nullptr);
    return status;
}

StoreStatus SqlStore::migrate(int& version) {
    std::unique_ptr<SqlLease> held = lease();
    if (!held) return StoreStatus::FAILED;
    SqlConnection& c = held->connection();
    // Two servers starting at once on one PostgreSQL database take turns.
    if (isPostgresql() && c.execute("SELECT pg_advisory_lock(7262011)", {}, nullptr) != StoreStatus::OK) return StoreStatus::FAILED;
    // Created outside the numbered steps because it is what records them.
    StoreStatus status = c.execute("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_at BIGINT NOT NULL)", {}, nullptr);
    std::vector<SqlRow> rows;
    if (status == StoreStatus::OK) status = c.execute("SELECT COALESCE(MAX(version), 0) FROM schema_migrations", {}, &rows);
    // No rows means that a statement above failed; the loop then breaks before applying a step.
    version = rows.empty() ? 0 : static_cast<int>(sqlNumber(rows[0][0]));
    // Steps must come in rising order, as one numbered at or below the running version is skipped.
    // With 2 stored and steps 1, 2 and 3, only 3 runs.
    for (const Migration& step : migrations()) {
        if (status != StoreStatus::OK) break;
        if (step.version <= version) continue;
        // A step and its row in schema_migrations share one transaction, so a failing step is
        // tried from its start next time, while earlier ones stay applied and counted in
        // `version`.
        status = c.execute(beginStatement(), {}, nullptr);
        for (const std::string& sql : isPostgresql() ? step.postgresql : step.sqlite)
            if (status == StoreStatus::OK) status = c.execute(sql, {}, nullptr);
        if (status == StoreStatus::OK)
            status = c.execute("INSERT INTO schema_migrations (version, applied_at) VALUES (?, ?)", {number(step.version), number(static_cast<int64_t>(std::time(nullptr)))}, nullptr);
        if (status == StoreStatus::OK) status = c.execute("COMMIT", {}, nullptr);
        if (status != StoreStatus::OK) {
            c.execute("ROLLBACK", {}, nullptr);
            break;
        }
        version = step.version;
    }
    // The advisory lock belongs to the session and outlives COMMIT and ROLLBACK. That is why the
    // loop leaves by break and not by return: this line has to be reached after a failure too.
    if (isPostgresql()) c.execute("SELECT pg_advisory_unlock(7262011)", {}, nullptr);
    return status;
}

// Reading a real table makes this fail also when the database answers but migrate() has not
// created its table.
StoreStatus SqlStore::ping() {
    std::unique_ptr<SqlLease> held = lease();
    if (!held) return StoreStatus::FAILED;
    std::vector<SqlRow> rows;
    return held->connection().execute("SELECT COUNT(*) FROM schema_migrations", {}, &rows);
}

// `user` is written only when a row is found. The address is compared as given, without any change
// of case here.
StoreStatus SqlStore::findUser(const std::string& mail, StoredUser& user) {
    std::unique_ptr<SqlLease> held = lease();
    if (!held) return StoreStatus::FAILED;
    std::vector<SqlRow> rows;
    StoreStatus status = held->connection().execute("SELECT id, mail, password_hash FROM users WHERE mail = ?", {text(mail)}, &rows);
    if (status != StoreStatus::OK) return status;
    if (rows.empty()) return StoreStatus::NOT_FOUND;
    user.id = sqlNumber(rows[0][0]);
    user.mail = rows[0][1].value_or("");
    user.passwordHash = rows[0][2].value_or("");
    return StoreStatus::OK;
}

// There is no lookup first, since two calls at once could both find the address free; a clash
// shows in the status of the insert itself.
StoreStatus SqlStore::addUser(const std::string& mail, const std::string& passwordHash, int64_t now) {
    std::unique_ptr<SqlLease> held = lease();
    if (!held) return StoreStatus::FAILED;
    return held->connection().execute("INSERT INTO users (mail, password_hash, created_at) VALUES (?, ?, ?)", {text(mail), text(passwordHash), number(now)}, nullptr);
}

StoreStatus SqlStore::addSubmission(const NewSubmission& s, int64_t& id) {
    std::unique_ptr<SqlLease> held = lease();
    if (!held) return StoreStatus::FAILED;
    std::vector<SqlRow> rows;
    // An empty hash is stored as NULL, which no comparison with = matches, so takeReplay() cannot
    // find the row.
    SqlValue token = s.replayTokenHash.empty() ? SqlValue(nullptr) : text(s.replayTokenHash);
    // Values are bound by position and must follow the column list. RETURNING gives the new id
    // without a second query.
    StoreStatus status = held->connection().execute(
        "INSERT INTO submissions (user_id, address, score, best_play_time, total_play_time, processor_speed, processor,"
        " integrity, file_length, tampered, build_known, verification, replay_token_hash, replay_expires, submitted_at)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id",
        {number(s.userId), text(s.address), number(s.score), number(s.bestPlayTime), number(s.totalPlayTime),
            number(s.processorSpeed), text(s.processor), number(s.integrity), number(s.fileLength), number(s.tampered ? 1 : 0),
            number(s.buildKnown ? 1 : 0), text(verificationName(s.verification)), token, number(s.replayExpires), number(s.submittedAt)},
        &rows);
    if (status == StoreStatus::OK) id = rows.empty() ? 0 : sqlNumber(rows[0][0]);
    return status;
}

// One UPDATE both checks and clears the token, so of two calls with the same one only the first
// gets the row. Unknown, used and expired tokens all give NOT_FOUND; one expiring exactly at `now`
// still counts.
StoreStatus SqlStore::takeReplay(const std::string& tokenHash, int64_t now, PendingReplay& replay) {
    std::unique_ptr<SqlLease> held = lease();
    if (!held) return StoreStatus::FAILED;
    std::vector<SqlRow> rows;
    StoreStatus status = held->connection().execute(
        "UPDATE submissions SET replay_token_hash = NULL WHERE replay_token_hash = ? AND replay_expires >= ? RETURNING id, score",
        {text(tokenHash), number(now)}, &rows);
    if (status != StoreStatus::OK) return status;
    if (rows.empty()) return StoreStatus::NOT_FOUND;
    replay.submissionId = sqlNumber(rows[0][0]);
    replay.score = static_cast<int32_t>(sqlNumber(rows[0][1]));
    return StoreStatus::OK;
}

// An id that matches no row still returns OK. FLAGGED takes the score out of the ranking from the
// next query on.
StoreStatus SqlStore::setVerification(int64_t submissionId, Verification verification) {
    std::unique_ptr<SqlLease> held = lease();
    if (!held) return StoreStatus::FAILED;
    return held->connection().execute("UPDATE submissions SET verification = ? WHERE id = ?", {text(verificationName(verification)), number(submissionId)}, nullptr);
}

StoreStatus SqlStore::ranking(int64_t offset, int64_t limit, std::vector<RankedScore>& out, int64_t& total) {
    std::unique_ptr<SqlLease> held = lease();
    if (!held) return StoreStatus::FAILED;
    std::vector<SqlRow> rows;
    // The total needs its own query, because a page past the end has no rows to carry it.
    StoreStatus status = held->connection().execute(rankedCountQuery(), {}, &rows);
    if (status != StoreStatus::OK) return status;
    total = rows.empty() ? 0 : sqlNumber(rows[0][0]);
    // SqliteStore appends to `rows`, so the count's single-column row would otherwise be read
    // below as a ranking row.
    rows.clear();
    // The limit is bound before the offset, the reverse of this method's parameters.
    status = held->connection().execute(rankingQuery(), {number(limit), number(offset)}, &rows);
    if (status != StoreStatus::OK) return status;
    out.clear();
    for (const SqlRow& row : rows) {
        RankedScore r;
        r.rank = sqlNumber(row[0]); // numbered over the whole ranking, before the page is cut
        r.mail = row[1].value_or("");
        r.score = static_cast<int32_t>(sqlNumber(row[2]));
        r.bestPlayTime = static_cast<int32_t>(sqlNumber(row[3]));
        r.submittedAt = sqlNumber(row[4]);
        r.verified = row[5].value_or("") == "verified";
        out.push_back(r);
    }
    return StoreStatus::OK;
}

// Counts tampered and flagged submissions too, unlike rankedCountQuery().
StoreStatus SqlStore::countSubmissions(int64_t& count) {
    std::unique_ptr<SqlLease> held = lease();
    if (!held) return StoreStatus::FAILED;
    std::vector<SqlRow> rows;
    StoreStatus status = held->connection().execute("SELECT COUNT(*) FROM submissions", {}, &rows);
    if (status == StoreStatus::OK) count = rows.empty() ? 0 : sqlNumber(rows[0][0]);
    return status;
}

// `expires` must be in the same unit as the `now` that useReset() compares it with.
StoreStatus SqlStore::addReset(int64_t userId, const std::string& tokenHash, int64_t expires) {
    std::unique_ptr<SqlLease> held = lease();
    if (!held) return StoreStatus::FAILED;
    return held->connection().execute("INSERT INTO password_resets (token_hash, user_id, expires_at, used) VALUES (?, ?, ?, 0)",
        {text(tokenHash), number(userId), number(expires)}, nullptr);
}

// Spending the token and storing the password succeed or fail together: if the second update
// fails, the rollback makes the token usable again.
StoreStatus SqlStore::useReset(const std::string& tokenHash, int64_t now, const std::string& passwordHash) {
    return inTransaction([&](SqlConnection& c) {
        std::vector<SqlRow> rows;
        StoreStatus status = c.execute("UPDATE password_resets SET used = 1 WHERE token_hash = ? AND used = 0 AND expires_at >= ? RETURNING user_id",
            {text(tokenHash), number(now)}, &rows);
        if (status != StoreStatus::OK) return status;
        // Covers unknown, used and expired tokens alike; the rollback that follows has no change
        // to undo.
        if (rows.empty()) return StoreStatus::NOT_FOUND;
        return c.execute("UPDATE users SET password_hash = ? WHERE id = ?", {text(passwordHash), number(sqlNumber(rows[0][0]))}, nullptr);
    });
}

// A conflict with an existing row counts as success and leaves that row as it was, so adding a
// build again does no harm.
StoreStatus SqlStore::addKnownBuild(uint32_t integrity, uint32_t length, int64_t now) {
    std::unique_ptr<SqlLease> held = lease();
    if (!held) return StoreStatus::FAILED;
    return held->connection().execute("INSERT INTO known_builds (integrity, file_length, added_at) VALUES (?, ?, ?) ON CONFLICT DO NOTHING",
        {number(integrity), number(length), number(now)}, nullptr);
}

StoreStatus SqlStore::isKnownBuild(uint32_t integrity, uint32_t length, bool& known) {
    std::unique_ptr<SqlLease> held = lease();
    if (!held) return StoreStatus::FAILED;
    std::vector<SqlRow> rows;
    StoreStatus status = held->connection().execute(
        "SELECT (SELECT COUNT(*) FROM known_builds WHERE integrity = ? AND file_length = ?), (SELECT COUNT(*) FROM known_builds)",
        {number(integrity), number(length)}, &rows);
    if (status != StoreStatus::OK) return status;
    // While the table is empty each build counts as known, so scores can be ranked before one is
    // registered. After that both numbers must match in one row: with only (5, 100) stored, (5,
    // 101) finds 0 of 1 and is unknown.
    known = rows.empty() || sqlNumber(rows[0][0]) > 0 || sqlNumber(rows[0][1]) == 0;
    return StoreStatus::OK;
}
