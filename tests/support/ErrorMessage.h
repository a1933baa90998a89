#pragma once
// The message of the error a call raises, and of its cause, for tables of error cases.

#include <exception>
#include <string>

#include "vuz/utils/Exceptions.h"

namespace vuz::test {

// The what() text of the error f raises, or "(nothing raised)".
template <class F> std::string errorMessageOf(F &&f) {
    try {
        f();
    } catch (const std::exception &e) {
        return e.what();
    }
    return "(nothing raised)";
}

// The what() text of the cause of the engine error f raises, "(no cause)" or "(nothing raised)".
template <class F> std::string causeMessageOf(F &&f) {
    std::exception_ptr cause;
    try {
        f();
        return "(nothing raised)";
    } catch (const Exception &e) {
        cause = e.getCause();
    }
    return cause ? errorMessageOf([&] { std::rethrow_exception(cause); }) : "(no cause)";
}

} // namespace vuz::test
