#include "engine/common/NameGenerator.h"

#include <gtest/gtest.h>

#include "support/ManualClock.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/RandomXS128.h"

namespace zerel {
namespace {

// Names in the style of the challenge list; their chain branches after "Alex" and "Cass".
const std::vector<std::string> NAMES = {"Alexander", "Alexios",  "Cassander", "Cassius",    "Demetrios",
                                        "Lysander",  "Leonidas", "Ariadne",   "Andromache", "Berenike"};

TEST(NameGeneratorTest, GeneratorIsTheClassicLcg) {
    NameGenerator::Lcg lcg(0);
    EXPECT_EQ(lcg.state(), 25214903917);
    int64_t next = static_cast<int64_t>((25214903917ULL * 25214903917ULL + 11) & ((1ULL << 48) - 1));
    EXPECT_EQ(lcg.next(31), static_cast<int32_t>(next >> 17));
    // A bounded draw below a power of two uses the high bits; otherwise the rejecting remainder.
    NameGenerator::Lcg a(42), b(42);
    EXPECT_EQ(a.nextInt(8), static_cast<int32_t>((int64_t{8} * b.next(31)) >> 31));
    EXPECT_EQ(a.nextInt(10), b.next(31) % 10);
}

TEST(NameGeneratorTest, OneNameListsGiveThatNameWithTheirDrawCounts) {
    struct Case {
        std::string name;
        int draws;
    } cases[] = {{"Ajax", 2}, {"Argos", 3}, {"Achilles", 6}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        NameGenerator generator(std::span<const std::string>(&c.name, 1));
        EXPECT_EQ(generator.getName(7), c.name);
        NameGenerator::Lcg twin(7);
        for (int i = 0; i < c.draws; i++)
            twin.next(31);
        EXPECT_EQ(generator.random.state(), twin.state());
    }
}

TEST(NameGeneratorTest, SameSeedSameNameWhateverCameBetween) {
    NameGenerator generator(NAMES);
    std::string first = generator.getName(1234);
    std::string next = generator.getName(); // goes on from the state the first left
    generator.getName(99);
    EXPECT_EQ(generator.getName(1234), first);
    EXPECT_EQ(generator.getName(), next);
    NameGenerator twin(NAMES);
    EXPECT_EQ(twin.getName(1234), first);
    // Pinned names: a change in the chain's iteration order or the draws shows here.
    std::vector<std::string> pinned;
    for (int64_t seed : {1, 2, 3, 4, 5})
        pinned.push_back(generator.getName(seed));
    EXPECT_EQ(pinned, (std::vector<std::string>{"Lysander", "Cassius", "Leonidas", "Ariadne", "Cassius"}));
}

TEST(NameGeneratorTest, ConstructionReseedsTheSharedGeneratorFromTheClock) {
    auto clock = vuz::test::ManualClock::install();
    NameGenerator generator(NAMES);
    vuz::RandomXS128 twin(clock->nanoTime());
    EXPECT_EQ(vuz::MathUtils::random_().nextLong(), twin.nextLong());
    vuz::TimeUtils::setClock(nullptr);
}

TEST(NameGeneratorTest, ShortNamesAndEmptyListsFail) {
    std::vector<std::string> shortName{"Io"};
    EXPECT_THROW(NameGenerator{shortName}, vuz::IndexException);
    NameGenerator empty(std::span<const std::string>{});
    EXPECT_THROW(empty.getName(1), vuz::NullReferenceException);
}

} // namespace
} // namespace zerel
