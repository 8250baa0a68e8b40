/*
 * Builds everything one game needs, then steps it through title, play, level screen and game over.
 * update polls the input, counts down a running hold and handles only the screen that is up;
 * render picks its picture from the same flags. The actors share their state through play, which
 * the constructor fills before the first update. A finished level passes through levelComplete to
 * the level screen, and a click there calls startLevel for the next map.
 */
#include "game/Game.h"

#include "engine/GuardedInt.h"
#include "engine/KeyboardState.h"
#include "engine/MouseState.h"
#include "engine/Random.h"
#include "game/ClockColon.h"
#include "game/CountdownClock.h"
#include "game/DeflectorCursor.h"
#include "game/DeflectorTray.h"
#include "game/ImageSets.h"
#include "game/LevelMap.h"
#include "game/MastTop.h"
#include "game/PlayFieldGeometry.h"
#include "game/PlayFieldLayer.h"
#include "game/TvScreen.h"
#include "gfx/Image.h"
#include "gfx/NumberDisplay.h"
#include "gfx/Screen.h"
#include "platform/Comforts.h"
#include "platform/Time.h"
#include "resources/ResourceIds.h"
#include "sound/SoundDevice.h"
#include "sound/SoundEffect.h"

uint32_t sessionPlayTime = 0;

namespace {

// Pictures of the screens set.
constexpr int32_t LEVEL_BACKGROUND = 0;
constexpr int32_t SLOGAN = 4;
constexpr int32_t DARK_BACKGROUND = 5;
constexpr int32_t GAME_OVER_ART = 6;

constexpr uint8_t SCORE_PLATE_COLOUR = 73;
// The play field stays up for the first 30 updates of the game-over hold.
constexpr int32_t GAME_OVER_SCREEN_BELOW = 40;

// The title and game-over artwork trembles by a few pixels and now and then
// flickers out for a frame.
constexpr int32_t STILL_OFFSET = 2; // the middle of the trembling

// Shifts the picture by a % 6 and b % 6 pixels, so by 5 at most in each direction, and leaves it
// out when c % 8 is 0.
void drawTrembling(int32_t baseX, int32_t baseY, int32_t picture) {
    int32_t a = randomNext();
    int32_t b = randomNext();
    int32_t c = randomNext();
    // Stilled for players who asked for less motion; the numbers are drawn
    // all the same, so the levels that follow are the same levels.
    if (platform::reducedMotion()) {
        screenImages.drawFrame(baseX + STILL_OFFSET, baseY + STILL_OFFSET, picture);
        return;
    }
    int32_t x = baseX + a % 6;
    int32_t y = baseY + b % 6;
    if (c % 8 != 0) {
        screenImages.drawFrame(x, y, picture);
    }
}

} // namespace

