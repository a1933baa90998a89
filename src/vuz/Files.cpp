#include "vuz/Files.h"

#include "vuz/utils/Exceptions.h"

namespace vuz {

Files::FileType Files::valueOf(std::string_view name) {
    for (FileType type : values()) {
        if (nameOf(type) == name) return type;
    }
    throw ArgumentException("No enum constant vuz::Files::FileType." + std::string(name));
}

std::string_view Files::nameOf(FileType type) {
    switch (type) {
    case FileType::Classpath:
        return "Classpath";
    case FileType::Internal:
        return "Internal";
    case FileType::External:
        return "External";
    case FileType::Absolute:
        return "Absolute";
    case FileType::Local:
        return "Local";
    }
    return "";
}

} // namespace vuz
