// The store's rules that depend on time and on order, on a real SQLite
// file: links and tokens that work once and expire, and who is ranked.
#include "server/SqliteStore.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "server/Secrets.h"

namespace {

// Gives each test its own migrated database file holding one user, whose row is kept in anna
// because the tests need her id.
class SqliteStoreTest : public testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("didavav-store-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left; an old file would already hold the
        // user added below.
        std::filesystem::remove_all(dir);
        std::string error;
        // The "nested" directory does not exist yet, so open has to create the missing directories
        // itself.
        store = SqliteStore::open((dir / "nested" / "s.sqlite").string(), error);
        ASSERT_TRUE(store) << error;
        int version = 0;
        ASSERT_EQ(store->migrate(version), StoreStatus::OK);
        ASSERT_EQ(version, 1);
        ASSERT_EQ(store->addUser("anna@example.se", "hash-a", 0), StoreStatus::OK);
        ASSERT_EQ(store->findUser("anna@example.se", anna), StoreStatus::OK);
    }
    void TearDown() override {
        // The store must let go of its file before the directory is removed; Windows does not
        // delete files that are open.
        store.reset();
        std::filesystem::remove_all(dir);
    }

    // Adds a submission and returns its id. A token makes it wait for verification, with a replay
    // accepted until 100 after the submission time; without one there is nothing to verify.
    int64_t submit(int64_t user, int32_t score, int64_t at, const std::string& token = "", bool tampered = false) {
        NewSubmission s;
        s.userId = user;
        s.score = score;
        s.submittedAt = at;
        s.tampered = tampered;
        s.replayTokenHash = token;
        s.replayExpires = at + 100;
        s.verification = token.empty() ? Verification::NONE : Verification::PENDING;
        int64_t id = 0;
        EXPECT_EQ(store->addSubmission(s, id), StoreStatus::OK);
        return id;
    }

    std::filesystem::path dir;
    std::unique_ptr<SqliteStore> store;
    StoredUser anna;
};

} // namespace

TEST_F(SqliteStoreTest, MigratingAgainChangesNothing) {
    int version = 0;
    EXPECT_EQ(store->migrate(version), StoreStatus::OK);
    EXPECT_EQ(version, 1);
    EXPECT_EQ(store->addUser("anna@example.se", "other", 0), StoreStatus::DUPLICATE);
    StoredUser user;
    EXPECT_EQ(store->findUser("nobody@example.se", user), StoreStatus::NOT_FOUND);
}

TEST_F(SqliteStoreTest, ResetLinksWorkOnceAndExpire) {
    ASSERT_EQ(store->addReset(anna.id, "t1", 1000), StoreStatus::OK);
    ASSERT_EQ(store->addReset(anna.id, "t2", 1000), StoreStatus::OK);
    // The expiry time itself still counts: 1001 is too late for a link that expires at 1000, while
    // 1000 is in time for t2.
    EXPECT_EQ(store->useReset("t1", 1001, "late"), StoreStatus::NOT_FOUND);
    EXPECT_EQ(store->useReset("t2", 1000, "new"), StoreStatus::OK);
    EXPECT_EQ(store->useReset("t2", 1000, "again"), StoreStatus::NOT_FOUND);
    EXPECT_EQ(store->useReset("unknown", 0, "x"), StoreStatus::NOT_FOUND);
    StoredUser user;
    ASSERT_EQ(store->findUser("anna@example.se", user), StoreStatus::OK);
    // Only the successful call may change the password, so neither "late" nor "again" has been
    // stored.
    EXPECT_EQ(user.passwordHash, "new");
}

TEST_F(SqliteStoreTest, ReplayTokensWorkOnceAndExpire) {
    int64_t id = submit(anna.id, 50, 0, "tok");
    submit(anna.id, 60, 0, "old");
    PendingReplay replay;
    // Submitted at 0, both tokens expire at 100, so 101 is refused here and 100 is accepted below.
    EXPECT_EQ(store->takeReplay("old", 101, replay), StoreStatus::NOT_FOUND);
    ASSERT_EQ(store->takeReplay("tok", 100, replay), StoreStatus::OK);
    EXPECT_EQ(replay.submissionId, id);
    EXPECT_EQ(replay.score, 50);
    // Same token and same time as the successful call, so only its earlier use can be the reason
    // for the refusal.
    EXPECT_EQ(store->takeReplay("tok", 100, replay), StoreStatus::NOT_FOUND);
}

