#pragma once
// The message of the error a call raises, for tables of error cases.

#include <exception>
#include <string>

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

} // namespace vuz::test
