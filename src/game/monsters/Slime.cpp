/*
 * Builds a slime of a given size, which picks its name, its art and its starting life.
 */
#include "game/monsters/Slime.h"

#include "engine/ai/SmartMind.h"
#include "game/abilities/MeleeAttack.h"
#include "game/monsters/Assembly.h"
#include "game/monsters/SlimeMortality.h"
#include "vuz/utils/Text.h"

namespace zerel {

const std::array<const char *, 4> Slime::names = {"tiny", "small", "medium", "large"};

vuz::Ref<Slime> Slime::create(Tile *tile, int32_t size) {
    auto slime = vuz::make<Slime>();
    // at() throws std::out_of_range for a size outside 0 to 3, a negative one included since the
    // cast makes it huge, and does so before the slime is placed. Size 2 gives "medium slime" and
    // the region mon_slime2.
    slime->key = std::string(names.at(static_cast<size_t>(size))) + " slime";
    assembly::art(*slime, "mon_slime" + vuz::toText(size), 120);
    slime->alignment = ALIGNMENT_NEUTRAL;
    // No locomotion is passed, so whatever Monster set up stays.
    SmartMind &mind = assembly::fitOut(*slime, nullptr, vuz::make<SlimeMortality>(slime.get(), size),
                                       {vuz::make<MeleeAttack>(slime.get())});
    mind.laziness = 0.0f;
    mind.insanity = 1.0f;
    mind.preferedRange = 1;
    slime->setAndMoveToTile(tile);
    return slime;
}

std::string Slime::getInfo() {
    return "A gelatinous blob of slime.\nIt splits into smaller slimes when attacked. It often moves randomly and may "
           "not always attack you";
}

} // namespace zerel
