#include "game/DeflectorTray.h"

#include "engine/ObjectList.h"
#include "engine/Random.h"
#include "game/CountdownClock.h"
#include "game/DeflectorCursor.h"
#include "game/ImageSets.h"
#include "game/PlayFieldGeometry.h"
#include "game/PlayContext.h"
#include "game/SignalPulse.h"
#include "gfx/ActorList.h"
#include "sound/SoundEffect.h"

DeflectorTray::DeflectorTray(PlayContext& context) : Actor(&deflectorImages), play(context) {
    resetForLevel();
}

DeflectorTray::~DeflectorTray() = default;

void DeflectorTray::resetForLevel() {
    setBlinkPeriod(4);
    setBlinking(true);
    setPosition(TRAY_X, TRAY_Y, 0);
    takeOffer();
    emitInterval = 0;
    emitCounter = 0;
    currentSpeed = 2.0f;
    requestedSpeed = 2.0f;
    // The level start empties the lists; this keeps the tray in the ones
    // it is put back into.
    removalMark = false;
}

int32_t DeflectorTray::takeOffer() {
    int32_t taken = offeredKind;
    offeredKind = randomNext() % 4;
    selectFrame(offeredKind);
    // The icon alone is a small target: the slot around it counts too.
    growBox(10);
    return taken;
}

void DeflectorTray::setSignalSpeed(int32_t speed) {
    requestedSpeed = static_cast<float>(speed);
}

void DeflectorTray::move() {}

void DeflectorTray::update() {
    visible = !play.cursor->busy;
    if (!play.clock->expired) {
        return;
    }
    if (!play.transmissionSound->isPlaying() && !play.signalStopped) {
        play.transmissionSound->playBuffered();
    }
    emitCounter += 1;
    if (emitCounter < emitInterval) {
        return;
    }
    currentSpeed = requestedSpeed;
    emitCounter = 0;
    emitInterval = 20 / static_cast<int32_t>(currentSpeed);
    play.pulses->add(new SignalPulse(play));
}
