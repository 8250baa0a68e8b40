#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/common/SettingsFile.h"
#include "unit/TemporaryDirectory.h"

using platform::SettingsFile;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

bool exists(const std::string& path) { return std::filesystem::exists(path); }

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temporary.made());
        directory = temporary.path();
        path = directory + "/config/settings";
    }
    TemporaryDirectory temporary;
    std::string directory;
    std::string path;
};

} // namespace

TEST(SettingsTextTest, EachLineStandsAlone) {
    struct Case {
        const char* text;
        bool ok;
        size_t count;
    } cases[] = {
        {"", true, 0},
        {"time=0\n", true, 1},
        {"time=4294967295\nhasDisplayedInstructions=1\n", true, 2},
        {"time=12", true, 1},            // no final line end
        {"\ntime=12\n\n", true, 1},      // blank lines
        {"time = 5\r\n", true, 1},       // blanks and a CR around the parts
        {"time=4294967296\n", false, 0}, // beyond 32 bits
        {"time=-1\n", false, 0},
        {"time=\n", false, 0},
        {"=5\n", false, 0},
        {"time 5\n", false, 0},
        {"time=5\ntime=6\n", false, 1}, // a name twice: the first counts
        {"ti me=5\n", false, 0},
        {"time=5\ngarbage\n", false, 1}, // a bad line does not spoil the good one
        {"hasDisplayedInstructions=1\ntime=abc\n", false, 1},
    };
    for (const Case& c : cases) {
        std::map<std::string, uint32_t> values;
        EXPECT_EQ(platform::parseSettingsText(c.text, values), c.ok) << c.text;
        EXPECT_EQ(values.size(), c.count) << c.text;
    }
}

TEST_F(SettingsFileTest, WritesSurviveReopeningAndLeaveNoTemporaryFile) {
    SettingsFile file(path);
    ASSERT_TRUE(file.open()); // creates the directory
    uint32_t value = 7;
    EXPECT_FALSE(file.read("time", value));
    EXPECT_TRUE(file.write("time", 123456));
    EXPECT_TRUE(file.write("hasDisplayedInstructions", 1));
    EXPECT_TRUE(file.write("time", 4294967295u));
    EXPECT_FALSE(exists(path + ".new"));

    SettingsFile again(path);
    ASSERT_TRUE(again.open());
    ASSERT_TRUE(again.read("time", value));
    EXPECT_EQ(value, 4294967295u);
    ASSERT_TRUE(again.read("hasDisplayedInstructions", value));
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(readFile(path), "hasDisplayedInstructions=1\ntime=4294967295\n");
}

TEST_F(SettingsFileTest, DamagedFileKeepsItsGoodValuesAndIsKeptAsideBeforeTheFirstWrite) {
    ASSERT_TRUE(SettingsFile(path).open());
    const std::string damaged = "hasDisplayedInstructions=1\ntime=12x\n\x01\x02 not ours\n";
    writeFile(path, damaged);

    SettingsFile file(path);
    ASSERT_TRUE(file.open());
    uint32_t value = 99;
    EXPECT_FALSE(file.read("time", value));
    ASSERT_TRUE(file.read("hasDisplayedInstructions", value));
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(readFile(path), damaged); // opening alone changes nothing

    ASSERT_TRUE(file.write("time", 5));
    EXPECT_EQ(readFile(path + ".corrupt"), damaged);
    EXPECT_EQ(readFile(path), "hasDisplayedInstructions=1\ntime=5\n");

    // A second write does not move the good file over the kept one.
    ASSERT_TRUE(file.write("time", 6));
    EXPECT_EQ(readFile(path + ".corrupt"), damaged);
}

TEST_F(SettingsFileTest, ALaterDamagedFileTakesThePlaceOfTheOneKeptBefore) {
    ASSERT_TRUE(SettingsFile(path).open());
    writeFile(path, "time=older damage\n");
    SettingsFile first(path);
    ASSERT_TRUE(first.open());
    ASSERT_TRUE(first.write("time", 1));

    // Where a move never replaces a file, the kept copy would block every
    // later write for good.
    writeFile(path, "time=newer damage\n");
    SettingsFile second(path);
    ASSERT_TRUE(second.open());
    ASSERT_TRUE(second.write("time", 2));
    EXPECT_EQ(readFile(path + ".corrupt"), "time=newer damage\n");
    EXPECT_EQ(readFile(path), "time=2\n");
    ASSERT_TRUE(second.write("time", 3));
    EXPECT_EQ(readFile(path), "time=3\n");
}

TEST_F(SettingsFileTest, ADirectoryThatCannotBeMadeIsAKeyThatCannotBeOpened) {
    writeFile(directory + "/plain", "x");
    SettingsFile file(directory + "/plain/settings");
    EXPECT_FALSE(file.open());
    EXPECT_FALSE(file.write("time", 1));
    uint32_t value = 0;
    EXPECT_FALSE(file.read("time", value));
    std::remove((directory + "/plain").c_str());
}

TEST_F(SettingsFileTest, ReadOnlyDirectoryCannotBeOpened) {
#ifdef _WIN32
    GTEST_SKIP() << "directory modes are POSIX";
#else
    if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
    ASSERT_EQ(mkdir((directory + "/config").c_str(), 0500), 0);
    SettingsFile file(path);
    EXPECT_FALSE(file.open());
    chmod((directory + "/config").c_str(), 0700);
#endif
}
