#include "GameTestSupport.h"

using namespace gametest;

namespace {

enum { RIGHT = 0,
    DOWN = 1,
    LEFT = 2,
    UP = 3,
    STOPPED = -1 };

class SignalTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        leaveTitle();
        clearMap(1);
    }

    // A pulse of our own, heading for cell (column, row) from the
    // neighbouring cell it comes from.
    SignalPulse* pulseInto(int column, int row, int direction) {
        auto* pulse = new SignalPulse(game->play);
        game->pulseList.add(pulse);
        const int step[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        pulse->direction = direction;
        pulse->selectFrame(direction);
        pulse->setPosition(static_cast<float>(cellMiddleX(column) - 25 * step[direction][0]),
            static_cast<float>(cellMiddleY(row) - 25 * step[direction][1]), 0);
        return pulse;
    }

    void run(SignalPulse* pulse, int frames) {
        for (int i = 0; i < frames && !game->play.signalStopped; ++i) {
            pulse->move();
            pulse->update();
        }
    }
};

} // namespace

TEST_F(SignalTest, EachDeflectorPassesTheSignalBetweenItsTwoSides) {
    struct Case {
        int kind, incoming, outgoing;
    };
    // Kind 0 joins the right and bottom sides, 1 left and bottom, 2 left and
    // top, 3 top and right; a pulse entering by any other side is stopped.
    const Case cases[] = {
        {0, RIGHT, STOPPED},
        {0, DOWN, STOPPED},
        {0, LEFT, DOWN},
        {0, UP, RIGHT},
        {1, RIGHT, DOWN},
        {1, DOWN, STOPPED},
        {1, LEFT, STOPPED},
        {1, UP, LEFT},
        {2, RIGHT, UP},
        {2, DOWN, LEFT},
        {2, LEFT, STOPPED},
        {2, UP, STOPPED},
        {3, RIGHT, STOPPED},
        {3, DOWN, RIGHT},
        {3, LEFT, UP},
        {3, UP, STOPPED},
    };
    int deflectorSounds = 0;
    headless::eventSink = [&](const std::string& line) {
        deflectorSounds += line.find("\"id\": 317, \"action\": \"play\"") != std::string::npos;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " entered moving " << c.incoming);
        clearMap(1);
        game->play.signalStopped = false;
        game->levelMap.cell(cellIndex(6, 5)).tile = TILE_FIRST_DEFLECTOR + c.kind;
        SignalPulse* pulse = pulseInto(6, 5, c.incoming);
        deflectorSounds = 0;
        run(pulse, 30);

        EXPECT_EQ(game->play.signalStopped, c.outgoing == STOPPED);
        EXPECT_TRUE(game->levelMap.cell(cellIndex(6, 5)).visited);
        // Crossed for the first time: the deflector sounds, even when it
        // blocks the signal.
        EXPECT_EQ(deflectorSounds, 1);
        if (c.outgoing != STOPPED) {
            EXPECT_EQ(pulse->direction, c.outgoing);
            EXPECT_EQ(pulseImages.images[c.outgoing], pulse->image);
            // Turned on the middle line of the cell.
            if (c.outgoing == UP || c.outgoing == DOWN) {
                EXPECT_EQ(pulse->x, cellMiddleX(6));
            } else {
                EXPECT_EQ(pulse->y, cellMiddleY(5));
            }
        }
        pulse->removalMark = true;
    }
    headless::eventSink = [](const std::string&) {};
}

TEST_F(SignalTest, ADeflectorPutIntoTheCellAheadOfThePulseStillTurnsIt) {
    SignalPulse* pulse = pulseInto(6, 5, RIGHT);
    run(pulse, 8); // in the cell, short of its middle
    ASSERT_EQ(game->levelMap.cellAt(static_cast<int>(pulse->x), static_cast<int>(pulse->y)), cellIndex(6, 5));
    ASSERT_FALSE(game->levelMap.cell(cellIndex(6, 5)).visited);
    game->levelMap.cell(cellIndex(6, 5)).tile = TILE_FIRST_DEFLECTOR + 1; // open to the left, turns down
    run(pulse, 10);
    EXPECT_EQ(pulse->direction, DOWN);
    EXPECT_FALSE(game->play.signalStopped);
}

