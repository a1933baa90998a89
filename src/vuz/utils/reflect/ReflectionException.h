#pragma once
// The type-description facade's own error: a lookup, creation or member access that failed, with the
// underlying failure as its cause. Callers are expected to catch it explicitly.

#include <string>
#include <utility>

#include "vuz/utils/Exceptions.h"

namespace vuz {

class ReflectionException : public Exception {
public:
    ReflectionException() = default;
    explicit ReflectionException(std::string message, std::exception_ptr cause = nullptr)
        : Exception(std::move(message), std::move(cause)) {}
    explicit ReflectionException(std::exception_ptr cause) : Exception(std::move(cause)) {}
};

} // namespace vuz
