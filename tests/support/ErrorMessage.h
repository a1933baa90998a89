#pragma once
// The message of the error a call raises, for tables of error cases.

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
    try {
        f();
    } catch (const Exception &e) {
        if (!e.getCause()) return "(no cause)";
        return errorMessageOf([&] { std::rethrow_exception(e.getCause()); });
    }
    return "(nothing raised)";
}

} // namespace vuz::test
