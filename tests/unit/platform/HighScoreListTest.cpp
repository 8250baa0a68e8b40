/*
 * Checks the high score list at two levels: the text parser on strings in memory, and
 * HighScoreList through a file in a temporary directory. The file tests share a fixture that only
 * chooses a path, so a test decides whether the list meets no file, a directory or a plain file in
 * its way. They load the list before they add to it, then look at the place returned, the entries
 * in memory and what is on disk.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/common/HighScoreList.h"

namespace fs = std::filesystem;
using platform::HighScore;
using platform::HighScoreList;

namespace {

class HighScoreFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep runs and tests that go on at once out of each
        // other's directory.
        root = fs::temp_directory_path() / ("didavav-scores-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        // The directories above the file are not made here, so the first successful add has to
        // create them.
        path = (root / "data" / "didavav" / "highscores.txt").string();
    }
    void TearDown() override { fs::remove_all(root); }
    std::string contents() const {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    fs::path root;
    std::string path;
};

} // namespace

// False means that at least one line was refused, but the good lines still count: "5 1 100" lacks
// a field, and the 6 after it is kept. 4294967296 would wrap to a valid 0 if it were cut to 32
// bits. In the last case eleven good lines lose their lowest score, 1, and the text is still well
// formed.
TEST(HighScoreText, KeepsTheTenBestWellFormedLinesBestFirst) {
    struct Case {
        const char* text;
        bool wellFormed;
        std::vector<int32_t> scores;
    } cases[] = {
        {"", true, {}},
        {"5 1 100 10\n9 2 200 20\n", true, {9, 5}},
        {"5 1 100 10\r\n\n  7\t3 1 2  \n", true, {7, 5}},
        {"5 1 100\n6 1 1 1\n", false, {6}},                  // a field missing
        {"5 0 100 10\n", false, {}},                         // no level 0
        {"-5 1 100 10\n", false, {}},                        // no negative score
        {"2147483648 1 1 1\n4294967296 1 0 0\n", false, {}}, // beyond 32 bits
        {"1 1 1 1 1\nx y z w\n", false, {}},
        {"1 1 1 1\n2 1 1 1\n3 1 1 1\n4 1 1 1\n5 1 1 1\n6 1 1 1\n7 1 1 1\n8 1 1 1\n9 1 1 1\n10 1 1 1\n11 1 1 1\n", true,
            {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}},
    };
    for (const Case& c : cases) {
        std::vector<HighScore> entries;
        EXPECT_EQ(platform::parseHighScoreText(c.text, entries), c.wellFormed) << c.text;
        std::vector<int32_t> scores;
        for (const HighScore& e : entries) scores.push_back(e.score);
        EXPECT_EQ(scores, c.scores) << c.text;
    }
}

TEST_F(HighScoreFile, AGameTakesItsPlaceAndTheListSurvivesARestart) {
    HighScoreList list(path);
    ASSERT_TRUE(list.load()); // no file yet: an empty list
    // The result is the place counted from 0, or -1 where the game is not taken.
    EXPECT_EQ(list.add(HighScore{40, 2, 61000, 1000}), 0);
    EXPECT_EQ(list.add(HighScore{90, 4, 120000, 2000}), 0);
    EXPECT_EQ(list.add(HighScore{40, 3, 70000, 3000}), 2); // a tie comes after the older game
    EXPECT_EQ(contents(), "90 4 120000 2000\n40 2 61000 1000\n40 3 70000 3000\n");
    EXPECT_FALSE(fs::exists(path + ".new"));

    HighScoreList again(path);
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.entries(), list.entries());
}

TEST_F(HighScoreFile, AFullListTakesOnlyBetterGames) {
    HighScoreList list(path);
    ASSERT_TRUE(list.load());
    // Each score beats the ones before it, so the first game, with 10, ends up last.
    for (int i = 1; i <= 10; ++i) ASSERT_GE(list.add(HighScore{i * 10, 1, 0, i}), 0);
    EXPECT_EQ(list.add(HighScore{10, 1, 0, 99}), -1); // ties the last, which was first
    // 15 beats only the 10 at the end, so it takes index 9 and the 10 drops out.
    EXPECT_EQ(list.add(HighScore{15, 1, 0, 99}), 9);
    ASSERT_EQ(list.entries().size(), HighScoreList::CAPACITY);
    EXPECT_EQ(list.entries().back().score, 15);
}

TEST_F(HighScoreFile, AFileThatCannotBeReadIsNeverReplaced) {
    fs::create_directories(path); // a directory where the file should be
    HighScoreList list(path);
    EXPECT_FALSE(list.load());
    // After a failed load the list refuses games, since writing would replace scores it never saw.
    EXPECT_EQ(list.add(HighScore{50, 1, 0, 1}), -1);
    EXPECT_TRUE(fs::is_directory(path));
}

TEST_F(HighScoreFile, NoPlaceToWriteLeavesTheListAsItWas) {
    fs::create_directories(root);
    // A plain file stands where a directory is needed, so nothing can be created below it.
    std::ofstream(root / "plain") << "x";
    HighScoreList list((root / "plain" / "didavav" / "highscores.txt").string());
    ASSERT_TRUE(list.load());
    EXPECT_EQ(list.add(HighScore{50, 1, 0, 1}), -1);
    // The game that could not be saved is not kept in memory either.
    EXPECT_TRUE(list.entries().empty());
}
