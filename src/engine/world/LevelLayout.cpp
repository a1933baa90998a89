/*
 * Wraps column strings in a layout whose columns begin at the standard board's first playing rows.
 */
#include "engine/world/LevelLayout.h"

namespace zerel {

vuz::Ref<LevelLayout> LevelLayout::createGeneric(std::vector<std::string> columns) {
    auto layout = vuz::make<LevelLayout>();
    layout->columns = std::move(columns);
    layout->sStart.assign(OFFSETS.begin(), OFFSETS.end());
    return layout;
}

} // namespace zerel
