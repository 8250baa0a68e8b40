// One complete game, from its title screen to its game over: builds the
// play field, runs the level flow, keeps score, level and lives, and decides
// the order in which everything is moved, updated and drawn in a frame.
#pragma once
#include <cstdint>
#include <memory>

#include "game/CountdownClock.h"
#include "game/LevelMap.h"
#include "game/PlayContext.h"
#include "gfx/ActorList.h"

class ClockColon;
class DeflectorCursor;
class DeflectorTray;
class GuardedInt;
class Image;
class MastTop;
class NumberDisplay;
class PlayFieldLayer;
class Screen;
class SoundDevice;
class SoundEffect;
class TvScreen;

// Play time of this whole run in milliseconds, advanced by the play timer
// of every Game.
extern uint32_t sessionPlayTime;

constexpr int32_t GAME_TITLE_HOLD = 20;
constexpr int32_t GAME_COMPLETE_HOLD = 40;
constexpr int32_t GAME_OVER_HOLD = 70;
// The houses of the first level; every level has one more.
constexpr int32_t FIRST_LEVEL_HOUSES = 3;

class Game {
public:
    // newGameRequested: the shell's flag, raised by a click after game over.
    explicit Game(bool& newGameRequested);
    ~Game();

    void update();
    void render();
    void hold(int32_t updates);
    void tickHold();
    void startPlayTimer();
    void stopPlayTimer();
    void startLevel();

    bool gameOver = false;
    bool holding = false;
    uint32_t playTimerStart = 0; // 0 while the play timer is stopped
    uint32_t playTime = 0;       // of this game, in milliseconds
    bool onTitle = false;
    bool onLevelScreen = false;
    bool levelComplete = false;
    int32_t holdCounter = 0;

    bool& newGameRequested;

    LevelMap levelMap;
    CountdownClock countdownClock;

    std::unique_ptr<Screen> screen;
    std::unique_ptr<SoundDevice> soundDevice;
    std::unique_ptr<SoundEffect> transmissionSound; // loops
    std::unique_ptr<SoundEffect> removeSound;
    std::unique_ptr<SoundEffect> houseSound;
    std::unique_ptr<SoundEffect> stoppedSound;
    std::unique_ptr<SoundEffect> placeSound;
    std::unique_ptr<SoundEffect> deflectorSound;
    std::unique_ptr<SoundEffect> levelSoundEven;
    std::unique_ptr<SoundEffect> levelSoundOdd;
    std::unique_ptr<SoundEffect> titleSound;
    std::unique_ptr<Image> background;
    std::unique_ptr<PlayFieldLayer> playFieldLayer; // background and map, composed once
    std::unique_ptr<Image> blank;
    std::unique_ptr<NumberDisplay> scoreDisplay;
    std::unique_ptr<GuardedInt> levelCounter; // the level's house count
    std::unique_ptr<GuardedInt> livesCounter;
    std::unique_ptr<NumberDisplay> housesLeftDisplay;
    std::unique_ptr<DeflectorCursor> cursor;
    // Held by the keep-alive list (and the scenery list), not by the Game.
    DeflectorTray* tray = nullptr;
    MastTop* mastTop = nullptr;
    TvScreen* tv = nullptr;
    PlayContext play;

    // Last, so that the actors go before everything they point to.
    // Holds the tray, mast top and television for the whole game; never
    // walked.
    ActorList keepAliveList;
    // Drawn on the play field: tray, television, clock colon.
    ActorList sceneryList;
    // The signal pulses in flight.
    ActorList pulseList;
};
