#pragma once
// The message of an error of kind E that a call raises, for tables of error cases that also pin the kind:
// "(nothing raised)" or "(another kind: ...)" otherwise.

#include <exception>
#include <string>

namespace zerel::test {

template <class E, class F> std::string raised(F &&f) {
    try {
        f();
    } catch (const E &e) {
        return e.what();
    } catch (const std::exception &e) {
        return std::string("(another kind: ") + e.what() + ")";
    }
    return "(nothing raised)";
}

} // namespace zerel::test
