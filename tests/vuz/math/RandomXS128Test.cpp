/*
 * Pins the random generator to fixed numbers, so that a given seed keeps producing the same
 * sequence. The first output for seed 0, 0x28D01376A138A279, recurs through the tests: float,
 * boolean, int, double and byte draws are checked as pieces of the raw 64-bit outputs. Reseeding
 * restarts the sequence, and comparing state words shows whether a call consumed as many outputs
 * as expected.
 */
#include "vuz/math/RandomXS128.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "vuz/utils/Exceptions.h"

using namespace vuz;

namespace {
// The hex constants are unsigned but the generator returns signed values: 0xE92A367B780E0221 has
// its top bit set and so must be compared as a negative number.
int64_t bits(uint64_t value) {
    return static_cast<int64_t>(value);
}
} // namespace

// Seed 0 and the seed with just the top bit set must give the same sequence, which is why the
// first and last cases hold the same numbers.
TEST(RandomXS128Test, SeedsGiveTheReferenceSequences) {
    struct Case {
        int64_t seed;
        std::array<uint64_t, 3> outputs;
        std::array<int32_t, 5> dice;
    } cases[] = {
        {0, {0x28D01376A138A279, 0xE92A367B780E0221, 0xF3A5AB26746072B1}, {4, 4, 0, 4, 3}},
        {1, {0x34913D26A7E2CD2F, 0x62AC15B85E3EC0CA, 0xD8AEECE78EACC5F8}, {5, 1, 4, 0, 3}},
        {12345, {0x132F6335332EAA34, 0x7CCCA8351573C78D, 0xE4F7C0831C12F2DC}, {0, 2, 2, 5, 4}},
        {bits(0x8000000000000000), {0x28D01376A138A279, 0xE92A367B780E0221, 0xF3A5AB26746072B1}, {4, 4, 0, 4, 3}},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.seed);
        RandomXS128 random(c.seed);
        for (auto out : c.outputs)
            EXPECT_EQ(random.nextLong(), bits(out));
        // Reseeding makes the dice start from the first output again. A die is the output shifted
        // right by one, modulo 6: for seed 0, 0x146809BB509C513C % 6 is 4.
        random.setSeed(c.seed);
        for (auto die : c.dice)
            EXPECT_EQ(random.nextInt(6), die);
    }
}

TEST(RandomXS128Test, StateAfterSeedAndGetState) {
    RandomXS128 random(0);
    EXPECT_EQ(random.getState(0), bits(0x8F780810AF31A493));
    EXPECT_EQ(random.getState(1), bits(0xD1F9A22AF8E83383));
    random.setSeed(1);
    EXPECT_EQ(random.getState(0), bits(0xB456BCFC34C2CB2C));
    EXPECT_EQ(random.getState(1), bits(0x7D6E4AC38B2B1BE2));
    random.setState(5, -7);
    EXPECT_EQ(random.getState(0), 5);
    EXPECT_EQ(random.getState(1), -7);
    EXPECT_EQ(random.getState(7), -7);
    // Two zero words are a fixed point of xorshift, so this state yields 0 on every draw. The
    // two-argument constructor must therefore take the words as they are.
    RandomXS128 zero(0, 0);
    EXPECT_EQ(zero.nextLong(), 0);
    EXPECT_EQ(zero.nextLong(), 0);
}

TEST(RandomXS128Test, DerivedOutputsFromSeedZero) {
    RandomXS128 random(0);
    // A float is the top 24 bits times 2^-24: 0x28D013 from the first output gives the bit pattern
    // 0x3E23404C.
    const uint32_t floats[] = {0x3E23404C, 0x3F692A36, 0x3F73A5AB};
    for (auto f : floats)
        EXPECT_EQ(std::bit_cast<uint32_t>(random.nextFloat()), f);
    random.setSeed(0);
    // The lowest bit decides: the first three outputs end in the hex digits 9, 1 and 1, all odd,
    // hence true three times.
    const bool booleans[] = {true, true, true, false, false};
    for (auto b : booleans)
        EXPECT_EQ(random.nextBoolean(), b);
    random.setSeed(0);
    const int32_t ints[] = {-1590123911, 2014183969, 1952477873};
    for (auto i : ints)
        EXPECT_EQ(random.nextInt(), i);
    random.setSeed(0);
    EXPECT_EQ(random.nextDouble(), static_cast<double>(0x28D01376A138A279ULL >> 11) * 0x1.0p-53);
    random.setSeed(0);
    EXPECT_EQ(random.next(8), 0x79);
    EXPECT_EQ(random.next(64), 0); // the count uses its low six bits: a mask of no bits
}

TEST(RandomXS128Test, NextBytesFillsFromTheEnd) {
    RandomXS128 random(0);
    std::vector<int8_t> bytes(10);
    random.nextBytes(bytes);
    // The last eight bytes come from the first output, lowest byte last; the first two from the second.
    const std::vector<int8_t> expected = {0x02,
                                          0x21,
                                          0x28,
                                          static_cast<int8_t>(0xD0),
                                          0x13,
                                          0x76,
                                          static_cast<int8_t>(0xA1),
                                          0x38,
                                          static_cast<int8_t>(0xA2),
                                          0x79};
    EXPECT_EQ(bytes, expected);
    // Ten bytes took two outputs and dropped the six unused bytes of the second, so the third
    // output comes next.
    EXPECT_EQ(random.nextLong(), bits(0xF3A5AB26746072B1));
    const int64_t before = random.getState(1);
    std::vector<int8_t> none;
    random.nextBytes(none);
    EXPECT_EQ(random.getState(1), before);
}

TEST(RandomXS128Test, NonPositiveBoundRaisesAndDrawsNothing) {
    RandomXS128 random(0);
    for (int64_t n : {int64_t(0), int64_t(-3)}) {
        SCOPED_TRACE(n);
        try {
            random.nextLong(n);
            FAIL() << "expected an error";
        } catch (const ArgumentException &e) {
            EXPECT_STREQ(e.what(), "n must be positive");
        }
        EXPECT_THROW(random.nextInt(static_cast<int32_t>(n)), ArgumentException);
    }
    EXPECT_EQ(random.nextLong(), bits(0x28D01376A138A279));
}

TEST(RandomXS128Test, BoundedDrawRejectsTheIncompleteLastBlock) {
    // With n just above 2^62 a large share of raw draws lands in the incomplete block and is redrawn.
    RandomXS128 random(0), raw(0);
    const int64_t n = (int64_t(1) << 62) + 1;
    int64_t value = random.nextLong(n);
    int draws = 0;
    int64_t expected;
    for (;;) {
        const int64_t b = static_cast<int64_t>(static_cast<uint64_t>(raw.nextLong()) >> 1);
        draws++;
        expected = b % n;
        // Written this way the comparison cannot overflow. Blocks start at 0 and at n, and the
        // limit is 2^62 - 1, so a draw in the block at 0 is kept and one in the block at n = 2^62
        // + 1 is redrawn.
        if (b - expected <= INT64_MAX - (n - 1)) break;
    }
    EXPECT_EQ(value, expected);
    EXPECT_EQ(random.getState(0), raw.getState(0));
    EXPECT_EQ(random.getState(1), raw.getState(1));
}

TEST(RandomXS128Test, DefaultConstructorsDiffer) {
    RandomXS128 a, b;
    EXPECT_NE(a.nextLong(), b.nextLong());
}
