/*
 * Picks the store by the URL's prefix: sqlite:a.db opens SQLite on a.db, the text after the
 * seven-character prefix, while PostgreSQL gets the whole URL.
 */
#include "server/ScoreStore.h"

#include "server/PostgresStore.h"
#include "server/SqliteStore.h"

std::unique_ptr<ScoreStore> openScoreStore(const std::string& url, std::string& error) {
    if (url.rfind("sqlite:", 0) == 0) {
        std::string path = url.substr(7);
        if (path.empty()) {
            error = "sqlite: needs a file name";
            return nullptr;
        }
        return SqliteStore::open(path, error);
    }
    // rfind from position 0 matches only at the start.
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) return PostgresStore::open(url, 8, error);
    error = "the database URL is neither sqlite:PATH nor postgresql://...";
    return nullptr;
}
