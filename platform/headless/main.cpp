// didavav-headless [OPTIONS] SCRIPT: plays the game from a script on the
// virtual clock and reports what happens as JSON lines on standard output.
// SCRIPT "-" reads standard input line by line as it comes, so another
// program can drive a game interactively: a line is read only once the
// passes before it have run, and output is flushed after every report.
//
// Each line is "PASS COMMAND ARGS...", PASS counting the passes of the
// game's main loop from 0. Input commands (move, ldown, lup, rdown, rup,
// click, key, menu, palette, focus, close, dialog) take effect before pass
// PASS begins: messages join the queue, of which the loop takes one per
// pass, while key states, the focus and dialog answers hold at once. An
// input line that arrives after its pass has begun counts for the next
// one. Reports (dump, shot, trace) are made right after pass PASS ends.
// After the pass of the last line the window is destroyed, which quits the
// game; the last line of output is the quit event.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/Entry.h"
#include "platform/Window.h"
#include "platform/common/FileSystem.h"
#include "platform/headless/EventLog.h"
#include "platform/headless/HeadlessClock.h"
#include "platform/headless/HeadlessDialogs.h"
#include "platform/headless/HeadlessDisplay.h"
#include "platform/headless/HeadlessOptions.h"
#include "platform/headless/HeadlessSettings.h"
#include "platform/headless/HeadlessSound.h"
#include "platform/headless/HeadlessWindow.h"
#include "platform/headless/PngWriter.h"
#include "platform/headless/Script.h"

