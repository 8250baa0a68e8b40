// The names a resource script gives its ids, and the header made of them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/rescomp/ResourceScript.h"
#include "tools/rescomp/TableWriter.h"

namespace {

// Writes the text to a new temporary file and returns its path; the caller removes the file.
// mkstemp makes the file and replaces the X's in place. The unnamed stream closes at the end of
// its statement, so the text is complete in the file before the path is handed out.
std::string writeScript(const std::string& text) {
    char path[] = "/tmp/didavav-script-XXXXXX";
    int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    close(fd);
    std::ofstream(path) << text;
    return path;
}

// A file that cannot be opened reads as an empty string, so searches for expected text in it fail.
std::string readFile(const std::string& path) {
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

} // namespace

// Numbers without a name, such as 40003, 131 and the 1 of the button, add nothing to the list of
// names. COMMAND_NEW_GAME comes twice with the same number and is kept once, at its first place.
TEST(ResourceScriptTest, NamesBeforeIdsAreCollectedOnceInOrder) {
    std::string path = writeScript(R"(
MENU MENU_ID 128 {
    POPUP "Spel" { ITEM "Nytt" COMMAND_NEW_GAME 40001 ITEM "Sluta" 40003 }
    ITEM " " COMMAND_NONE 65535
    POPUP "English" { ITEM "New" COMMAND_NEW_GAME 40001 }
}
DIALOG 131 238 109 "Register" FONT 8 "MS Sans Serif" {
    EDITTEXT "" USER_NAME_ID 1003 11 21 213 12 BORDER
    DEFPUSHBUTTON "OK" 1 7 88 53 14 TABSTOP
}
)");
    std::vector<CompiledResource> resources;
    std::vector<NamedId> names;
    std::string error;
    ASSERT_TRUE(compileResourceScript(path, resources, names, error)) << error;
    EXPECT_EQ(resources.size(), 2u);
    std::vector<std::pair<std::string, int>> got;
    // Copied into pairs so that the two lists compare as a whole: a wrong name, number or order,
    // or a second entry for a name, makes them differ.
    for (const NamedId& n : names) got.push_back({n.name, n.id});
    std::vector<std::pair<std::string, int>> expected = {
        {"MENU_ID", 128}, {"COMMAND_NEW_GAME", 40001}, {"COMMAND_NONE", 65535}, {"USER_NAME_ID", 1003}};
    EXPECT_EQ(got, expected);

    std::string header = path + ".h";
    ASSERT_TRUE(writeResourceIds(names, header, error)) << error;
    std::string text = readFile(header);
    EXPECT_NE(text.find("#pragma once"), std::string::npos);
    EXPECT_NE(text.find("constexpr int COMMAND_NEW_GAME = 40001;\n"), std::string::npos) << text;
    EXPECT_NE(text.find("constexpr int USER_NAME_ID = 1003;\n"), std::string::npos) << text;
    std::remove(header.c_str());
    std::remove(path.c_str());
}

// A name may come back only with the number it first had, and it must be followed by a number. A
// lower-case word is not taken as a name, which is why the third message asks for a number at that
// place.
TEST(ResourceScriptTest, BadNamesAreRefusedWithTheirLine) {
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"MENU 128 {\n ITEM \"a\" COMMAND_A 40001\n ITEM \"b\" COMMAND_A 40002\n}\n", ":3: COMMAND_A is 40001 already"},
        {"MENU MENU_ID {\n}\n", ":1: expected a number, found {"},
        {"MENU 128 {\n ITEM \"a\" command_a 40001\n}\n", ":2: expected a number, found command_a"},
    };
    for (const Case& c : cases) {
        std::string path = writeScript(c.script);
        std::vector<CompiledResource> resources;
        std::vector<NamedId> names;
        std::string error;
        EXPECT_FALSE(compileResourceScript(path, resources, names, error)) << c.script;
        // Only part of the message is compared, because the temporary path of the script differs
        // from run to run.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        std::remove(path.c_str());
    }
}
