/*
 * Holds the database schema as one numbered list, each step written twice: first for SQLite, then
 * for PostgreSQL. Both versions create the same tables, columns and indexes, so that the same
 * queries can run on either, and a change to one needs its counterpart in the other.
 */
#include "server/Migrations.h"

const std::vector<Migration>& migrations() {
    // Built once, on the first call. The two inner lists fill sqlite and postgresql by position
    // alone, so swapping them would still compile. Within a step the order counts: users comes
    // before the tables that reference it. PostgreSQL's INTEGER has 32 bits, hence BIGINT for ids,
    // times, integrity and file_length, while SQLite's INTEGER holds 64 bits as it is.
    // replay_token_hash may be NULL in many rows despite its unique index, since both databases
    // treat NULLs there as distinct.
    static const std::vector<Migration> steps = {
        {1,
            {
                "CREATE TABLE users (id INTEGER PRIMARY KEY AUTOINCREMENT, mail TEXT NOT NULL UNIQUE,"
                " password_hash TEXT NOT NULL, created_at INTEGER NOT NULL)",
                "CREATE TABLE submissions (id INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER NOT NULL REFERENCES users(id),"
                " address TEXT NOT NULL, score INTEGER NOT NULL, best_play_time INTEGER NOT NULL,"
                " total_play_time INTEGER NOT NULL, processor_speed INTEGER NOT NULL, processor TEXT NOT NULL,"
                " integrity INTEGER NOT NULL, file_length INTEGER NOT NULL, tampered INTEGER NOT NULL,"
                " build_known INTEGER NOT NULL, verification TEXT NOT NULL, replay_token_hash TEXT,"
                " replay_expires INTEGER NOT NULL, submitted_at INTEGER NOT NULL)",
                "CREATE INDEX submissions_by_user ON submissions (user_id, score)",
                "CREATE UNIQUE INDEX submissions_by_token ON submissions (replay_token_hash)",
                "CREATE TABLE password_resets (token_hash TEXT PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id),"
                " expires_at INTEGER NOT NULL, used INTEGER NOT NULL)",
                "CREATE TABLE known_builds (integrity INTEGER NOT NULL, file_length INTEGER NOT NULL,"
                " added_at INTEGER NOT NULL, PRIMARY KEY (integrity, file_length))",
            },
            {
                "CREATE TABLE users (id BIGSERIAL PRIMARY KEY, mail TEXT NOT NULL UNIQUE,"
                " password_hash TEXT NOT NULL, created_at BIGINT NOT NULL)",
                "CREATE TABLE submissions (id BIGSERIAL PRIMARY KEY, user_id BIGINT NOT NULL REFERENCES users(id),"
                " address TEXT NOT NULL, score INTEGER NOT NULL, best_play_time INTEGER NOT NULL,"
                " total_play_time INTEGER NOT NULL, processor_speed INTEGER NOT NULL, processor TEXT NOT NULL,"
                " integrity BIGINT NOT NULL, file_length BIGINT NOT NULL, tampered INTEGER NOT NULL,"
                " build_known INTEGER NOT NULL, verification TEXT NOT NULL, replay_token_hash TEXT,"
                " replay_expires BIGINT NOT NULL, submitted_at BIGINT NOT NULL)",
                "CREATE INDEX submissions_by_user ON submissions (user_id, score)",
                "CREATE UNIQUE INDEX submissions_by_token ON submissions (replay_token_hash)",
                "CREATE TABLE password_resets (token_hash TEXT PRIMARY KEY, user_id BIGINT NOT NULL REFERENCES users(id),"
                " expires_at BIGINT NOT NULL, used INTEGER NOT NULL)",
                "CREATE TABLE known_builds (integrity BIGINT NOT NULL, file_length BIGINT NOT NULL,"
                " added_at BIGINT NOT NULL, PRIMARY KEY (integrity, file_length))",
            }},
    };
    // A database that has recorded step 1 won't run it again, so later changes belong in a new
    // step at the end.
    return steps;
}
