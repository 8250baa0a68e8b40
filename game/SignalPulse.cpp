#include "game/SignalPulse.h"

#include "engine/SlotPool.h"
#include "game/CountdownClock.h"
#include "game/DeflectorCursor.h"
#include "game/DeflectorTray.h"
#include "game/ImageSets.h"
#include "game/PlayFieldGeometry.h"
#include "game/PlayContext.h"
#include "game/LevelMap.h"
#include "game/TvScreen.h"
#include "gfx/NumberDisplay.h"
#include "sound/SoundEffect.h"

namespace {

enum : int32_t { RIGHT = 0,
    DOWN = 1,
    LEFT = 2,
    UP = 3,
    BLOCKED = -1 };

// The new direction of a pulse past the middle of a deflector cell, by its
// direction and the deflector kind (tile - 2). Each deflector joins two
// sides of its cell: kind 0 right and bottom, 1 left and bottom, 2 left and
// top, 3 top and right.
constexpr int32_t TURN[4][4] = {
    /* right */ {BLOCKED, DOWN, UP, BLOCKED},
    /* down  */ {BLOCKED, BLOCKED, LEFT, RIGHT},
    /* left  */ {DOWN, BLOCKED, BLOCKED, UP},
    /* up    */ {RIGHT, LEFT, BLOCKED, BLOCKED},
};

bool allHousesLit(const PlayContext& play) {
    return play.housesLeftDisplay->countOf() == 0;
}

SlotPool<sizeof(SignalPulse)> pulsePool;

} // namespace

void* SignalPulse::operator new(size_t size) { return pulsePool.take(size); }

void SignalPulse::operator delete(void* memory, size_t size) { pulsePool.give(memory, size); }

SignalPulse::SignalPulse(PlayContext& context) : Actor(&pulseImages), play(context) {
    direction = LEFT;
    selectFrame(direction);
    setPosition(PULSE_START_X, PULSE_START_Y, 0);
    lastCell = -1;
    cellWidth = play.map->cellWidth;
    cellHeight = play.map->cellHeight;
    originX = play.map->originX;
    originY = play.map->originY;
}

SignalPulse::~SignalPulse() = default;

void SignalPulse::move() {
    float s = play.tray->currentSpeed;
    switch (direction) {
    case RIGHT: x += s; break;
    case DOWN: y += s; break;
    case LEFT: x -= s; break;
    case UP: y -= s; break;
    default: break;
    }
}

void SignalPulse::update() {
    int32_t px = static_cast<int32_t>(x);
    int32_t py = static_cast<int32_t>(y);
    // The column and row once, and the cell and the offsets from them.
    LevelMap& map = *play.map;
    int32_t column = map.columnAt(px);
    int32_t row = map.rowAt(py);
    int32_t i = map.cellIndex(column, row);
    if (i == lastCell) {
        return;
    }
    if (i == -1) {
        stopSignal();
        return;
    }
    int32_t xIn = map.offsetInColumn(px, column);
    int32_t yIn = map.offsetInRow(py, row);
    MapCell& here = map.cell(i);
    int32_t tile = here.tile;
    TileKind kind = map.kindOf(tile);

    // The first pulse through a house only marks it; the next one lights it
    // and handles the cell again next frame as a lit house.
    if (here.visited && kind == TileKind::HOUSE) {
        play.scoreDisplay->add(storedCount(10));
        int32_t minutes = play.clock->minutesLeft();
        if (minutes > 0) {
            play.scoreDisplay->add(storedCount(minutes));
        }
        play.houseSound->play();
        here.tile = tile + 1;
        play.tv->houseReached = true;
        play.housesLeftDisplay->add(storedCount(-1));
        return;
    }

    if (kind == TileKind::ROCK) {
        stopSignal();
    }

    int32_t halfW = cellWidth / 2;
    int32_t halfH = cellHeight / 2;
    bool beforeMiddle = (direction == RIGHT && xIn <= halfW) || (direction == DOWN && yIn <= halfH) ||
        (direction == LEFT && xIn >= halfW) || (direction == UP && yIn >= halfH);
    if (beforeMiddle) {
        return;
    }

    if (kind == TileKind::DEFLECTOR) {
        int32_t turned = TURN[direction][tile - TILE_FIRST_DEFLECTOR];
        if (turned == BLOCKED) {
            stopSignal();
        } else {
            direction = turned;
            float middleX = static_cast<float>(px + halfW - (px - originX) % cellWidth);
            float middleY = static_cast<float>(py + halfH - (py - originY) % cellHeight);
            setPosition(middleX, middleY, 0);
            selectFrame(direction);
        }
    }

    lastCell = i;
    if (!here.visited) {
        here.visited = true;
        if (kind == TileKind::DEFLECTOR) {
            play.deflectorSound->play();
        }
    }
}

void SignalPulse::stopSignal() {
    // Once every house is lit nothing can stop the signal any more.
    if (allHousesLit(play)) {
        return;
    }
    play.transmissionSound->stop();
    play.stoppedSound->play();
    setBlinking(true);
    play.signalStopped = true;
}
