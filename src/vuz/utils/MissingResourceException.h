#pragma once
// The error of a text or bundle that cannot be found, naming the type that looked and the key it looked for.

#include "vuz/utils/Exceptions.h"

namespace vuz {

class MissingResourceException : public RuntimeException {
public:
    MissingResourceException(std::string message, std::string className, std::string key)
        : RuntimeException(std::move(message)), className_(std::move(className)), key_(std::move(key)) {}

    const std::string &getClassName() const { return className_; }
    const std::string &getKey() const { return key_; }

private:
    std::string className_, key_;
};

} // namespace vuz