// Anna's 900 is tampered and Bo's 800 is flagged, so neither may count, and both users are left
// with 100. The tie goes to the earlier submission, Anna's at 1 before Bo's at 4; being verified
// does not lift Bo above her.
TEST_F(SqliteStoreTest, RanksEachUsersBestRankableScore) {
    ASSERT_EQ(store->addUser("bo@example.se", "hash-b", 0), StoreStatus::OK);
    StoredUser bo;
    ASSERT_EQ(store->findUser("bo@example.se", bo), StoreStatus::OK);
    submit(anna.id, 100, 1);
    submit(anna.id, 900, 2, "", true); // tampered
    int64_t flagged = submit(bo.id, 800, 3, "f");
    ASSERT_EQ(store->setVerification(flagged, Verification::FLAGGED), StoreStatus::OK);
    int64_t proved = submit(bo.id, 100, 4, "v");
    ASSERT_EQ(store->setVerification(proved, Verification::VERIFIED), StoreStatus::OK);
    std::vector<RankedScore> rows;
    int64_t total = 0;
    ASSERT_EQ(store->ranking(0, 10, rows, total), StoreStatus::OK);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(total, 2);
    EXPECT_EQ(rows[0].mail, "anna@example.se"); // first to 100
    EXPECT_FALSE(rows[0].verified);
    EXPECT_EQ(rows[1].mail, "bo@example.se");
    EXPECT_TRUE(rows[1].verified);
    EXPECT_EQ(rows[1].rank, 2);
    // Skips one row. The rank stays 2 because it is counted over the whole ranking, not from the
    // start of the page.
    ASSERT_EQ(store->ranking(1, 10, rows, total), StoreStatus::OK);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].rank, 2);
    int64_t count = 0;
    ASSERT_EQ(store->countSubmissions(count), StoreStatus::OK);
    // Submissions kept out of the ranking are still stored and counted.
    EXPECT_EQ(count, 4);
}

TEST_F(SqliteStoreTest, BuildsAreKnownOnceAnyIsRecorded) {
    bool known = false;
    ASSERT_EQ(store->isKnownBuild(1, 2, known), StoreStatus::OK);
    // With no build recorded, any build passes; the first recorded one turns the check on, after
    // which (1, 3) is unknown.
    EXPECT_TRUE(known);
    ASSERT_EQ(store->addKnownBuild(1, 2, 0), StoreStatus::OK);
    // Recording the same build twice is not an error, unlike adding the same user twice.
    ASSERT_EQ(store->addKnownBuild(1, 2, 0), StoreStatus::OK);
    ASSERT_EQ(store->isKnownBuild(1, 2, known), StoreStatus::OK);
    EXPECT_TRUE(known);
    ASSERT_EQ(store->isKnownBuild(1, 3, known), StoreStatus::OK);
    EXPECT_FALSE(known);
}

TEST(Secrets, HashesAndTokens) {
    // Must succeed before the other functions here are used.
    ASSERT_TRUE(startSecrets());
    std::string hash = hashPassword("hemlig");
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
    EXPECT_TRUE(passwordMatches(hash, "hemlig"));
    EXPECT_FALSE(passwordMatches(hash, "Hemlig"));
    // An empty stored hash matches no password, and must give a plain false rather than an error.
    EXPECT_FALSE(passwordMatches("", "hemlig"));
    EXPECT_NE(randomToken(32), randomToken(32));
    // Two characters for each of the 32 asked for.
    EXPECT_EQ(randomToken(32).size(), 64u);
    EXPECT_EQ(digestOf("a"), digestOf("a"));
    // The optional key changes the digest, so digests of the same text under different keys are
    // not interchangeable.
    EXPECT_NE(digestOf("a"), digestOf("a", "key"));
}
