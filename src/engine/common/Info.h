#pragma once
// A name and a description of some owner; state errors when either is missing.

#include <optional>
#include <string>

#include "vuz/utils/Object.h"

namespace zerel {

class Info : public vuz::Object {
public:
    static constexpr const char *vowels = "aeiou";

    Info() = default;
    Info(vuz::Object *owner, std::optional<std::string> name, std::optional<std::string> desc)
        : owner(owner), name(std::move(name)), desc(std::move(desc)) {}

    // The name whatever the arguments.
    virtual std::string getName(bool, int32_t);
    virtual std::string getDescription();

    vuz::Object *owner = nullptr;
    std::optional<std::string> name;
    std::optional<std::string> desc;
};

} // namespace zerel
