/*
 * Sorts argv into a map of the options given and a list of operands, checked against the option
 * table built in the constructor. The answered call runs parse and prints the error, help or
 * version text itself; when it returns false, the program goes on and asks has, value and
 * operands. Each parse clears the earlier results first, so those answers belong to the latest
 * line parsed.
 */
#include "platform/common/CommandLine.h"

#include <cstdio>

#include "platform/common/RecordFile.h"

namespace platform {

CommandLine::CommandLine(std::string programName, std::string summaryText, std::vector<Option> programOptions, std::string operands, size_t operandLimit)
    : program(std::move(programName)), summary(std::move(summaryText)), operandsUsage(std::move(operands)), maxOperands(operandLimit),
      options(std::move(programOptions)) {
    // Added after the program's own options, so the help text lists these two last and find knows
    // them like the rest.
    this->options.push_back({"help", "", "show this help and exit"});
    this->options.push_back({"version", "", "show the program's version and exit"});
}

// The pointer leads into options, which nothing changes after the constructor.
const CommandLine::Option* CommandLine::find(const std::string& name) const {
    for (const Option& option : options)
        if (option.name == name) return &option;
    return nullptr;
}

bool CommandLine::parse(int argc, const char* const* argv, std::string& error) {
    given.clear();
    operandList.clear();
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i] ? argv[i] : "";
        // A lone "-" counts as an operand, and so does everything after "--", even words that
        // start with a dash.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            operandList.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg[1] != '-') {
            error = errorLine("unknown option '" + arg + "'");
            return false;
        }
        std::string name = arg.substr(2), inlineValue;
        bool hasInline = false;
        // Only the first '=' splits: "--title=a=b" gives the name "title" and the value "a=b".
        size_t equals = name.find('=');
        if (equals != std::string::npos) {
            inlineValue = name.substr(equals + 1);
            name = name.substr(0, equals);
            hasInline = true;
        }
        const Option* option = find(name);
        if (!option) {
            error = errorLine("unknown option '--" + name + "'");
            return false;
        }
        if (option->valueName.empty()) {
            if (hasInline) {
                error = errorLine("--" + name + " takes no value");
                return false;
            }
            given[name] = "";
            continue;
        }
        if (!hasInline) {
            if (i + 1 >= argc || !argv[i + 1]) {
                error = errorLine("--" + name + " needs " + option->valueName);
                return false;
            }
            // The next word is the value whatever it looks like, so "--scale -1" gives "-1".
            // Advancing i keeps it from being read again as an option.
            inlineValue = argv[++i];
        }
        // A repeated option keeps its last value.
        given[name] = inlineValue;
    }
    // Help and version answer whatever else the line says.
    if (wantsHelp() || wantsVersion()) return true;
    // Counted only once help and version are ruled out, so surplus operands do not stop either
    // from answering.
    if (operandList.size() > maxOperands) {
        error = errorLine(maxOperands == 0 ? "unexpected argument '" + operandList[0] + "'" : "too many arguments");
        return false;
    }
    return true;
}

std::string CommandLine::value(const std::string& name) const {
    auto found = given.find(name);
    return found == given.end() ? std::string() : found->second;
}

std::string CommandLine::helpText() const {
    std::string text = "Usage: " + program + " [OPTION]..." + (operandsUsage.empty() ? "" : " " + operandsUsage) + "\n" + summary + "\n\nOptions:\n";
    for (const Option& option : options) {
        std::string left = "  --" + option.name + (option.valueName.empty() ? "" : " " + option.valueName);
        // Help texts start at column 24: "  --scale N" is 11 characters and gets 13 spaces. A left
        // part of 24 or more puts its help on the next line.
        if (left.size() < 24) left += std::string(24 - left.size(), ' ');
        else left += "\n" + std::string(24, ' ');
        text += left + option.help + "\n";
    }
    return text;
}

std::string CommandLine::versionText() const { return program + " " + RecordFile::runningVersion() + "\n"; }

std::string CommandLine::errorLine(const std::string& text) const { return program + ": " + text + " (try " + program + " --help)"; }

// In 64 bits: a long has only 32 on Windows and under Node.
bool CommandLine::parseInteger(const std::string& text, int64_t low, int64_t high, int64_t& value) {
    // Ten digits reach at most 9999999999, so v cannot overflow. Signs are refused like any other
    // non-digit, and value is untouched on failure.
    if (text.empty() || text.size() > 10) return false;
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < low || v > high) return false;
    value = v;
    return true;
}

bool CommandLine::answered(int argc, const char* const* argv, int& exitCode) {
    std::string error;
    if (!parse(argc, argv, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        exitCode = 2;
        return true;
    }
    if (!wantsHelp() && !wantsVersion()) return false;
    std::fputs((wantsHelp() ? helpText() : versionText()).c_str(), stdout);
    exitCode = 0;
    return true;
}

} // namespace platform
