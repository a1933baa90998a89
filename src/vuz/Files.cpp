/*
 * Translates file kinds to names and back through one table, declared before the methods because a
 * specialization must precede its first use.
 */
#include "vuz/Files.h"

#include "vuz/utils/EnumNames.h"

namespace vuz {

template <> struct EnumNames<Files::FileType> {
    static constexpr std::string_view type = "vuz::Files::FileType";
    // Same order as the enum's constants, as only position links them.
    static constexpr std::array<std::string_view, 5> names{"Classpath", "Internal", "External", "Absolute", "Local"};
};

Files::FileType Files::valueOf(std::string_view name) {
    return enumValueOf<FileType>(name);
}

std::string_view Files::nameOf(FileType type) {
    return enumName(type);
}

} // namespace vuz
