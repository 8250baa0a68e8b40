// What the actors of one game share: its map and clock, the other actors,
// the displays and
// sounds they drive, the pulses in flight, and whether the signal has been
// stopped. The Game owns every piece and fills this in once; the actors
// reach their game only through it, so none of them depends on the Game.
#pragma once

class ActorList;
class CountdownClock;
class DeflectorCursor;
class DeflectorTray;
class LevelMap;
class MastTop;
class NumberDisplay;
class SoundEffect;
class TvScreen;

struct PlayContext {
    LevelMap* map = nullptr;
    CountdownClock* clock = nullptr;
    DeflectorCursor* cursor = nullptr;
    DeflectorTray* tray = nullptr;
    MastTop* mastTop = nullptr;
    TvScreen* tv = nullptr;
    NumberDisplay* scoreDisplay = nullptr;
    NumberDisplay* housesLeftDisplay = nullptr;
    SoundEffect* transmissionSound = nullptr;
    SoundEffect* removeSound = nullptr;
    SoundEffect* houseSound = nullptr;
    SoundEffect* stoppedSound = nullptr;
    SoundEffect* placeSound = nullptr;
    SoundEffect* deflectorSound = nullptr;
    ActorList* pulses = nullptr;

    // Raised by a pulse that stops the signal; costs a life every update
    // from then on, so it ends the game.
    bool signalStopped = false;
};
