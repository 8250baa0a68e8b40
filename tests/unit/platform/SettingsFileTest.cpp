/*
 * Checks the parser for name=value text and SettingsFile, which keeps such values on disk. The
 * file tests work below a temporary directory, mostly on a path in a "config" directory that the
 * first open creates. They write through one SettingsFile and then read the raw bytes, list the
 * directory or open the path again. The POSIX cases also put links, pipes and directories in the
 * way, and fork children that write at the same time or are killed while they do.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#ifndef _WIN32
// Links, pipes, modes and processes: what the POSIX cases below play with.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "platform/common/SettingsFile.h"
#include "unit/TemporaryDirectory.h"

using platform::SettingsFile;

namespace {

// A missing file gives an empty string, not an error. Binary mode keeps line ends as they are on
// disk.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary, so it is flushed and closed at the end of the statement, before the
// test goes on.
void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temporary.made());
        directory = temporary.path();
        path = directory + "/config/settings";
    }
#ifndef _WIN32
    // Gives write access back even if a test stopped halfway, so that the directory can be
    // emptied. Where there is no such directory the call just fails.
    void TearDown() override { chmod((directory + "/config").c_str(), 0700); }
#endif
    // Every name in the settings directory but the lock, sorted.
    std::vector<std::string> names() {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(directory + "/config"))
            if (entry.path().filename() != "settings.lock") found.push_back(entry.path().filename().string());
        // A directory iterator promises no order, and the tests compare whole lists.
        std::sort(found.begin(), found.end());
        return found;
    }
    TemporaryDirectory temporary;
    std::string directory;
    std::string path;
};

} // namespace

// The count is what was kept, whatever the result: "time=5\ngarbage" is refused as a text but
// still yields one value. 4294967295 is the largest number 32 bits hold; one more is refused and
// not wrapped to 0.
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
        {"\xEF\xBB\xBFtime=5\n", true, 1},       // a byte-order mark, as some editors save
        {"time=5\n\xEF\xBB\xBFx=1\n", false, 1}, // only at the very start
        {"tid\xC3\xA4=5\n", false, 0},           // names are plain ASCII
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
    // Replaces the earlier value, so the file ends up with one time line, not two.
    EXPECT_TRUE(file.write("time", 4294967295u));
    EXPECT_EQ(names(), std::vector<std::string>{"settings"});

    SettingsFile again(path);
    ASSERT_TRUE(again.open());
    ASSERT_TRUE(again.read("time", value));
    EXPECT_EQ(value, 4294967295u);
    ASSERT_TRUE(again.read("hasDisplayedInstructions", value));
    EXPECT_EQ(value, 1u);
    // Lines are sorted by name and not by when they were written: time was written first but
    // stands second.
    EXPECT_EQ(readFile(path), "hasDisplayedInstructions=1\ntime=4294967295\n");
}

TEST_F(SettingsFileTest, DamagedFileKeepsItsGoodValuesAndIsKeptAsideBeforeTheFirstWrite) {
    // Opening once makes the config directory, which writeFile needs.
    ASSERT_TRUE(SettingsFile(path).open());
    // One good line, one with a bad number and one of stray bytes, so the test can tell keeping
    // the good value from dropping everything.
    const std::string damaged = "hasDisplayedInstructions=1\ntime=12x\n\x01\x02 not ours\n";
    writeFile(path, damaged);

    SettingsFile file(path);
    ASSERT_TRUE(file.open());
    uint32_t value = 99;
    EXPECT_FALSE(file.read("time", value));
    ASSERT_TRUE(file.read("hasDisplayedInstructions", value));
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(readFile(path), damaged); // opening alone changes nothing

    // The first write puts the damaged bytes aside and saves the surviving value together with the
    // new one.
    ASSERT_TRUE(file.write("time", 5));
    EXPECT_EQ(readFile(path + ".corrupt"), damaged);
    EXPECT_EQ(readFile(path), "hasDisplayedInstructions=1\ntime=5\n");

    // A second write does not move the good file over the kept one.
    ASSERT_TRUE(file.write("time", 6));
    EXPECT_EQ(readFile(path + ".corrupt"), damaged);
}

TEST_F(SettingsFileTest, ADirectoryThatCannotBeMadeIsAKeyThatCannotBeOpened) {
    // The parent of the path is a plain file. Unlike a permission, this stops root as well.
    writeFile(directory + "/plain", "x");
    SettingsFile file(directory + "/plain/settings");
    EXPECT_FALSE(file.open());
    EXPECT_FALSE(file.write("time", 1));
    uint32_t value = 0;
    EXPECT_FALSE(file.read("time", value));
    std::remove((directory + "/plain").c_str());
}

TEST_F(SettingsFileTest, EveryDamagedFileIsKeptUnderANameOfItsOwn) {
    ASSERT_TRUE(SettingsFile(path).open());
    // The different digits show which damaged text went to which name. The first gets ".corrupt",
    // and numbering starts at 2 with the second.
    const std::string damaged[] = {"time=1x\n", "time=2x\n", "time=3x\n"};
    for (const std::string& text : damaged) {
        writeFile(path, text);
        // A new object each time, since the damaged text has to be read from disk again before the
        // write can put it aside.
        SettingsFile file(path);
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write("time", 9));
    }
    EXPECT_EQ(readFile(path + ".corrupt"), damaged[0]);
    EXPECT_EQ(readFile(path + ".corrupt.2"), damaged[1]);
    EXPECT_EQ(readFile(path + ".corrupt.3"), damaged[2]);
    EXPECT_EQ(names(), (std::vector<std::string>{"settings", "settings.corrupt", "settings.corrupt.2", "settings.corrupt.3"}));
}

#ifndef _WIN32
// Directory modes, links, pipes and processes killed at any moment are
// POSIX matters; the Windows side is checked by the cases above.

TEST_F(SettingsFileTest, ReadOnlyDirectoryCannotBeOpened) {
    // Root is not held back by mode bits, so open would succeed.
    if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
    // Mode 0500 lets the owner list and enter the directory but not create files in it. Being able
    // to read is not enough for open to succeed.
    ASSERT_EQ(mkdir((directory + "/config").c_str(), 0500), 0);
    SettingsFile file(path);
    EXPECT_FALSE(file.open());
    chmod((directory + "/config").c_str(), 0700);
}

TEST_F(SettingsFileTest, APlantedLinkIsNeverWrittenThrough) {
    ASSERT_TRUE(SettingsFile(path).open());
    const std::string victim = directory + "/victim";
    struct Case {
        const char* what;
        std::string link;
    };
    const Case cases[] = {{"the old temporary name", path + ".new"}, {"the file itself", path}};
    for (const Case& c : cases) {
        // Clears the way for the link. Removing a link never touches its target.
        std::filesystem::remove(path);
        writeFile(victim, "precious\n");
        ASSERT_EQ(symlink(victim.c_str(), c.link.c_str()), 0) << c.what;
        SettingsFile file(path);
        ASSERT_TRUE(file.open());
        EXPECT_TRUE(file.write("time", 5)) << c.what;
        // Shows that the write replaced the link or passed it by, and did not go through it.
        EXPECT_EQ(readFile(victim), "precious\n") << c.what;
        struct stat info;
        // lstat looks at the name itself. stat would follow a link left here and report the
        // regular file behind it.
        ASSERT_EQ(lstat(path.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode)) << c.what << ": the settings file is a file of its own";
        EXPECT_EQ(readFile(path), "time=5\n") << c.what;
        std::filesystem::remove(c.link);
    }
}

TEST_F(SettingsFileTest, WhatIsNoRegularFileReadsAsDamagedAndIsKeptAside) {
    ASSERT_TRUE(SettingsFile(path).open());
    struct Case {
        const char* what;
        // Puts the odd thing at the path; isIt then recognises it by its mode after it has been
        // moved.
        int (*make)(const char* path);
        bool (*isIt)(mode_t mode);
    };
    const Case cases[] = {
        // Opening a pipe for reading would wait for a writer for ever.
        {"a named pipe", [](const char* p) { return mkfifo(p, 0600); }, [](mode_t m) { return S_ISFIFO(m); }},
        {"a directory", [](const char* p) { return mkdir(p, 0700); }, [](mode_t m) { return S_ISDIR(m); }},
    };
    for (const Case& c : cases) {
        // Empties the directory so that ".corrupt" is free again. Otherwise the second case would
        // be kept under ".corrupt.2" and the check below would find the pipe.
        std::filesystem::remove_all(directory + "/config");
        ASSERT_TRUE(SettingsFile(path).open());
        ASSERT_EQ(c.make(path.c_str()), 0) << c.what;
        SettingsFile file(path);
        ASSERT_TRUE(file.open()) << c.what;
        uint32_t value = 0;
        EXPECT_FALSE(file.read("time", value)) << c.what;
        ASSERT_TRUE(file.write("time", 7)) << c.what;
        EXPECT_EQ(readFile(path), "time=7\n") << c.what;
        struct stat info;
        // The same kind of thing now stands under the new name, so it was moved there and not read
        // and copied.
        ASSERT_EQ(lstat((path + ".corrupt").c_str(), &info), 0) << c.what;
        EXPECT_TRUE(c.isIt(info.st_mode)) << c.what;
    }
}

// Each attempt lets a child repair a damaged file and kills it after 0 to 3 ms, so that over 150
// attempts the kill lands at different steps. The good value must be readable every time, whether
// the old file or the new one is in place.
TEST_F(SettingsFileTest, AKillWhileTheDamagedFileGoesAsideLeavesACompleteFile) {
    ASSERT_TRUE(SettingsFile(path).open());
    // The fixed seed repeats the same delays in each run, though the scheduling of the processes
    // still varies.
    std::mt19937 random(12345);
    for (int attempt = 0; attempt < 150; ++attempt) {
        writeFile(path, "hasDisplayedInstructions=1\ntime=12x\n");
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SettingsFile file(path);
            if (file.open()) file.write("time", 5);
            // _exit leaves at once, so the child neither runs the remaining tests nor cleans up
            // the directory its parent still uses.
            _exit(0);
        }
        usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(random));
        kill(child, SIGKILL);
        // Waits until the child is really gone, so it cannot change the file during the checks,
        // and leaves no zombie.
        waitpid(child, nullptr, 0);
        // The damaged file or the new one, never none.
        SettingsFile after(path);
        ASSERT_TRUE(after.open());
        uint32_t shown = 0;
        ASSERT_TRUE(after.read("hasDisplayedInstructions", shown)) << "attempt " << attempt;
        EXPECT_EQ(shown, 1u);
        // Without this the kept files would pile up and each attempt would have to look further
        // for a free name.
        for (const std::string& name : names())
            if (name.rfind("settings.corrupt", 0) == 0) std::filesystem::remove(directory + "/config/" + name);
    }
}

TEST_F(SettingsFileTest, TwoCopiesAtOnceKeepTheSumOfTheirPlayTime) {
    {
        // The block ends this object before the forks, so no child inherits it.
        SettingsFile first(path);
        ASSERT_TRUE(first.open());
        ASSERT_TRUE(first.write("time", 1000));
        ASSERT_TRUE(first.write("hasDisplayedInstructions", 1));
    }
    constexpr int COPIES = 3, ADDS = 100;
    std::vector<pid_t> children;
    for (int copy = 0; copy < COPIES; ++copy) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SettingsFile file(path);
            bool ok = file.open();
            // Stops at the first failed add. An expectation that fails in a child would not reach
            // the parent, so the result travels as the exit status.
            for (int n = 0; ok && n < ADDS; ++n) ok = file.add("time", 10);
            _exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    // Meanwhile a reader never finds a torn or missing file.
    int torn = 0;
    for (int n = 0; n < 300; ++n) {
        std::map<std::string, uint32_t> values;
        // A missing file reads as empty text, which parses well, so the time line is looked for
        // too.
        if (!platform::parseSettingsText(readFile(path), values) || values.count("time") == 0) ++torn;
    }
    for (pid_t child : children) {
        int status = 0;
        // All children must be done before the sum is checked. One that was killed by a signal
        // counts as failed too.
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(torn, 0);
    SettingsFile after(path);
    ASSERT_TRUE(after.open());
    uint32_t value = 0;
    ASSERT_TRUE(after.read("time", value));
    // 1000 + 3 * 100 * 10 = 4000. Had two copies read the same old value and both written, the sum
    // would be lower.
    EXPECT_EQ(value, 1000u + COPIES * ADDS * 10);
    // Adding to time must carry the other value along in each rewrite.
    ASSERT_TRUE(after.read("hasDisplayedInstructions", value));
    EXPECT_EQ(value, 1u);
}

#endif