TEST_F(SignalTest, RocksStopTheSignalUntilEveryHouseIsLit) {
    for (int housesLeft : {1, 0}) {
        clearMap(housesLeft);
        game->play.signalStopped = false;
        game->levelMap.cell(cellIndex(6, 5)).tile = TILE_ROCK_2X2;
        SignalPulse* pulse = pulseInto(6, 5, RIGHT);
        run(pulse, 30);
        EXPECT_EQ(game->play.signalStopped, housesLeft > 0) << housesLeft;
        EXPECT_EQ(pulse->blinking, housesLeft > 0);
        pulse->removalMark = true;
    }
}

TEST_F(SignalTest, AWrongDeflectorStopsNothingOnceEveryHouseIsLit) {
    clearMap(0);
    game->levelMap.cell(cellIndex(6, 5)).tile = TILE_FIRST_DEFLECTOR; // closed to the left side
    SignalPulse* pulse = pulseInto(6, 5, RIGHT);
    run(pulse, 30);
    EXPECT_FALSE(game->play.signalStopped);
    EXPECT_EQ(pulse->direction, RIGHT);
}

// The whole road of the first pulse at speed 2 along the free top row:
// out of the tray at x = 370, into the grid at 330, past the middle of the
// top-right cell at 318, and off the left edge at x = 6, which ends the game
// in the same update.
TEST_F(SignalTest, FirstPulseCrossesTheTopRowAndStopsAtTheEdge) {
    clickAt(MAST_TOP_X, MAST_TOP_Y); // the mast top: transmit now
    ASSERT_TRUE(game->countdownClock.expired);
    ASSERT_EQ(game->pulseList.count, 1);
    auto* first = static_cast<SignalPulse*>(game->pulseList.head->object);
    EXPECT_EQ(first->x, 370);

    updates(20);
    EXPECT_EQ(first->x, 330);
    EXPECT_EQ(first->lastCell, -1);
    updates(6);
    EXPECT_EQ(first->x, 318);
    EXPECT_EQ(first->lastCell, cellIndex(12, 0));

    while (first->x > 8 && !game->gameOver) {
        game->update();
    }
    EXPECT_FALSE(game->gameOver);
    game->update(); // x = 6: off the grid
    EXPECT_EQ(first->x, 6);
    EXPECT_TRUE(game->play.signalStopped);
    EXPECT_TRUE(game->gameOver);
    EXPECT_TRUE(game->holding);
    EXPECT_EQ(game->holdCounter, GAME_OVER_HOLD);
    EXPECT_TRUE(first->blinking);
}

TEST_F(SignalTest, ADeflectorInTheTopRightCellTurnsTheFirstPulseDown) {
    game->levelMap.cell(cellIndex(12, 0)).tile = TILE_FIRST_DEFLECTOR; // kind 0
    clickAt(MAST_TOP_X, MAST_TOP_Y);
    auto* first = static_cast<SignalPulse*>(game->pulseList.head->object);
    updates(25);
    EXPECT_EQ(first->direction, LEFT);
    EXPECT_EQ(first->x, 320);
    game->update();
    EXPECT_EQ(first->direction, DOWN);
    EXPECT_EQ(first->x, 319);
    EXPECT_TRUE(game->levelMap.cell(cellIndex(12, 0)).visited);
}

struct HouseCase {
    int limitMinutes;
    int housePoints;
};

void PrintTo(const HouseCase& c, std::ostream* os) {
    *os << "limit " << c.limitMinutes << " min, house worth " << c.housePoints;
}

class HouseLightingTest : public SignalTest, public ::testing::WithParamInterface<HouseCase> {};

