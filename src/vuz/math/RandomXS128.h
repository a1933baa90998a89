#pragma once
// A xorshift128+ generator with two 64-bit state words, seeded through the MurmurHash3 finaliser. Seeded
// content is regenerated from its exact output sequence, so every operation's draws are fixed.

#include <cstdint>
#include <span>

namespace vuz {

class RandomXS128 {
public:
    // Seeded from 64 unpredictable bits: not reproducible.
    RandomXS128();
    explicit RandomXS128(int64_t seed);
    RandomXS128(int64_t seed0, int64_t seed1);

    int64_t nextLong();
    int32_t nextInt();
    // Uniform in 0..n-1; raises ArgumentException "n must be positive" when n <= 0, drawing nothing.
    int32_t nextInt(int32_t n);
    int64_t nextLong(int64_t n);
    float nextFloat();
    double nextDouble();
    bool nextBoolean();
    int32_t next(int32_t bits);
    void nextBytes(std::span<int8_t> bytes);

    void setSeed(int64_t seed);
    void setState(int64_t seed0, int64_t seed1);
    // Index 0 gives the first state word, any other index the second.
    int64_t getState(int32_t seed) const { return seed == 0 ? seed0 : seed1; }

private:
    static int64_t murmurHash3(int64_t x);

    int64_t seed0 = 0;
    int64_t seed1 = 0;
};

} // namespace vuz
