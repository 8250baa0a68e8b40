/*
 * Checks the integer that keeps a shadow beside its value to notice changes made from outside, and
 * the seeded random generator. A mismatch raises the global tamperFlag, which stays up until
 * someone lowers it, so the fixture lowers it before and after each test.
 */
#include <gtest/gtest.h>

#include "engine/GuardedInt.h"
#include "engine/Random.h"

class GuardedIntTest : public ::testing::Test {
protected:
    void SetUp() override { tamperFlag = false; }
    void TearDown() override { tamperFlag = false; }
};

TEST_F(GuardedIntTest, CountsInExcessOne) {
    GuardedInt counter;
    EXPECT_EQ(counter.get(), 1);
    EXPECT_EQ(counter.countOf(), 0);
    // add expects its operand in excess one too and takes the surplus off: 1 + 11 - 1 = 11. So
    // add(0) counts down, 11 + 0 - 1 = 10, and storedCount(-5), which is -4, gives 10 - 4 - 1 = 5.
    counter.add(11);
    EXPECT_EQ(counter.get(), 11);
    counter.add(0);
    EXPECT_EQ(counter.get(), 10);
    counter.add(storedCount(-5));
    EXPECT_EQ(counter.countOf(), 4);
    counter.add(1);
    EXPECT_EQ(counter.get(), 5);
    counter.set(-7);
    EXPECT_EQ(counter.get(), -7);
    EXPECT_FALSE(tamperFlag);
}

TEST_F(GuardedIntTest, ValueChangedBehindItsBackRaisesTheFlagAndIsStillReturned) {
    GuardedInt score;
    score.set(1000);
    score.value = 999999;
    EXPECT_EQ(score.get(), 999999);
    EXPECT_TRUE(tamperFlag);

    // Once raised it stays, even when the next value is consistent.
    score.set(5);
    EXPECT_EQ(score.get(), 5);
    EXPECT_TRUE(tamperFlag);
}

TEST_F(GuardedIntTest, AddChecksBeforeStoring) {
    GuardedInt score;
    // One flipped bit is enough. add writes a new matching pair, so a check made after storing
    // would miss the mismatch.
    score.shadow ^= 1;
    score.add(2);
    EXPECT_TRUE(tamperFlag);
    EXPECT_EQ(score.get(), 2);
}

TEST_F(GuardedIntTest, ShadowIsNotTheValue) {
    // A shadow equal to its value would be found and patched with the value.
    for (int32_t v : {0, 1, -1, 12345, INT32_MAX, INT32_MIN}) {
        GuardedInt g;
        g.set(v);
        EXPECT_NE(g.shadow, g.value) << v;
    }
}

TEST(RandomTest, FollowsTheLinearCongruence) {
    seedRandom(1);
    EXPECT_EQ(randomNext(), 41);
    EXPECT_EQ(randomNext(), 18467);
    EXPECT_EQ(randomNext(), 6334);
    EXPECT_EQ(randomNext(), 26500);

    // The same seed gives the same game.
    seedRandom(0xDEADBEEF);
    int first[8];
    for (int& v : first) v = randomNext();
    seedRandom(0xDEADBEEF);
    for (int v : first) EXPECT_EQ(randomNext(), v);
    for (int i = 0; i < 1000; i++) {
        int v = randomNext();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
    }
}
