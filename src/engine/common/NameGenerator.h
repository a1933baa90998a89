#pragma once
// Invents names that sound like those of a list: a character chain of order 4 driven by its own 48-bit
// linear congruential generator, so one list and one seed always give one name.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "vuz/utils/Object.h"
#include "vuz/utils/ObjectIntMap.h"
#include "vuz/utils/ObjectMap.h"

namespace zerel {

class NameGenerator : public vuz::Object {
public:
    // The classic 48-bit generator (multiplier 25214903917, addend 11).
    class Lcg {
    public:
        explicit Lcg(int64_t seed) { setSeed(seed); }
        void setSeed(int64_t seed) { state_ = (seed ^ MULTIPLIER) & MASK; }
        int32_t next(int bits);
        // Uniform below n (n > 0).
        int32_t nextInt(int32_t n);
        int64_t state() const { return state_; }

    private:
        static constexpr int64_t MULTIPLIER = 0x5DEECE66DLL;
        static constexpr int64_t MASK = (int64_t{1} << 48) - 1;
        int64_t state_ = 0;
    };

    static constexpr int32_t PREFIX_LENGTH = 4;
    const std::string startKey = "^";
    const std::string endPrefix = "$";

    // Adds every name in order, then reseeds the shared generator from the monotonic clock. A name shorter
    // than four characters is an index error.
    explicit NameGenerator(std::span<const std::string> names);

    std::string getName(int64_t seed);
    // The next name from the generator's current state.
    std::string getName();
    // One draw; none when the key has no successors.
    std::optional<std::string> selectNext(const std::string &key);
    void addWordToChain(const std::string &word);
    void incrementChain(const std::string &key, const std::string &next);

    Lcg random{0};

private:
    vuz::ObjectMap<std::string, vuz::Ref<vuz::ObjectIntMap<std::string>>> chain_;
};

} // namespace zerel
