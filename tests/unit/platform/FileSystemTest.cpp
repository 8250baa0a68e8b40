#include "platform/common/FileSystem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "unit/TemporaryDirectory.h"

namespace fs = platform::fs;

namespace {

std::string contents(const std::string& path) {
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
    for (const Case& c : cases) EXPECT_EQ(fs::parentDirectory(c.path), c.parent) << c.path;
}

TEST(FileSystemTest, ReplacesAnExistingFileAndCreatesDirectories) {
    TemporaryDirectory temporary;
    ASSERT_TRUE(temporary.made());
    const std::string directory = temporary.path() + "/a/b";
    ASSERT_TRUE(fs::makeDirectories(directory));
    EXPECT_TRUE(fs::makeDirectories(directory)); // already there
    EXPECT_TRUE(fs::directoryWritable(directory));

    const std::string target = directory + "/settings", next = target + ".new";
    ASSERT_TRUE(fs::writeFileDurably(target, "old\n"));
    ASSERT_TRUE(fs::writeFileDurably(next, "new\r\n"));
    ASSERT_TRUE(fs::replaceFile(next, target));
    EXPECT_EQ(contents(target), "new\r\n"); // bytes as written, no line-end translation
    EXPECT_FALSE(fs::fileExists(next));
    EXPECT_FALSE(fs::replaceFile(next, target)); // nothing left to move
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
    EXPECT_EQ(fs::readWholeFile(temporary.path() + "/no/such/file", text, 100), fs::ReadResult::MISSING);

    const std::string big(10000, 'x');
    ASSERT_TRUE(fs::writeFileDurably(path, big));
    EXPECT_EQ(fs::readWholeFile(path, text, 10000), fs::ReadResult::READ);
    EXPECT_EQ(text, big);
    EXPECT_EQ(fs::readWholeFile(path, text, 9999), fs::ReadResult::UNREADABLE);
    fs::removeFile(path);
    EXPECT_FALSE(fs::fileExists(path));
}
