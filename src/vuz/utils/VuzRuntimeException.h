#pragma once
// The engine's own error for failures it cannot recover from.

#include <string>
#include <utility>

#include "vuz/utils/Exceptions.h"

namespace vuz {

class VuzRuntimeException : public RuntimeException {
public:
    explicit VuzRuntimeException(std::string message) : RuntimeException(std::move(message)) {}
    explicit VuzRuntimeException(std::exception_ptr cause) : RuntimeException(std::move(cause)) {}
    VuzRuntimeException(std::string message, std::exception_ptr cause)
        : RuntimeException(std::move(message), std::move(cause)) {}
};

} // namespace vuz
