/*
 * Fills a temporary folder with files that may and may not be served, then asks a GameSite for
 * them by name. SetUp writes the files before a test constructs its site, and TearDown removes the
 * folder with all it holds.
 */
#include "server/GameSite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class GameSiteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps the folders of different tests apart.
        folder = std::filesystem::temp_directory_path() / ("didavav-site-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder / "inner");
        put("index.html", "<!doctype html>");
        // The length is given because the text starts with a zero byte, at which a plain C string
        // would end.
        put("didavav.wasm", std::string("\0asm", 4));
        put("inner/secret.js", "no");
        put(".hidden.js", "no");
        put("notes.txt", "no");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void put(const std::string& name, const std::string& text) { std::ofstream(folder / name, std::ios::binary) << text; }

    std::filesystem::path folder;
};

TEST_F(GameSiteTest, ServesThePageAndItsProgramByPlainNamesOnly) {
    GameSite site(folder.string());
    EXPECT_TRUE(site.present());
    std::string body, type;
    // The empty name stands for index.html.
    ASSERT_TRUE(site.file("", body, type));
    EXPECT_EQ(body, "<!doctype html>");
    EXPECT_EQ(type, "text/html; charset=utf-8");
    ASSERT_TRUE(site.file("didavav.wasm", body, type));
    EXPECT_EQ(body.size(), 4u);
    EXPECT_EQ(type, "application/wasm");

    // inner/secret.js, .hidden.js and notes.txt do exist, so they are refused for their names;
    // didavav.js was never written.
    for (const char* name : {"inner/secret.js", "../index.html", "..", ".hidden.js", "notes.txt", "missing.js", "index.html%00.js",
             "a\\b.js", "didavav.js"})
        EXPECT_FALSE(site.file(name, body, type)) << name;
}

TEST_F(GameSiteTest, AFolderWithoutItsPageIsNoSite) {
    std::filesystem::remove(folder / "index.html");
    EXPECT_FALSE(GameSite(folder.string()).present());
    EXPECT_FALSE(GameSite("").present());
    EXPECT_FALSE(GameSite((folder / "nowhere").string()).present());
}

} // namespace