// One house on the free top row. The first pulse only marks it; the second
// lights it, for 10 points plus the minutes shown when the transmission
// started. Completing the level then pays 50 less 5 for every deflector
// the signal never crossed.
TEST_P(HouseLightingTest, TheSecondPulseLightsAHouseAndTheLevelPays) {
    const HouseCase c = GetParam();
    game->levelMap.cell(cellIndex(8, 0)).tile = TILE_FIRST_HOUSE;
    for (int column : {1, 3, 5}) {
        game->levelMap.cell(cellIndex(column, 9)).tile = TILE_FIRST_DEFLECTOR + 1;
    }
    game->countdownClock.setLimit(c.limitMinutes, 0);
    game->countdownClock.start();
    if (!game->countdownClock.expired) {
        clickAt(MAST_TOP_X, MAST_TOP_Y);
    }
    ASSERT_TRUE(game->countdownClock.expired);
    MapCell& house = game->levelMap.cell(cellIndex(8, 0));

    int frames = 0;
    while (!house.visited && frames++ < 200) {
        game->update();
    }
    ASSERT_TRUE(house.visited);
    EXPECT_EQ(house.tile, TILE_FIRST_HOUSE);
    EXPECT_EQ(score(), 0);

    while (house.tile == TILE_FIRST_HOUSE && frames++ < 200) {
        game->update();
    }
    EXPECT_EQ(house.tile, TILE_FIRST_HOUSE + 1);
    EXPECT_EQ(score(), c.housePoints);
    EXPECT_EQ(game->housesLeftDisplay->countOf(), 0);
    EXPECT_TRUE(game->levelComplete);
    EXPECT_EQ(game->holdCounter, GAME_COMPLETE_HOLD);

    // Nothing stops the signal now, not even the left edge.
    updates(GAME_COMPLETE_HOLD);
    EXPECT_FALSE(game->onLevelScreen);
    game->update();
    EXPECT_FALSE(game->gameOver);
    EXPECT_TRUE(game->onLevelScreen);
    EXPECT_EQ(game->levelCounter->countOf(), 4);
    EXPECT_EQ(score(), c.housePoints + 50 - 15);
}

INSTANTIATE_TEST_SUITE_P(StartOfTransmission, HouseLightingTest,
    ::testing::Values(HouseCase{4, 13}, // clicked at 03:59: three minutes saved
        HouseCase{0, 10}));             // the countdown had run out

TEST_F(SignalTest, TrayEmitsEveryTwentyPixelsOfTravel) {
    struct Case {
        int speed, interval;
    };
    for (const Case c : {Case{2, 10}, Case{4, 5}, Case{6, 3}}) {
        game->pulseList.clear();
        game->tray->resetForLevel();
        game->tray->setSignalSpeed(c.speed);
        game->countdownClock.expired = true;
        std::vector<int> emittedAt;
        for (int frame = 1; frame <= 2 * c.interval + 1; ++frame) {
            int before = game->pulseList.count;
            game->tray->update();
            if (game->pulseList.count != before) {
                emittedAt.push_back(frame);
            }
        }
        EXPECT_EQ(emittedAt, (std::vector<int>{1, 1 + c.interval, 1 + 2 * c.interval})) << c.speed;
        EXPECT_EQ(game->tray->currentSpeed, c.speed);
    }
}

TEST_F(SignalTest, ANewSpeedWaitsForTheNextEmission) {
    game->countdownClock.expired = true;
    game->tray->update(); // first pulse at speed 2
    game->tray->setSignalSpeed(6);
    auto* first = static_cast<SignalPulse*>(game->pulseList.head->object);
    first->move();
    EXPECT_EQ(first->x, 368);
    for (int i = 0; i < 9; ++i) {
        game->tray->update();
    }
    EXPECT_EQ(game->pulseList.count, 1);
    game->tray->update(); // ten frames later, now at speed 6
    EXPECT_EQ(game->pulseList.count, 2);
    first->move();
    EXPECT_EQ(first->x, 362);
    EXPECT_EQ(game->tray->emitInterval, 3);
}

TEST_F(SignalTest, TelevisionPictureSequences) {
    const int UNCHANGED = -2;
    struct Case {
        int housesLeft;
        std::vector<int> pictures;
    };
    const Case cases[] = {
        {2, {UNCHANGED, 6, 7, 8, 8, 8, 8, 8, 6, 5, 5, /* noise again */ 3, 4, 0}},
        {0, {UNCHANGED, 6, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8}},
    };
    TvScreen& tv = *game->tv;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.housesLeft);
        tv.reset();
        tv.transmitting = true;
        game->housesLeftDisplay->set(storedCount(c.housesLeft));
        tv.draw(); // idle frame 1
        ASSERT_EQ(pictureIndex(tvImages, tv.image), 1);
        tv.houseReached = true;
        std::vector<int> seen;
        for (size_t i = 0; i < c.pictures.size(); ++i) {
            const Image* before = tv.image;
            tv.draw();
            seen.push_back(tv.image == before && i == 0 ? UNCHANGED : pictureIndex(tvImages, tv.image));
        }
        EXPECT_EQ(seen, c.pictures);
        EXPECT_TRUE(tv.visible);
    }
    tv.transmitting = false;
    tv.draw();
    EXPECT_FALSE(tv.visible);
}