Game::Game(bool& newGameFlag) : newGameRequested(newGameFlag) {
    gameOver = false;
    tamperFlag = false;

    // Comes before startLevel below, which draws the first map from these random numbers.
    seedRandom(platform::timeMs());

    screen = std::make_unique<Screen>(SCREEN_WIDTH, SCREEN_HEIGHT);
    theScreen = screen.get();
    screen->setView(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    soundDevice = std::make_unique<SoundDevice>();
    transmissionSound = std::make_unique<SoundEffect>(TRANSMISSION_SOUND_ID, *soundDevice);
    removeSound = std::make_unique<SoundEffect>(REMOVE_SOUND_ID, *soundDevice);
    houseSound = std::make_unique<SoundEffect>(HOUSE_SOUND_ID, *soundDevice);
    stoppedSound = std::make_unique<SoundEffect>(STOPPED_SOUND_ID, *soundDevice);
    placeSound = std::make_unique<SoundEffect>(PLACE_SOUND_ID, *soundDevice);
    deflectorSound = std::make_unique<SoundEffect>(DEFLECTOR_SOUND_ID, *soundDevice);
    levelSoundEven = std::make_unique<SoundEffect>(LEVEL_SOUND_EVEN_ID, *soundDevice);
    levelSoundOdd = std::make_unique<SoundEffect>(LEVEL_SOUND_ODD_ID, *soundDevice);
    titleSound = std::make_unique<SoundEffect>(TITLE_SOUND_ID, *soundDevice);
    transmissionSound->looping = true;

    // Has to precede startLevel: the map takes its cell size from the loaded tile set.
    loadImageSets();
    background = std::make_unique<Image>();
    background->loadBitmap(PLAYFIELD_FRAME_ID);
    playFieldLayer = std::make_unique<PlayFieldLayer>();
    blank = std::make_unique<Image>(50, 100);

    countdownClock.createDisplays();
    countdownClock.setDisplayPosition(CLOCK_X, STATUS_ROW_Y, CLOCK_SECONDS_GAP, 3);

    scoreDisplay = std::make_unique<NumberDisplay>(&digitImages, screen.get());
    scoreDisplay->spacing = 3;
    scoreDisplay->alignment = NumberDisplay::ALIGN_RIGHT;
    levelCounter = std::make_unique<GuardedInt>();
    // This one number serves as level and house count, so the first level is 3, not 1, and the
    // thresholds in startLevel count the same way.
    levelCounter->set(storedCount(FIRST_LEVEL_HOUSES));
    livesCounter = std::make_unique<GuardedInt>();
    livesCounter->set(storedCount(1));
    housesLeftDisplay = std::make_unique<NumberDisplay>(&digitImages, screen.get());
    housesLeftDisplay->setPosition(HOUSES_LEFT_X, STATUS_ROW_Y);
    housesLeftDisplay->spacing = 3;
    housesLeftDisplay->alignment = NumberDisplay::ALIGN_RIGHT;
    housesLeftDisplay->minDigits = 2;

    // play is still empty here. The cursor and tray constructors only keep the reference, so the
    // pointers can be filled in afterwards, but before any update.
    cursor = std::make_unique<DeflectorCursor>(play);
    tray = new DeflectorTray(play);
    mastTop = new MastTop(blank.get(), screen.get());
    tv = new TvScreen(play);
    play.map = &levelMap;
    play.clock = &countdownClock;
    play.cursor = cursor.get();
    play.tray = tray;
    play.mastTop = mastTop;
    play.tv = tv;
    play.scoreDisplay = scoreDisplay.get();
    play.housesLeftDisplay = housesLeftDisplay.get();
    play.transmissionSound = transmissionSound.get();
    play.removeSound = removeSound.get();
    play.houseSound = houseSound.get();
    play.stoppedSound = stoppedSound.get();
    play.placeSound = placeSound.get();
    play.deflectorSound = deflectorSound.get();
    play.pulses = &pulseList;
    // startLevel empties the scenery list each time; this second list keeps the three actors alive
    // across that.
    keepAliveList.add(tray);
    keepAliveList.add(mastTop);
    keepAliveList.add(tv);

    // The first level is built behind the title, so a click there only has to lift the title.
    startLevel();

    onTitle = true;
    onLevelScreen = false;
    titleSound->play();
    hold(GAME_TITLE_HOLD);
    playTimerStart = 0;
}

Game::~Game() {
    // Cleared only if it still points to this Game's screen; a Game built before this one goes has
    // already set its own.
    if (theScreen == screen.get()) {
        theScreen = nullptr;
    }
}

void Game::hold(int32_t updates) {
    holding = true;
    holdCounter = updates;
}

// Runs before update tests holding. After hold(20), 20 updates are held with the counter going
// from 20 to 0; the 21st drops the flag and is handled normally.
void Game::tickHold() {
    if (holdCounter > 0) {
        holdCounter -= 1;
    } else {
        holding = false;
    }
}

// Called on every playing update; only the first call after a stop has an effect, because 0 marks
// a stopped timer.
void Game::startPlayTimer() {
    if (playTimerStart == 0) {
        playTimerStart = platform::timeMs();
    }
}

void Game::stopPlayTimer() {
    if (playTimerStart != 0) {
        // Unsigned subtraction gives the right span even if the millisecond count wraps in
        // between.
        uint32_t played = platform::timeMs() - playTimerStart;
        playTime += played;
        sessionPlayTime += played;
        playTimerStart = 0;
    }
}

// Prepares a level from the current level count. The lists are emptied before tv and tray are put
// back, and the tray is reset before its speed is raised, since resetForLevel returns the speed to
// 2.
void Game::startLevel() {
    keyboardState.poll();
    keyboardState.clearEvents();

    levelComplete = false;
    int32_t level = levelCounter->countOf();

    pulseList.clear();
    sceneryList.clear();
    sceneryList.insert(new ClockColon(), 0);
    sceneryList.insert(tv, 0);
    sceneryList.insert(tray, 0);

    tray->resetForLevel();
    tv->reset();

    scoreDisplay->setPosition(SCORE_X, STATUS_ROW_Y);

    int32_t houses = levelMap.generate(MAP_COLUMNS, MAP_ROWS, &tileImages, level);
    levelMap.setOrigin(MAP_ORIGIN_X, MAP_ORIGIN_Y);
    // The houses actually on the map, so that a crowded level can still be
    // completed.
    housesLeftDisplay->set(storedCount(houses));

    // Drops a deflector still carried from the last level and ends any pause.
    cursor->reset();

    if (level >= 26) {
        tray->setSignalSpeed(4);
    }
    // Overrides the 4 set above. The tray divides 20 by the speed for its interval: speed 2 sends
    // a pulse every 10 updates, 4 every 5 and 6 every 3, which keeps the pulses 18 to 20 pixels
    // apart.
    if (level >= 30) {
        tray->setSignalSpeed(6);
    }

    // Ten minutes through level 14, then one less per level: 9 at level 15, 4 at level 20.
    int32_t limit = level < 15 ? 10 : 24 - level;
    countdownClock.setLimit(limit, 0);
    countdownClock.start();
}

void Game::update() {
    keyboardState.poll();
    mouseState.poll();
    bool click = mouseState.primaryEvent != 0;

    tickHold();

    // Checked even while holding: a click after game over starts a new game
    // at once, while the play field is still shown.
    if (gameOver && click) {
        newGameRequested = true;
    }
    if (holding || gameOver) {
        return;
    }

    if (onTitle) {
        if (click) {
            onTitle = false;
            onLevelScreen = false;
            // The clock was already started when the level was built; starting it again gives the
            // player the countdown from the moment the title goes.
            countdownClock.start();
        }
        return;
    }
    if (onLevelScreen) {
        if (click) {
            onLevelScreen = false;
            startLevel();
        }
        return;
    }

    startPlayTimer();
    cursor->move();
    pulseList.moveAll();
    // The cursor goes before the tray, which reads its busy flag, the expired flag and the
    // requested speed. A click on the mast top therefore sends the first pulse in this same
    // update.
    cursor->update();
    pulseList.updateAll();
    // Pulses added here come after moveAll and updateAll, so they first move in the next update.
    tray->update();
    tv->transmitting = countdownClock.expired;
    countdownClock.tick();

    if (play.signalStopped) {
        // With the single life a game starts with, one stopped signal brings the count to 0 and
        // the check below ends the game at once.
        livesCounter->add(storedCount(-1));
    }
    if (livesCounter->countOf() <= 0 && !gameOver) {
        gameOver = true;
        hold(GAME_OVER_HOLD);
        stopPlayTimer();
    }
    // Set at the end of an earlier update, so this runs only after the hold of 40 updates has
    // passed. It runs once per level: from the next update on, onLevelScreen returns before
    // reaching it.
    if (levelComplete) {
        levelCounter->add(storedCount(1));
        transmissionSound->stop();
        onLevelScreen = true;
        if (randomNext() % 2 == 0) {
            levelSoundEven->play();
        } else {
            levelSoundOdd->play();
        }
        stopPlayTimer();
        scoreDisplay->add(storedCount(50));
        // The finished map is still in place, as only startLevel replaces it. With 4 deflectors
        // the signal never reached, the level brings 50 - 20 = 30 points.
        scoreDisplay->add(storedCount(-5 * levelMap.countDeflectorsNotReached()));
    }
    // Also re-arms the hold right after the level screen was raised, so that
    // screen ignores clicks for a while.
    if (housesLeftDisplay->countOf() == 0) {
        hold(GAME_COMPLETE_HOLD);
        levelComplete = true;
    }
}

void Game::render() {
    screen->create();

    if (onTitle) {
        screenImages.drawFrame(0, 0, DARK_BACKGROUND);
        drawTrembling(66, 110, SLOGAN);
    } else if (onLevelScreen) {
        // Already raised for the coming level: after the first one it is 4, which gives photograph
        // 2 (4 % 3 = 1) and banner 4 (4 % 5 = 4).
        int32_t level = levelCounter->countOf();
        screenImages.drawFrame(0, 0, LEVEL_BACKGROUND);
        switch (level % 3) {
        case 0: screenImages.drawFrame(9, 99, 1); break;
        case 1: screenImages.drawFrame(9, 100, 2); break;
        default: screenImages.drawFrame(9, 99, 3); break;
        }
        bannerImages.drawFrame(200, 105, level % 5);
    } else if (gameOver && holdCounter < GAME_OVER_SCREEN_BELOW) {
        screenImages.drawFrame(0, 0, DARK_BACKGROUND);
        drawTrembling(86, 110, GAME_OVER_ART);
        screen->fillRect(315, 11, 90, 17, SCORE_PLATE_COLOUR);
        // Moves the score out of the status row onto the plate. It can stay there, since this Game
        // starts no further level.
        scoreDisplay->setPosition(400, 13);
        scoreDisplay->draw();
    } else {
        playFieldLayer->draw(*background, levelMap);
        sceneryList.drawAll();
        pulseList.drawAll();
        scoreDisplay->draw();
        countdownClock.draw();
        housesLeftDisplay->draw();
        // Drawn last, so the hand lies over the map, pulses and displays.
        cursor->draw();
    }

    screen->present();
}
