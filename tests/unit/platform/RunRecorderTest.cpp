/*
 * Checks RunRecorder by recording inputs, taking the record as a RecordFile and replaying it in a
 * second recorder. While recording, the live values go in; in replay the same calls give back the
 * recorded ones. Game outcomes come through a callback that reads variables of this file, so a
 * test sets them before the pass that should see them.
 */
#include <gtest/gtest.h>

#include "platform/common/RecordFile.h"
#include "platform/common/RunRecorder.h"

namespace {

// What showOutcome reports. It outlives a single test, so a test that uses it sets it first.
platform::GameOutcome shown;
bool shownAlive = true;
bool showOutcome(platform::GameOutcome& out) {
    out = shown;
    return shownAlive;
}

// One pass as the main loop makes it: the pass begins at the peek.
void pass(platform::RunRecorder& recorder, uint32_t time) {
    recorder.passBegins();
    recorder.value(platform::DoorTag::TIME, time);
    recorder.recordPeek(false);
}

} // namespace

TEST(RunRecorderTest, RepeatedReadsStaySmallAndReplayAsTheyCame) {
    platform::RunRecorder recorder;
    recorder.startRecording();
    // A loop counting calendar seconds reads the same value again and again.
    for (int i = 0; i < 100000; ++i) recorder.value(platform::DoorTag::CALENDAR, 1000000000 + i / 50000);
    recorder.recordPeek(true);
    platform::RecordFile file = recorder.wholeRun();
    // The 100000 values and the one peek.
    EXPECT_EQ(file.readCount, 100001u);
    EXPECT_LT(file.inputs.size(), 40u);

    platform::RecordFile decoded;
    std::string error;
    std::vector<uint8_t> bytes = file.encode();
    ASSERT_TRUE(platform::RecordFile::decode(bytes.data(), bytes.size(), decoded, error)) << error;
    platform::RunRecorder replay;
    replay.startReplay(decoded);
    // The live value passed in is 0, so a match can only come from the record.
    for (int i = 0; i < 100000; ++i) ASSERT_EQ(replay.value(platform::DoorTag::CALENDAR, 0), 1000000000 + i / 50000) << i;
    EXPECT_TRUE(replay.replayPeek());
    EXPECT_TRUE(replay.matches());
    // Spent: time goes on and seconds count up, so that every wait ends.
    int64_t before = replay.value(platform::DoorTag::CALENDAR, 0);
    EXPECT_GT(replay.value(platform::DoorTag::CALENDAR, 0), before);
    EXPECT_TRUE(replay.replayOver());
}

TEST(RunRecorderTest, TheBestGameEndsWhereTheGameThatMadeItFinished) {
    platform::RunRecorder recorder;
    recorder.outcomeSource = showOutcome;
    recorder.startRecording();
    shown = {};
    uint32_t time = 5000;
    // Ten passes with no finished game, at times 5040, 5080 and so on up to 5400.
    for (int i = 0; i < 10; ++i) pass(recorder, time += 40);
    EXPECT_TRUE(recorder.bestGameRecord().empty()) << "no game finished yet";
    shown = {30, 30, 3, true}; // finished with 30
    // The eleventh pass is the first to see the finished game, so the best record holds the ten
    // passes before it.
    pass(recorder, time += 40);
    for (int i = 0; i < 5; ++i) pass(recorder, time += 40);
    shown = {30, 0, 3, false}; // a new game that
    pass(recorder, time += 40);
    shown = {30, 10, 3, true}; // finishes lower: the cut stays
    for (int i = 0; i < 5; ++i) pass(recorder, time += 40);

    std::vector<uint8_t> best = recorder.bestGameRecord();
    platform::RecordFile file;
    std::string error;
    ASSERT_TRUE(platform::RecordFile::decode(best.data(), best.size(), file, error)) << error;
    EXPECT_EQ(file.passes, 10u);
    EXPECT_EQ(file.outcome, (platform::GameOutcome{30, 30, 3, true}));

    // Replayed, it runs to that pass and finds that outcome.
    shown = {};
    platform::RunRecorder replay;
    replay.outcomeSource = showOutcome;
    replay.startReplay(file);
    // Starts where the recording did, so the first expected time is 5040 again.
    uint32_t replayed = 5000;
    for (int i = 0; i < 10; ++i) {
        replay.passBegins();
        EXPECT_EQ(replay.value(platform::DoorTag::TIME, 0), replayed += 40);
        EXPECT_FALSE(replay.replayPeek());
    }
    // Set before the eleventh pass begins, because the replay ends there and its outcome has to
    // equal the recorded one.
    shown = {30, 30, 3, true};
    replay.passBegins();
    replay.replayPeek();
    EXPECT_TRUE(replay.replayOver());
    EXPECT_TRUE(replay.matches()) << replay.divergence();
}

TEST(RunRecorderTest, SecretsAreRecordedAsStarsAndAskingOtherwiseIsADivergence) {
    platform::RunRecorder recorder;
    recorder.startRecording();
    // The last two bytes are one UTF-8 character, so eight bytes make seven characters and seven
    // stars in the replay.
    EXPECT_EQ(recorder.dialogText("hemlig\xc3\xa5", true), "hemlig\xc3\xa5") << "the game gets the password";
    recorder.dialogText("a@b.se", false);
    // The first number says which key is asked about, the second whether it is down.
    int64_t key[2] = {0x70, 1};
    recorder.values(platform::DoorTag::KEY, key, 2, 1);

    platform::RunRecorder replay;
    replay.startReplay(recorder.wholeRun());
    EXPECT_EQ(replay.dialogText("", true), "*******") << "one star a character";
    EXPECT_EQ(replay.dialogText("", false), "a@b.se");
    // The replay asks about 0x20 where 0x70 was recorded, so the recorded 1 must not be handed out
    // as the answer.
    int64_t other[2] = {0x20, 0};
    replay.values(platform::DoorTag::KEY, other, 2, 1);
    EXPECT_EQ(other[1], 0) << "another key than recorded reads as up";
    EXPECT_FALSE(replay.matches());
    // The key is the third input, after the two dialog texts.
    EXPECT_NE(replay.divergence().find("input 3"), std::string::npos) << replay.divergence();
}
