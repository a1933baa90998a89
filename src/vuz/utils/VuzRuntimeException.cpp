/*
 * Passes the message, the cause or both up to RuntimeException; the out-of-line destructor gives
 * the class's vtable one home under the Itanium C++ ABI.
 */
#include "vuz/utils/VuzRuntimeException.h"

#include <utility>

namespace vuz {

VuzRuntimeException::VuzRuntimeException(std::string message) : RuntimeException(std::move(message)) {}
VuzRuntimeException::VuzRuntimeException(std::exception_ptr cause) : RuntimeException(std::move(cause)) {}
VuzRuntimeException::VuzRuntimeException(std::string message, std::exception_ptr cause)
    : RuntimeException(std::move(message), std::move(cause)) {}
VuzRuntimeException::~VuzRuntimeException() = default;

} // namespace vuz