namespace {

struct Line {
    int number = 0;
    int64_t pass = 0;
    std::vector<std::string> words; // the command and its arguments
};

void printLine(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void complain(int lineNumber, const std::string& text) {
    std::fprintf(stderr, "didavav-headless: line %d: %s\n", lineNumber, text.c_str());
}

class Runner {
public:
    explicit Runner(std::istream& source) : input(source) {}

    // Before pass 0 begins, and then after every pass of the main loop.
    void boundary() {
        int ended = nextPass - 1;
        if (trace && ended >= 0) report(ended);
        for (;;) {
            if (!pending && !atEnd) readLine();
            if (!pending) {
                if (ended >= lastPass) quitNow();
                break;
            }
            Line& line = *pending;
            bool isReport = line.words[0] == "dump" || line.words[0] == "shot" || line.words[0] == "trace";
            if (isReport) {
                if (line.pass > ended) break; // after its pass has run
                runReport(line, ended);
            } else {
                if (line.pass > nextPass) break; // before its pass begins
                applyInput(line);
            }
            pending.reset();
        }
        headless::eventPass = nextPass;
        ++nextPass;
    }

private:
    void readLine() {
        std::string text;
        while (std::getline(input, text)) {
            ++lineNumber;
            std::vector<std::string> words;
            if (!headless::splitScriptLine(text, words)) {
                complain(lineNumber, "a quote is not closed");
                continue;
            }
            if (words.empty()) continue;
            int64_t pass = 0;
            std::string error;
            if (!headless::parsePassNumber(words[0], pass, error)) {
                complain(lineNumber, error);
                continue;
            }
            if (pass < lastPass) {
                complain(lineNumber, "pass numbers never decrease");
                continue;
            }
            if (words.size() < 2) {
                complain(lineNumber, "no command");
                continue;
            }
            lastPass = pass;
            words.erase(words.begin());
            pending = Line{lineNumber, pass, std::move(words)};
            return;
        }
        atEnd = true;
    }

    void report(int pass) { printLine(platform::gameStateReport(pass)); }

    void runReport(const Line& line, int ended) {
        const std::string& command = line.words[0];
        if (command == "dump") {
            report(ended);
        } else if (command == "shot") {
            if (line.words.size() != 2) return complain(line.number, "shot FILE");
            writeShot(line.words[1], line.number);
        } else if (line.words.size() == 2 && (line.words[1] == "on" || line.words[1] == "off")) {
            trace = line.words[1] == "on";
            if (trace) report(ended);
        } else {
            complain(line.number, "trace on|off");
        }
    }

    void writeShot(const std::string& path, int number) {
        const headless::PresentedFrame& frame = headless::lastPresentedFrame();
        bool ok;
        if (frame.width > 0) {
            ok = headless::writePngFile(path, frame.pixels.data(), frame.width, frame.height, frame.palette);
        } else {
            // Nothing presented yet: the window shows its black background.
            std::vector<uint8_t> black(420 * 300, 0);
            platform::PaletteColour palette[256] = {};
            ok = headless::writePngFile(path, black.data(), 420, 300, palette);
        }
        if (!ok) complain(number, "cannot write " + path);
    }

    void post(uint32_t id, uintptr_t wParam, intptr_t lParam) { headless::postMessage(platform::Message{id, wParam, lParam}); }

    bool readPosition(const Line& line, size_t at, int& x, int& y) {
        int64_t lx = 0, ly = 0;
        if (line.words.size() < at + 2 || !headless::parseNumber(line.words[at], lx) || !headless::parseNumber(line.words[at + 1], ly) ||
            lx > 0xFFFF || ly > 0xFFFF) {
            complain(line.number, line.words[0] + " X Y");
            return false;
        }
        x = static_cast<int>(lx);
        y = static_cast<int>(ly);
        return true;
    }

    void applyInput(const Line& line) {
        const std::vector<std::string>& w = line.words;
        const std::string& command = w[0];
        int x = 0, y = 0;
        if (command == "move") {
            if (!readPosition(line, 1, x, y)) return;
            uintptr_t flags = 0;
            for (size_t i = 3; i < w.size(); ++i) {
                if (w[i] == "left") flags |= platform::KEYFLAG_LBUTTON;
                else if (w[i] == "right") flags |= platform::KEYFLAG_RBUTTON;
                else if (w[i] == "middle") flags |= platform::KEYFLAG_MBUTTON;
                else if (w[i] == "shift") flags |= platform::KEYFLAG_SHIFT;
                else if (w[i] == "ctrl") flags |= platform::KEYFLAG_CONTROL;
                else return complain(line.number, "unknown key-state flag '" + w[i] + "'");
            }
            mouse = platform::makePositionParam(x, y);
            post(platform::MSG_MOUSEMOVE, flags, mouse);
        } else if (command == "ldown") {
            post(platform::MSG_LBUTTONDOWN, platform::KEYFLAG_LBUTTON, mouse);
        } else if (command == "lup") {
            post(platform::MSG_LBUTTONUP, 0, mouse);
        } else if (command == "rdown") {
            post(platform::MSG_RBUTTONDOWN, platform::KEYFLAG_RBUTTON, mouse);
        } else if (command == "rup") {
            post(platform::MSG_RBUTTONUP, 0, mouse);
        } else if (command == "click") {
            if (!readPosition(line, 1, x, y)) return;
            mouse = platform::makePositionParam(x, y);
            post(platform::MSG_MOUSEMOVE, 0, mouse);
            post(platform::MSG_LBUTTONDOWN, platform::KEYFLAG_LBUTTON, mouse);
            post(platform::MSG_LBUTTONUP, 0, mouse);
        } else if (command == "key") {
            int key = 0;
            if (w.size() != 3 || !headless::parseKeyName(w[1], key) || (w[2] != "down" && w[2] != "up"))
                return complain(line.number, "key NAME down|up");
            headless::setKeyDown(key, w[2] == "down");
        } else if (command == "menu") {
            int64_t id = 0;
            if (w.size() != 2 || !headless::parseNumber(w[1], id) || id > 0xFFFF) return complain(line.number, "menu ID");
            post(platform::MSG_COMMAND, static_cast<uintptr_t>(id), 0);
        } else if (command == "palette") {
            post(platform::MSG_QUERYNEWPALETTE, 0, 0);
        } else if (command == "focus") {
            if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) return complain(line.number, "focus on|off");
            headless::setFocus(w[1] == "on");
        } else if (command == "close") {
            post(platform::MSG_CLOSE, 0, 0);
        } else if (command == "dialog") {
            int64_t id = 0;
            std::vector<headless::DialogAction> actions;
            std::string error;
            if (w.size() < 2 || !headless::parseNumber(w[1], id)) return complain(line.number, "dialog TEMPLATE ACTION...");
            if (!headless::parseDialogActions(w, 2, actions, error)) return complain(line.number, error);
            headless::queueDialogAnswers(static_cast<int>(id), std::move(actions));
        } else {
            complain(line.number, "unknown command '" + command + "'");
        }
    }

    // The script is over: the program quits as the window's destruction
    // makes it quit. Messages still queued would only be dropped unread.
    void quitNow() {
        headless::clearMessages();
        headless::destroyWindow();
    }

    std::istream& input;
    std::optional<Line> pending;
    bool atEnd = false;
    int lineNumber = 0;
    int64_t lastPass = 0;
    int nextPass = 0;
    bool trace = false;
    intptr_t mouse = 0; // position of the last move, carried by button messages
};

int usage() {
    std::fputs("usage: didavav-headless [--start-time MS] [--work-ms MS] [--no-directsound]\n"
               "                        [--settings FILE | --settings-unavailable] [--http-missing] SCRIPT\n"
               "SCRIPT - reads the script from standard input as it comes.\n",
        stderr);
    return 2;
}

bool readMilliseconds(const char* text, uint32_t& value) {
    int64_t v = 0;
    if (!text || !headless::parseNumber(text, v) || v > 0xFFFFFFFF) return false;
    value = static_cast<uint32_t>(v);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Reports and frames are compared byte for byte across platforms.
    platform::fs::useBinaryStandardStreams();
    std::string scriptPath;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (std::strcmp(arg, "--start-time") == 0) {
            if (!readMilliseconds(value, headless::clockMs)) return usage();
            ++i;
        } else if (std::strcmp(arg, "--work-ms") == 0) {
            if (!readMilliseconds(value, headless::workMs)) return usage();
            ++i;
        } else if (std::strcmp(arg, "--no-directsound") == 0) {
            headless::soundDeviceAvailable = false;
        } else if (std::strcmp(arg, "--settings") == 0) {
            if (!value) return usage();
            headless::useSettingsFile(value);
            ++i;
        } else if (std::strcmp(arg, "--settings-unavailable") == 0) {
            headless::setSettingsUnavailable(true);
        } else if (std::strcmp(arg, "--http-missing") == 0) {
            headless::httpMissing = true;
        } else if (arg[0] == '-' && arg[1] != '\0') {
            return usage();
        } else if (scriptPath.empty()) {
            scriptPath = arg;
        } else {
            return usage();
        }
    }
    if (scriptPath.empty()) return usage();

    std::ifstream file;
    if (scriptPath != "-") {
        file.open(scriptPath);
        if (!file) {
            std::fprintf(stderr, "didavav-headless: cannot read %s\n", scriptPath.c_str());
            return 2;
        }
    }
    Runner runner(scriptPath == "-" ? std::cin : file);
    headless::passEnded = [&runner] { runner.boundary(); };
    runner.boundary();
    int exitCode = platform::gameMain();
    headless::passEnded = nullptr;
    auto event = headless::startEvent("quit");
    headless::emitEvent(event.number("exitCode", exitCode));
    return exitCode;
}
