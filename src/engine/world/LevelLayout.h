#pragma once
// A board layout: one character string per column, character i describing the cell (r, sStart[r] + i).

#include <array>
#include <string>
#include <vector>

#include "vuz/utils/Object.h"

namespace zerel {

class LevelLayout : public vuz::Object {
public:
    // First playing row and number of playing rows of each column of the 79-cell board.
    static constexpr std::array<int32_t, 9> OFFSETS = {2, 1, 1, 0, 0, 0, 1, 1, 2};
    static constexpr std::array<int32_t, 9> LENGTHS = {7, 8, 9, 10, 11, 10, 9, 8, 7};

    static vuz::Ref<LevelLayout> create911(std::vector<std::string> columns) {
        return createGeneric(std::move(columns));
    }
    static vuz::Ref<LevelLayout> createGeneric(std::vector<std::string> columns);

    std::vector<std::string> columns;
    std::vector<int32_t> sStart;
};

} // namespace zerel
