#pragma once
// The engine's own error for failures it cannot recover from.

#include "vuz/utils/Exceptions.h"
#include <string>

namespace vuz {

class VuzRuntimeException : public RuntimeException {
public:
    // Out of line, like the other errors' (see Exceptions.h).
    explicit VuzRuntimeException(std::string message);
    explicit VuzRuntimeException(std::exception_ptr cause);
    VuzRuntimeException(std::string message, std::exception_ptr cause);
    VuzRuntimeException(const VuzRuntimeException &) = default;
    VuzRuntimeException(VuzRuntimeException &&) noexcept = default;
    VuzRuntimeException &operator=(const VuzRuntimeException &) = default;
    VuzRuntimeException &operator=(VuzRuntimeException &&) noexcept = default;
    ~VuzRuntimeException() override;
};

} // namespace vuz
