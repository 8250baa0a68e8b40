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
//
// --record FILE writes the record of the run when it ends; --replay FILE
// plays a record instead of a script, printing the run's event lines and
// then one replayEnd line with the outcome and whether it matches the
// record's; --verify prints only that line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/Entry.h"
#include "platform/Record.h"
#include "platform/Window.h"
#include "platform/common/FileSystem.h"
#include "platform/common/CommandLine.h"
#include "platform/common/RecordFile.h"
#include "platform/common/RunRecorder.h"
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

    // Reports only look: what they read is no input of the game's.
    void report(int pass) {
        platform::RunRecorder::Unrecorded unrecorded;
        printLine(platform::gameStateReport(pass));
    }

    void runReport(const Line& line, int ended) {
        platform::RunRecorder::Unrecorded unrecorded;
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

bool readMilliseconds(const std::string& text, uint32_t& value) {
    int64_t v = 0;
    if (!platform::CommandLine::parseInteger(text, 0, 0xFFFFFFFF, v)) return false;
    value = static_cast<uint32_t>(v);
    return true;
}

std::string outcomeLine(const platform::RunRecorder& recorder) {
    platform::GameOutcome outcome = recorder.outcome();
    auto boolean = [](bool b) { return b ? "true" : "false"; };
    return "{\"event\": \"replayEnd\", \"passes\": " + std::to_string(recorder.passes()) + ", \"bestScore\": " + std::to_string(outcome.bestScore) +
        ", \"score\": " + std::to_string(outcome.score) + ", \"level\": " + std::to_string(outcome.level) +
        ", \"gameFinished\": " + boolean(outcome.gameFinished) + ", \"matches\": " + boolean(recorder.matches()) + "}";
}

// Replays a record: the event lines the run printed, then how it ended.
// Exit status 2 when the record cannot be replayed here at all.
int replay(const std::string& path, bool verify) {
    std::vector<uint8_t> bytes;
    std::string error;
    platform::RecordFile file;
    if (platform::RecordFile::readFile(path, bytes, error) && platform::RecordFile::decode(bytes.data(), bytes.size(), file, error)) {
        if (file.programVersion != platform::RecordFile::runningVersion())
            error = "it was made by version " + file.programVersion + " of the game; this is version " + platform::RecordFile::runningVersion();
        else if (file.resourceDigest != platform::RecordFile::runningResourceDigest())
            error = "it was made by a program with other resources";
    }
    if (!error.empty()) {
        std::fprintf(stderr, "didavav-headless: cannot replay %s: %s\n", path.c_str(), error.c_str());
        return 2;
    }
    platform::RunRecorder& recorder = platform::runRecorder();
    recorder.startReplay(std::move(file));
    if (verify) headless::eventSink = [](const std::string&) {};
    int nextPass = 0;
    headless::passEnded = [&nextPass] { headless::eventPass = nextPass++; };
    headless::passEnded();
    int exitCode = platform::gameMain();
    headless::passEnded = nullptr;
    auto event = headless::startEvent("quit");
    headless::emitEvent(event.number("exitCode", exitCode));
    printLine(outcomeLine(recorder));
    if (!recorder.divergence().empty()) std::fprintf(stderr, "didavav-headless: the replay left its record at %s\n", recorder.divergence().c_str());
    if (verify) return recorder.matches() ? 0 : 1;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Reports and frames are compared byte for byte across platforms.
    platform::fs::useBinaryStandardStreams();
    platform::runRecorder().outcomeSource = platform::gameOutcome;
    platform::CommandLine line("didavav-headless", "Plays Solvind Didavav ED from a script on a virtual clock and reports what happens as JSON lines.\n"
                                                   "SCRIPT - reads the script from standard input as it comes.",
        {
            {"start-time", "MS", "the virtual clock's start"},
            {"work-ms", "MS", "virtual time every game update costs"},
            {"no-directsound", "", "no sound device: the wave player plays"},
            {"settings", "FILE", "keep the settings in FILE"},
            {"settings-unavailable", "", "the settings cannot be opened"},
            {"http-missing", "", "the HTTP library cannot be loaded"},
            {"record", "FILE", "write the record of the run to FILE at its end"},
            {"best-record", "FILE", "write the record of the run up to the end of its best game to FILE"},
            {"replay", "FILE", "replay the record FILE instead of a script"},
            {"verify", "", "with --replay: print only the outcome; exit 0 if it matches, 1 if not"},
        },
        "SCRIPT", 1);
    if (int answer = 0; line.answered(argc, argv, answer)) return answer;
    std::string error;

    if (line.has("replay")) {
        // A record holds the whole run: nothing else may shape it.
        for (const char* other :
            {"start-time", "work-ms", "no-directsound", "settings", "settings-unavailable", "http-missing", "record", "best-record"})
            if (line.has(other)) return std::fprintf(stderr, "%s\n", line.errorLine(std::string("--replay takes no --") + other).c_str()), 2;
        if (!line.operands().empty()) return std::fprintf(stderr, "%s\n", line.errorLine("--replay takes no script").c_str()), 2;
        return replay(line.value("replay"), line.has("verify"));
    }
    if (line.has("verify")) return std::fprintf(stderr, "%s\n", line.errorLine("--verify goes with --replay").c_str()), 2;
    if ((line.has("start-time") && !readMilliseconds(line.value("start-time"), headless::clockMs)) ||
        (line.has("work-ms") && !readMilliseconds(line.value("work-ms"), headless::workMs))) {
        std::fprintf(stderr, "%s\n", line.errorLine("a time is a whole number of milliseconds").c_str());
        return 2;
    }
    if (line.has("no-directsound")) headless::soundDeviceAvailable = false;
    if (line.has("settings")) headless::useSettingsFile(line.value("settings"));
    if (line.has("settings-unavailable")) headless::setSettingsUnavailable(true);
    if (line.has("http-missing")) headless::httpMissing = true;
    if (line.operands().empty()) {
        std::fprintf(stderr, "%s\n", line.errorLine("no script").c_str());
        return 2;
    }
    std::string scriptPath = line.operands()[0];
    for (const char* option : {"record", "best-record"}) {
        if (line.has(option) && !platform::RecordFile::canWrite(line.value(option), error)) {
            std::fprintf(stderr, "didavav-headless: %s\n", error.c_str());
            return 2;
        }
    }

    std::ifstream file;
    if (scriptPath != "-") {
        file.open(scriptPath);
        if (!file) {
            std::fprintf(stderr, "didavav-headless: cannot read %s\n", scriptPath.c_str());
            return 2;
        }
    }
    Runner runner(scriptPath == "-" ? std::cin : file);
    platform::runRecorder().startRecording();
    headless::passEnded = [&runner] { runner.boundary(); };
    runner.boundary();
    int exitCode = platform::gameMain();
    headless::passEnded = nullptr;
    auto event = headless::startEvent("quit");
    headless::emitEvent(event.number("exitCode", exitCode));
    if (line.has("record")) {
        std::string path = line.value("record");
        if (!platform::RecordFile::writeFile(path, platform::runRecorder().wholeRun().encode(), error)) {
            std::fprintf(stderr, "didavav-headless: %s\n", error.c_str());
            return 2;
        }
    }
    if (line.has("best-record")) {
        std::vector<uint8_t> best = platform::bestGameRecord();
        if (best.empty()) {
            std::fprintf(stderr, "didavav-headless: no game of this run finished with a score; %s not written\n", line.value("best-record").c_str());
        } else if (!platform::RecordFile::writeFile(line.value("best-record"), best, error)) {
            std::fprintf(stderr, "didavav-headless: %s\n", error.c_str());
            return 2;
        }
    }
    return exitCode;
}
