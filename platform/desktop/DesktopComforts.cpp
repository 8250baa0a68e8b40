#include "platform/desktop/DesktopComforts.h"

#include <time.h>

#include <cstdio>
#include <string>

#include "platform/Comforts.h"
#include "platform/Dialogs.h"
#include "platform/Time.h"
#include "platform/common/HighScoreList.h"
#include "platform/common/RunRecorder.h"
#include "platform/desktop/DesktopSettings.h"
#include "platform/desktop/DesktopSound.h"
#include "platform/desktop/DesktopTime.h"
#include "platform/desktop/DesktopVideo.h"

namespace desktop {

namespace {

// Command ids of the window's own menu, far from every id of the game's.
enum ViewCommand : uint16_t {
    LARGER = 0xF101,
    SMALLER,
    FULLSCREEN,
    MUTE,
    REDUCED_MOTION,
    HIGH_SCORES,
};

ViewChoices saved;       // what the settings file holds
bool savedKnown = false; // read once, at the first question
bool reducedMotionOn = false;
bool highScoresWaiting = false;

ViewChoices shown; // the choices in force when last looked at
bool shownKnown = false;

void readSaved() {
    if (savedKnown) return;
    savedKnown = true;
    // Watching a record leaves the watcher's settings alone: not even their
    // folder is made, and what is chosen while it plays is for that showing.
    if (platform::runRecorder().replaying()) return;
    if (platform::SettingsFile* file = sharedSettingsFile()) saved = readViewChoices(*file);
    reducedMotionOn = saved.reducedMotion;
}

ViewChoices choicesInForce() {
    ViewChoices now;
    now.scale = windowScaleNow();
    now.fullscreen = fullscreenOn();
    now.muted = soundMuted();
    now.reducedMotion = reducedMotionOn;
    return now;
}

std::string highScorePath() {
    std::string directory = dataDirectory();
    return directory.empty() ? std::string() : directory + "/highscores.txt";
}

std::string dateOf(int64_t seconds) {
    time_t when = time_t(seconds);
    tm local{};
    char text[32] = "";
    if (localtime_r(&when, &local)) strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

std::string playTimeOf(uint32_t milliseconds) {
    uint32_t seconds = milliseconds / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%u:%02u", seconds / 60, seconds % 60);
    return text;
}

intptr_t closeOnAnyButton(platform::Dialog* dialog, uint32_t message, uintptr_t, intptr_t) {
    if (message == platform::DLG_COMMAND) platform::endDialog(dialog, 1);
    return 0;
}

// The list as a dialog of its own: a row of headings, a row per game, OK.
void showHighScores() {
    platform::HighScoreList list(highScorePath());
    bool readable = !list.path().empty() && list.load();
    using platform::ControlKind;
    using platform::DialogControl;
    platform::DialogTemplate box;
    box.caption = "Bästa resultat / High scores";
    box.systemMenu = true;
    box.width = 236;
    constexpr int COLUMNS[] = {7, 22, 82, 132, 172};
    constexpr int WIDTHS[] = {15, 60, 50, 40, 58};
    constexpr int ROW = 10;
    const char* headings[] = {"", "Poäng / Score", "Nivå / Level", "Tid / Time", "Datum / Date"};
    int y = 7;
    for (int c = 0; c < 5; ++c) box.controls.push_back(DialogControl{ControlKind::STATIC, -1, headings[c], COLUMNS[c], y, WIDTHS[c], 8, 0});
    y += ROW + 2;
    const auto& entries = list.entries();
    if (entries.empty()) {
        const char* none = readable ? "Inga spel ännu / No games yet" : "Listan kan inte läsas / The list cannot be read";
        box.controls.push_back(DialogControl{ControlKind::STATIC, -1, none, COLUMNS[1], y, 200, 8, 0});
        y += ROW;
    }
    for (size_t i = 0; i < entries.size(); ++i, y += ROW) {
        const platform::HighScore& e = entries[i];
        std::string cells[] = {std::to_string(i + 1) + ".", std::to_string(e.score), std::to_string(e.levelReached),
            playTimeOf(e.playTimeMs), dateOf(e.dateSeconds)};
        for (int c = 0; c < 5; ++c) box.controls.push_back(DialogControl{ControlKind::STATIC, -1, cells[c], COLUMNS[c], y, WIDTHS[c], 8, 0});
    }
    y += 7;
    box.controls.push_back(DialogControl{ControlKind::DEFPUSHBUTTON, 1, "OK", (box.width - 50) / 2, y, 50, 14, platform::STYLE_TABSTOP});
    box.height = y + 14 + 7;
    pauseGameClock();
    platform::runModalDialog(box, closeOnAnyButton);
    resumeGameClock();
}

} // namespace

platform::MenuItem viewMenu() {
    platform::MenuItem menu;
    menu.text = "Visa / View";
    menu.popup = true;
    // Room on the right of each text for the check mark.
    menu.items = {
        {"Större fönster / Larger (F6)", LARGER, false, {}},
        {"Mindre fönster / Smaller (F5)", SMALLER, false, {}},
        {"Helskärm / Fullscreen (F11)      ", FULLSCREEN, false, {}},
        {"Ljud av / Mute (M)      ", MUTE, false, {}},
        {"Mindre rörelse / Reduced motion      ", REDUCED_MOTION, false, {}},
        {"Bästa resultat / High scores...", HIGH_SCORES, false, {}},
    };
    return menu;
}

bool isViewCommand(int id) { return id >= LARGER && id <= HIGH_SCORES; }

bool viewItemChecked(int id) {
    switch (id) {
    case FULLSCREEN: return fullscreenOn();
    case MUTE: return soundMuted();
    case REDUCED_MOTION: return reducedMotionOn;
    default: return false;
    }
}

void runViewCommand(int id) {
    switch (id) {
    case LARGER: changeScale(1); break;
    case SMALLER: changeScale(-1); break;
    case FULLSCREEN: toggleFullscreen(); break;
    case MUTE: setSoundMuted(!soundMuted()); break;
    case REDUCED_MOTION:
        readSaved();
        reducedMotionOn = !reducedMotionOn;
        break;
    case HIGH_SCORES: highScoresWaiting = true; return;
    default: return;
    }
    rememberViewChoices();
}

void runWaitingViewDialog() {
    if (!highScoresWaiting) return;
    highScoresWaiting = false;
    showHighScores();
}

ViewChoices rememberedViewChoices() {
    readSaved();
    return saved;
}

void noteStartView() {
    shown = choicesInForce();
    shownKnown = true;
}

void rememberViewChoices() {
    readSaved();
    if (platform::runRecorder().replaying() || !shownKnown) return;
    // Only what the player changed now is remembered: a choice of the command
    // line counts for its run alone.
    ViewChoices now = choicesInForce(), next = saved;
    if (now.scale != shown.scale) next.scale = now.scale;
    if (now.fullscreen != shown.fullscreen) next.fullscreen = now.fullscreen;
    if (now.muted != shown.muted) next.muted = now.muted;
    if (now.reducedMotion != shown.reducedMotion) next.reducedMotion = now.reducedMotion;
    shown = now;
    if (next == saved) return;
    platform::SettingsFile* file = sharedSettingsFile();
    if (file && writeViewChoices(*file, saved, next)) saved = next;
}

} // namespace desktop

namespace platform {

void reportFinishedGame(const FinishedGame& game) {
    // A watched record's games are not the watcher's; and the date is the
    // list's own, not the game's to read.
    if (runRecorder().replaying()) return;
    RunRecorder::Unrecorded unrecorded;
    HighScoreList list(desktop::highScorePath());
    if (list.path().empty() || !list.load()) return;
    list.add(HighScore{game.score, game.levelReached, game.playTimeMs, calendarSeconds()});
}

bool reducedMotion() {
    RunRecorder& recorder = runRecorder();
    if (!recorder.replaying()) desktop::readSaved();
    return recorder.value(DoorTag::REDUCED_MOTION, desktop::reducedMotionOn) != 0;
}

} // namespace platform
