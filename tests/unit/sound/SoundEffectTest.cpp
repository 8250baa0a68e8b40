/*
 * Checks how SoundEffect spreads its plays over a main buffer and two duplicates, and how the
 * headless buffers below it keep time. The clock moves only when a test changes headless::clockMs,
 * so a sound ends at an exact millisecond. Captured events tell which buffer was started or
 * stopped, and the buffer status tells what still sounds. Tests that need real sounds are skipped
 * if the resource table has none; the last two make buffers of their own.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/Resources.h"
#include "platform/Sound.h"
#include "platform/headless/HeadlessClock.h"
#include "platform/headless/HeadlessSound.h"
#include "sound/SoundDevice.h"
#include "sound/SoundEffect.h"
#include "unit/sound/SoundFixtures.h"

using Events = std::vector<std::string>;

namespace {

// The device switch and the clock are globals that outlive a test, so each test starts by setting
// them anew.
class SoundEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::soundDeviceAvailable = true;
        headless::clockMs = 5000;
    }
    void TearDown() override { headless::soundDeviceAvailable = true; }

    // Effects with a device need the sounds in the resource table.
    static bool haveSounds() {
        // Only the result matters: sound 290 stands for the whole table.
        platform::ResourceBytes bytes;
        return platform::findResource(platform::ResourceType::WAVE, 290, bytes);
    }

    static bool playing(platform::SoundBuffer buffer) {
        // A buffer whose status cannot be read, such as one of a closed device, counts as not
        // playing.
        uint32_t status = 0;
        return platform::soundBufferStatus(buffer, status) && (status & platform::SOUND_PLAYING);
    }

    // take() hands over the events so far and starts afresh, so a second call lists only what came
    // after the first.
    EventCapture events;
};

} // namespace

TEST_F(SoundEffectTest, OneShotPlaysAlternateBetweenTheDuplicates) {
    if (!haveSounds()) GTEST_SKIP() << "the resource table lists no sounds yet";
    SoundDevice device;
    SoundEffect house(308, device); // 0.31 s
    ASSERT_TRUE(house.loaded);
    house.play();
    headless::clockMs += 100;
    house.play();
    headless::clockMs += 100;
    // 200 ms into a sound of 0.31 s. Had this play begun it again, it would still sound at 315 ms,
    // where the check below finds it silent.
    house.play(); // the first duplicate again, still sounding: not a new start
    EXPECT_EQ(events.take(), (Events{soundEvent(308, "play", "first"), soundEvent(308, "play", "second"), soundEvent(308, "play", "first")}));
    EXPECT_FALSE(playing(house.mainBuffer));
    EXPECT_FALSE(house.isPlaying()) << "the main buffer of a one-shot never plays";

    headless::clockMs += 115; // 315 ms after the first play
    EXPECT_FALSE(playing(house.firstDuplicate));
    EXPECT_TRUE(playing(house.secondDuplicate));
    // Now 315 ms after the second play, so the other duplicate has run out as well.
    headless::clockMs += 100;
    EXPECT_FALSE(playing(house.secondDuplicate));
}

TEST_F(SoundEffectTest, LoopPlaysOnTheMainBufferOnlyAndOnce) {
    if (!haveSounds()) GTEST_SKIP() << "the resource table lists no sounds yet";
    SoundDevice device;
    SoundEffect hum(290, device);
    // Must be set before play, which chooses the main buffer for a loop and a duplicate otherwise.
    hum.looping = true;
    hum.play();
    hum.play();
    // A minute is far beyond the length of the sound, so only a loop can still be playing.
    headless::clockMs += 60000;
    // The tray asks every frame while the transmission runs: isPlaying is
    // false (the duplicates are silent), and playBuffered then does nothing.
    EXPECT_FALSE(hum.isPlaying());
    hum.playBuffered();
    EXPECT_TRUE(playing(hum.mainBuffer));
    EXPECT_EQ(events.take(), (Events{soundEvent(290, "play", "main")}));

    // Stops all three buffers, although only the main one was started.
    hum.stop();
    EXPECT_FALSE(playing(hum.mainBuffer));
    // With the main buffer silent again, the same call that did nothing before now starts the
    // loop.
    hum.playBuffered();
    EXPECT_EQ(events.take(), (Events{soundEvent(290, "stop", "main"), soundEvent(290, "stop", "first"), soundEvent(290, "stop", "second"), soundEvent(290, "play", "main")}));
}

TEST_F(SoundEffectTest, IsPlayingOnlyWhenAllThreeBuffersPlay) {
    if (!haveSounds()) GTEST_SKIP() << "the resource table lists no sounds yet";
    SoundDevice device;
    SoundEffect fanfare(322, device);
    // Two plays fill both duplicates, but the main buffer is silent, so isPlaying stays false
    // until it is started directly below.
    fanfare.play();
    fanfare.play();
    EXPECT_FALSE(fanfare.isPlaying());
    platform::playSoundBuffer(fanfare.mainBuffer, false);
    EXPECT_TRUE(fanfare.isPlaying());
    fanfare.stop();
    EXPECT_FALSE(fanfare.isPlaying());
}

TEST_F(SoundEffectTest, LostBuffersAreRestoredAtTheNextPlay) {
    if (!haveSounds()) GTEST_SKIP() << "the resource table lists no sounds yet";
    SoundDevice device;
    SoundEffect click(310, device);
    click.play();
    headless::loseSoundBuffers();
    EXPECT_FALSE(playing(click.firstDuplicate)) << "a lost buffer is silent";
    // One play restores all three buffers, not just the one it uses, and the alternation goes on
    // with the second duplicate.
    click.play();
    uint32_t status = 0;
    for (platform::SoundBuffer b : {click.mainBuffer, click.firstDuplicate, click.secondDuplicate}) {
        ASSERT_TRUE(platform::soundBufferStatus(b, status));
        EXPECT_FALSE(status & platform::SOUND_LOST);
    }
    EXPECT_TRUE(playing(click.secondDuplicate));
}

TEST_F(SoundEffectTest, WithoutADeviceTheWavePlayerServesEveryEffect) {
    // Has to come before SoundDevice is built, which then finds no device.
    headless::soundDeviceAvailable = false;
    SoundDevice device;
    EXPECT_FALSE(device.available);
    SoundEffect hum(290, device);
    SoundEffect failure(309, device);
    SoundEffect click(310, device);
    hum.looping = true;
    ASSERT_TRUE(hum.loaded && failure.loaded && click.loaded);

    hum.playBuffered(); // the tray's call: the loop is not heard without a device
    EXPECT_FALSE(hum.isPlaying());
    failure.play();
    hum.play();
    click.stop(); // silences the player, whoever it plays for
    // The list begins with 309, so playBuffered on the loop made no event. The stop comes from an
    // effect that was never played.
    EXPECT_EQ(events.take(), (Events{soundEvent(309, "play", "player"), soundEvent(290, "play", "player"), soundEvent(310, "stop", "all")}));
}

TEST_F(SoundEffectTest, UnloadableSoundWithADeviceEndsTheProcessAfterAMessage) {
    SoundDevice device;
    ASSERT_TRUE(device.available);
    // The block runs in a child process, so the sink set there does not disturb this one. It
    // prints the events to stderr because that is the output the matcher reads. The process is
    // expected to end with code 0 despite the error.
    EXPECT_EXIT(
        {
            headless::eventSink = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
            SoundEffect missing(999, device);
        },
        ::testing::ExitedWithCode(0),
        ::testing::AllOf(::testing::HasSubstr("\"DirectSound\""), ::testing::HasSubstr("\"Error Duplicating SoundBuffer\"")));
}

TEST_F(SoundEffectTest, ClosingADeviceReleasesOnlyItsOwnBuffers) {
    // One Game's device may close while the next one's is already open.
    const Bytes format = pcmFormat();
    platform::SoundDeviceHandle oldGame = platform::openSoundDevice();
    platform::SoundDeviceHandle newGame = platform::openSoundDevice();
    ASSERT_TRUE(oldGame && newGame && oldGame != newGame);
    platform::SoundBuffer oldSound = platform::createSoundBuffer(oldGame, format.data(), 16, 8000, 308);
    platform::SoundBuffer oldCopy = platform::duplicateSoundBuffer(oldSound, platform::SoundVoice::FIRST);
    platform::SoundBuffer newSound = platform::createSoundBuffer(newGame, format.data(), 16, 8000, 308);
    ASSERT_TRUE(oldSound && oldCopy && newSound);
    platform::playSoundBuffer(newSound, false);
    // The duplicate goes with the device of the buffer it was copied from, and the closed handle
    // makes no new buffers: the call returns 0.
    platform::closeSoundDevice(oldGame);
    uint32_t status = 0;
    EXPECT_FALSE(platform::soundBufferStatus(oldSound, status));
    EXPECT_FALSE(platform::soundBufferStatus(oldCopy, status));
    EXPECT_EQ(platform::createSoundBuffer(oldGame, format.data(), 16, 8000, 308), 0);
    // 8000 bytes at 8000 bytes a second: one second of virtual time.
    headless::clockMs += 999;
    EXPECT_TRUE(playing(newSound));
    headless::clockMs += 1;
    EXPECT_FALSE(playing(newSound));
    platform::closeSoundDevice(newGame);
}

TEST_F(SoundEffectTest, AStoppedBufferResumesWhereItStoppedAndAFinishedOneFromTheStart) {
    const Bytes format = pcmFormat();
    platform::SoundDeviceHandle device = platform::openSoundDevice();
    platform::SoundBuffer buffer = platform::createSoundBuffer(device, format.data(), 16, 800, 305); // 100 ms
    // Plays 60 of its 100 ms before the stop. The second spent stopped does not count, so 40 ms
    // remain: it still sounds after 39 and is silent one later.
    platform::playSoundBuffer(buffer, false);
    headless::clockMs += 60;
    platform::stopSoundBuffer(buffer);
    headless::clockMs += 1000;
    platform::playSoundBuffer(buffer, false);
    headless::clockMs += 39;
    EXPECT_TRUE(playing(buffer));
    headless::clockMs += 1;
    EXPECT_FALSE(playing(buffer));
    // Sounding 99 ms later proves a start from the beginning, as a buffer resumed at its end would
    // be silent.
    platform::playSoundBuffer(buffer, false);
    headless::clockMs += 99;
    EXPECT_TRUE(playing(buffer));
    platform::closeSoundDevice(device);
}
