// The desktop program: SDL up, then the game's own entry, then SDL down.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Entry.h"
#include "platform/common/CommandLine.h"
#include "platform/common/RecordFile.h"
#include "platform/common/RunRecorder.h"
#include "platform/desktop/DesktopVideo.h"
#include "platform/desktop/ReplayPace.h"
#include "platform/desktop/VideoDrivers.h"

namespace {

// `why` goes inside the parentheses of the message, so it is a fragment without a full stop.
void sayNoDisplay(const char* why) {
    std::fprintf(stderr, "didavav: no display to open the game's window on (%s). "
                         "Start it from a graphical desktop session.\n",
        why);
}

// Starts SDL's video on the first driver that works, and on no other.
bool startVideo() {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    std::vector<std::string> drivers = desktop::videoDriversToTry(chosen, std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
    if (drivers.empty()) {
        sayNoDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
        return false;
    }
    std::string errors;
    for (const std::string& driver : drivers) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        // Collects the reason of each failed driver into one line, "x11: ...; wayland: ...".
        // SDL_GetError is read here because the next attempt may replace its text.
        errors += (errors.empty() ? "" : "; ") + driver + ": " + SDL_GetError();
    }
    sayNoDisplay(errors.c_str());
    return false;
}

// Reads a record to watch; false with the reason on stderr.
bool loadReplay(const std::string& path, platform::RecordFile& file) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (platform::RecordFile::readFile(path, bytes, error) && platform::RecordFile::decode(bytes.data(), bytes.size(), file, error)) {
        // A record is replayed only by the version and resources that made it, since others could
        // respond differently to the same recorded input.
        if (file.programVersion != platform::RecordFile::runningVersion())
            error = "it was made by version " + file.programVersion + " of the game; this is version " + platform::RecordFile::runningVersion();
        else if (file.resourceDigest != platform::RecordFile::runningResourceDigest())
            error = "it was made by a program with other resources";
    }
    // An empty `error` is what counts as success, so a check added above must set it to refuse a
    // record.
    if (error.empty()) return true;
    std::fprintf(stderr, "didavav: cannot replay %s: %s\n", path.c_str(), error.c_str());
    return false;
}

} // namespace

// Returns 2 when an option or record file is refused before the game starts, and 1 when SDL or the
// display fails. Otherwise the game's own code is returned, unless the record could not be written
// at the end. The checks that need no window come before SDL is started.
int main(int argc, char** argv) {
    platform::CommandLine line("didavav", "Solvind Didavav ED: bring the digital-TV signal from the mast to every house.",
        {
            {"fullscreen", "", "start in fullscreen"},
            {"scale", "N", "start with the window N times the game's size"},
            {"mute", "", "start with the sound off"},
            {"record", "FILE", "write the record of the whole run to FILE when it ends"},
            {"replay", "FILE", "watch the record FILE (Space pauses, Right is faster, Left slower)"},
        });
    if (int answer = 0; line.answered(argc, argv, answer)) return answer;
    std::string error;
    int64_t scale = 0;
    // Without the option `scale` stays 0, a number the range 1 to 16 keeps from being typed, so
    // setStartView below can tell the two cases apart.
    if (line.has("scale") && !platform::CommandLine::parseInteger(line.value("scale"), 1, 16, scale)) {
        std::fprintf(stderr, "%s\n", line.errorLine("--scale takes a whole number from 1 to 16").c_str());
        return 2;
    }
    if (line.has("record") && line.has("replay")) {
        std::fprintf(stderr, "%s\n", line.errorLine("--record and --replay do not go together").c_str());
        return 2;
    }
    platform::RunRecorder& recorder = platform::runRecorder();
    // Set before the recorder starts, so it is in place for a replay and a recording alike.
    recorder.outcomeSource = platform::gameOutcome;
    platform::RecordFile watched;
    if (line.has("replay") && !loadReplay(line.value("replay"), watched)) return 2;
    // Tried now because the record is written only after gameMain returns; a bad path found then
    // would cost the record of the whole run.
    if (line.has("record") && !platform::RecordFile::canWrite(line.value("record"), error)) {
        std::fprintf(stderr, "didavav: %s\n", error.c_str());
        return 2;
    }

    // A puzzle in a window: the desktop keeps its compositor and its
    // screen saver while it runs.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Solvind Didavav ED");
    // SIGINT and SIGTERM become SDL_QUIT, which closes the game's window.
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "didavav: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    // startVideo has already printed its reason, so only the event subsystem started above is left
    // to shut down.
    if (!startVideo()) {
        SDL_Quit();
        return 1;
    }
    desktop::setStartView(static_cast<int>(scale), line.has("fullscreen"), line.has("mute"));
    if (line.has("replay")) {
        // The move gives the record up to the recorder; `watched` must not be read after this.
        recorder.startReplay(std::move(watched));
        desktop::replayPace().start();
    } else {
        // Recording starts with or without --record; the option only decides whether the result is
        // written to a file at the end.
        recorder.startRecording();
    }
    int exitCode = platform::gameMain();
    // The game has ended however it was ended (the close box, Alt-F4, the
    // menu, SIGTERM or SIGINT): the record holds the whole run.
    if (line.has("record") && !platform::RecordFile::writeFile(line.value("record"), recorder.wholeRun().encode(), error)) {
        std::fprintf(stderr, "didavav: %s\n", error.c_str());
        // A lost record turns a successful exit into 1, while a failure code from the game is
        // kept: 0 becomes 1, but 3 stays 3.
        if (exitCode == 0) exitCode = 1;
    }
    // Closed before SDL_Quit, because a window or renderer must be destroyed while SDL is still
    // up.
    desktop::closeVideo();
    SDL_Quit();
    return exitCode;
}
