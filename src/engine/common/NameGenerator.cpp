/*
 * Learns which character follows each four-character piece of the given names and walks those
 * counts at random to make new ones. The constructor feeds addWordToChain, which records
 * successors in chain_; getName starts at startKey and calls selectNext until it draws endPrefix.
 * These draws come from random, so without a new seed the result depends on the calls made before.
 */
#include "engine/common/NameGenerator.h"

#include <vector>

#include "vuz/math/MathUtils.h"
#include "vuz/math/RandomXS128.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/TimeUtils.h"

namespace zerel {

int32_t NameGenerator::Lcg::next(int bits) {
    // Unsigned arithmetic wraps where a signed product would overflow; the mask then keeps 48
    // bits.
    state_ = static_cast<int64_t>((static_cast<uint64_t>(state_) * static_cast<uint64_t>(MULTIPLIER) + 11u) &
                                  static_cast<uint64_t>(MASK));
    return static_cast<int32_t>(state_ >> (48 - bits));
}

int32_t NameGenerator::Lcg::nextInt(int32_t n) {
    // For a power of two the high bits are scaled down: n = 8 and a draw of 2^30 give 4.
    if ((n & -n) == n) return static_cast<int32_t>((int64_t{n} * next(31)) >> 31);
    int32_t r, v;
    // Redraws values from the incomplete last block, which would favour small results: for n = 3,
    // 2147483646 and 2147483647 overflow the sum and are rejected.
    do {
        r = next(31);
        v = r % n;
    } while (vuz::wrapAdd(vuz::wrapSub(r, v), n - 1) < 0);
    return v;
}

NameGenerator::NameGenerator(std::span<const std::string> names) {
    for (const auto &name : names)
        addWordToChain(name);
    vuz::MathUtils::random_().setSeed(vuz::TimeUtils::nanoTime());
}

std::string NameGenerator::getName(int64_t seed) {
    random.setSeed(seed);
    return getName();
}

std::string NameGenerator::getName() {
    auto first = selectNext(startKey);
    if (!first) throw vuz::NullReferenceException("no successors of " + startKey);
    std::u16string name = vuz::toUtf16(*first);
    auto lastFour = [&] { return vuz::toUtf8(std::u16string_view(name).substr(name.size() - PREFIX_LENGTH)); };
    auto next = selectNext(*first);
    while (next && *next != endPrefix) {
        name += vuz::toUtf16(*next);
        next = selectNext(lastFour());
    }
    if (!next) throw vuz::NullReferenceException("no successors of " + lastFour());
    return vuz::toUtf8(name);
}

std::optional<std::string> NameGenerator::selectNext(const std::string &key) {
    auto successors = chain_.get(key);
    if (!successors) throw vuz::NullReferenceException("no successors of " + key);
    std::vector<const std::string *> candidates;
    // A successor seen twice is listed twice, so it is twice as likely as one seen once.
    for (const auto &entry : *successors)
        for (int32_t i = 0; i < entry.value; i++)
            candidates.push_back(&entry.key);
    if (candidates.empty()) return std::nullopt;
    return *candidates[random.nextInt(static_cast<int32_t>(candidates.size()))];
}

void NameGenerator::addWordToChain(const std::string &word) {
    // Positions count characters, not bytes, so a name with letters beyond ASCII keeps whole characters.
    std::u16string units = vuz::toUtf16(word);
    auto piece = [&](size_t start, size_t length) { return vuz::toUtf8(units.substr(start, length)); };
    // Also keeps the subtraction of PREFIX_LENGTH below from wrapping around.
    if (units.size() < PREFIX_LENGTH)
        throw vuz::IndexException("begin 0, end " + vuz::toText(PREFIX_LENGTH) + ", length " +
                                  vuz::toText(static_cast<int32_t>(units.size())));
    // Alder records Alde after ^, r after Alde and $ after lder.
    incrementChain(startKey, piece(0, PREFIX_LENGTH));
    for (size_t i = 0; i + PREFIX_LENGTH < units.size(); i++)
        incrementChain(piece(i, PREFIX_LENGTH), piece(i + PREFIX_LENGTH, 1));
    incrementChain(piece(units.size() - PREFIX_LENGTH, PREFIX_LENGTH), endPrefix);
}

void NameGenerator::incrementChain(const std::string &key, const std::string &next) {
    auto successors = chain_.get(key);
    if (!successors) {
        successors = vuz::make<vuz::ObjectIntMap<std::string>>();
        chain_.put(key, successors);
    }
    successors->getAndIncrement(next, 0, 1);
}

} // namespace zerel
