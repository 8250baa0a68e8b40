/*
 * Feeds argument lists to the command line parser and checks the accepted values, the operands and
 * the one-line error texts. Both tests build the same small command line from gameLine and so
 * share its rules. The help, the version text and the integer parser are checked alongside.
 */
#include <gtest/gtest.h>

#include "platform/common/CommandLine.h"

namespace {

platform::CommandLine gameLine() {
    // An option whose middle text is empty takes no value; otherwise that text names the value in
    // help and errors. The final 1 is the greatest number of operands, so "a b" is refused.
    return platform::CommandLine("didavav", "The game.", {{"fullscreen", "", "fullscreen"}, {"scale", "N", "scale"}, {"record", "FILE", "record"}}, "SCRIPT", 1);
}

} // namespace

TEST(CommandLineTest, OptionsValuesAndErrors) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
        const char* error; // part of the error line
        const char* scale; // --scale's value when ok
        size_t operands;
    } cases[] = {
        {{}, true, "", "", 0},
        {{"--scale", "3", "--fullscreen"}, true, "", "3", 0},
        {{"--scale=2", "game.script"}, true, "", "2", 1},
        {{"-"}, true, "", "", 1},
        {{"--", "--scale"}, true, "", "", 1},
        {{"--bogus"}, false, "unknown option '--bogus'", "", 0},
        {{"-x"}, false, "unknown option '-x'", "", 0},
        {{"--scale"}, false, "--scale needs N", "", 0},
        {{"--fullscreen=yes"}, false, "--fullscreen takes no value", "", 0},
        {{"a", "b"}, false, "too many arguments", "", 0},
        // Help and version answer whatever else the line holds.
        {{"a", "b", "--help"}, true, "", "", 2},
    };
    // A lone "-" counts as an operand, and "--" ends the options, so the "--scale" after it is an
    // operand too.
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"didavav"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // A new parser for each case, so that no value carries over from the one before.
        platform::CommandLine line = gameLine();
        std::string error;
        std::string what = c.args.empty() ? "(none)" : c.args[0];
        ASSERT_EQ(line.parse(static_cast<int>(argv.size()), argv.data(), error), c.ok) << what << ": " << error;
        if (!c.ok) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
            EXPECT_EQ(error.rfind("didavav: ", 0), 0u) << error;
            continue;
        }
        // An option that was not given reads as empty text.
        EXPECT_EQ(line.value("scale"), c.scale) << what;
        EXPECT_EQ(line.operands().size(), c.operands) << what;
    }
}

TEST(CommandLineTest, HelpNamesEveryOptionAndVersionTheProgram) {
    platform::CommandLine line = gameLine();
    std::string help = line.helpText();
    for (const char* option : {"--fullscreen", "--scale N", "--record FILE", "--help", "--version"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    EXPECT_EQ(help.rfind("Usage: didavav [OPTION]... SCRIPT\n", 0), 0u);
    EXPECT_EQ(line.versionText().rfind("didavav ", 0), 0u);

    int64_t value = 0;
    // Both bounds belong to the range: 16 passes and 17 fails.
    EXPECT_TRUE(platform::CommandLine::parseInteger("16", 1, 16, value));
    EXPECT_EQ(value, 16);
    for (const char* bad : {"", "0", "17", "-1", "2x", "99999999999"}) EXPECT_FALSE(platform::CommandLine::parseInteger(bad, 1, 16, value)) << bad;
}
