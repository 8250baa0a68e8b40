/*
 * Exercises the file helpers on real files: finding parents, writing and replacing, reading with a
 * limit, keeping a second name, and locking. Tests that touch the disk work in a temporary
 * directory of their own. Content is put in place in two steps, writeNewFile under a fresh name
 * and then replaceFile onto the target, and several tests use that pair just to create their
 * files.
 */
#include "platform/common/FileSystem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "unit/TemporaryDirectory.h"

namespace fs = platform::fs;

namespace {

std::string contents(const std::string& path) {
    // Binary mode, so that a changed line end would show in the comparison.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(FileSystemTest, ParentDirectories) {
    struct Case {
        const char* path;
        const char* parent;
    } cases[] = {
        {"settings", "."},
        {"/settings", "/"},
        {"/home/a/.config/didavav/settings", "/home/a/.config/didavav"},
        {"dir/settings", "dir"},
#ifdef _WIN32
        {"C:\\Users\\a\\settings", "C:\\Users\\a"},
        {"C:\\settings", "C:\\"},
        {"C:settings", "C:"},
        {"C:/mixed\\path/settings", "C:/mixed\\path"},
#endif
    };
    // A root is its own limit: "/settings" gives "/" and not an empty text, and on Windows
    // "C:\settings" keeps the backslash, because "C:" alone means the current directory of that
    // drive.
    for (const Case& c : cases) EXPECT_EQ(fs::parentDirectory(c.path), c.parent) << c.path;
}

TEST(FileSystemTest, ReplacesAnExistingFileAndCreatesDirectories) {
    TemporaryDirectory temporary;
    ASSERT_TRUE(temporary.made());
    const std::string directory = temporary.path() + "/a/b";
    ASSERT_TRUE(fs::makeDirectories(directory));
    EXPECT_TRUE(fs::makeDirectories(directory)); // already there
    EXPECT_TRUE(fs::directoryWritable(directory));

    const std::string target = directory + "/settings";
    std::string old, next;
    // The third argument receives the name actually written; the target itself does not exist
    // until replaceFile moves the file there.
    ASSERT_TRUE(fs::writeNewFile(target, "old\n", old));
    ASSERT_TRUE(fs::replaceFile(old, target));
    ASSERT_TRUE(fs::writeNewFile(target, "new\r\n", next));
    EXPECT_NE(next, old);
    // Being in the same directory keeps the final move within one file system.
    EXPECT_EQ(next.rfind(target + ".", 0), 0u) << next; // beside the file it replaces
    ASSERT_TRUE(fs::replaceFile(next, target));
    EXPECT_EQ(contents(target), "new\r\n"); // bytes as written, no line-end translation
    EXPECT_FALSE(fs::fileExists(next));
    EXPECT_FALSE(fs::replaceFile(next, target)); // nothing left to move
    // The failed move has left the target's content alone.
    EXPECT_EQ(contents(target), "new\r\n");

    // A file where a directory should be.
    EXPECT_FALSE(fs::makeDirectories(target + "/below"));
}

TEST(FileSystemTest, ReadsWholeFilesWithinTheirLimit) {
    TemporaryDirectory temporary;
    ASSERT_TRUE(temporary.made());
    const std::string path = temporary.path() + "/file";
    std::string text = "left over";
    EXPECT_EQ(fs::readWholeFile(path, text, 100), fs::ReadResult::MISSING);
    // A missing directory on the way counts as MISSING too, not as UNREADABLE.
    EXPECT_EQ(fs::readWholeFile(temporary.path() + "/no/such/file", text, 100), fs::ReadResult::MISSING);

    const std::string big(10000, 'x');
    std::string made;
    ASSERT_TRUE(fs::writeNewFile(path, big, made));
    ASSERT_TRUE(fs::replaceFile(made, path));
    EXPECT_EQ(fs::readWholeFile(path, text, 10000), fs::ReadResult::READ);
    EXPECT_EQ(text, big);
    // The limit is inclusive: 10000 bytes pass at 10000 but not at 9999, and a file too long is
    // refused rather than cut short.
    EXPECT_EQ(fs::readWholeFile(path, text, 9999), fs::ReadResult::UNREADABLE);
    EXPECT_EQ(fs::readWholeFile(temporary.path(), text, 100), fs::ReadResult::UNREADABLE); // a directory
    fs::removeFile(path);
    EXPECT_FALSE(fs::fileExists(path));
}

TEST(FileSystemTest, KeepsAFileUnderASecondNameNeverOverAnother) {
    TemporaryDirectory temporary;
    ASSERT_TRUE(temporary.made());
    const std::string path = temporary.path() + "/settings", kept = path + ".corrupt";
    std::string made;
    ASSERT_TRUE(fs::writeNewFile(path, "damaged\n", made));
    ASSERT_TRUE(fs::replaceFile(made, path));
    EXPECT_EQ(fs::keepUnderName(path, kept), fs::KeepResult::KEPT);
    EXPECT_EQ(contents(kept), "damaged\n");
    // The name is now in use, so a second attempt is refused and the copy kept first is not
    // overwritten.
    EXPECT_EQ(fs::keepUnderName(path, kept), fs::KeepResult::TAKEN);
    // Here the second name is free but there is no file to keep.
    EXPECT_EQ(fs::keepUnderName(path + ".missing", path + ".other"), fs::KeepResult::GONE);

    // The lock can be had again once let go.
    intptr_t lock = fs::lockFile(path + ".lock");
    // Zero is the sign of failure, so a lock handle is compared with 0 and not with -1.
    EXPECT_NE(lock, 0);
    fs::unlockFile(lock);
    lock = fs::lockFile(path + ".lock");
    EXPECT_NE(lock, 0);
    fs::unlockFile(lock);
}
