// The command line of the game's programs: long options, some with a value
// ("--scale 2" or "--scale=2"), then operands. Every program knows --help
// and --version, which need nothing else (no display, no window). An
// unknown option or a missing value is a one-line error; the programs
// then end with exit status 2.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform {

class CommandLine {
public:
    struct Option {
        std::string name;      // without the dashes
        std::string valueName; // empty: a switch without value
        std::string help;
    };

    // `operands`: how the operands read in the usage line ("SCRIPT"), or
    // empty for none; `maxOperands` how many are allowed.
    CommandLine(std::string program, std::string summary, std::vector<Option> options, std::string operands = "", size_t maxOperands = 0);

    // False and `error` is the line to print.
    bool parse(int argc, const char* const* argv, std::string& error);
    // parse, answering what needs no game: a bad line prints its error
    // (exit code 2), --help and --version print their text (0). True when
    // the program ends there, with `exitCode`.
    bool answered(int argc, const char* const* argv, int& exitCode);

    bool has(const std::string& name) const { return given.count(name) != 0; }
    std::string value(const std::string& name) const;
    const std::vector<std::string>& operands() const { return operandList; }
    bool wantsHelp() const { return has("help"); }
    bool wantsVersion() const { return has("version"); }

    std::string helpText() const;
    std::string versionText() const;
    // "PROGRAM: TEXT (try PROGRAM --help)"
    std::string errorLine(const std::string& text) const;

    // A whole decimal number in [low, high]; false for anything else.
    static bool parseInteger(const std::string& text, int64_t low, int64_t high, int64_t& value);

private:
    const Option* find(const std::string& name) const;

    std::string program, summary, operandsUsage;
    size_t maxOperands;
    std::vector<Option> options;
    std::map<std::string, std::string> given;
    std::vector<std::string> operandList;
};

} // namespace platform
