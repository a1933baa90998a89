#include "vuz/utils/Exceptions.h"

#include <typeinfo>

#include "vuz/utils/Object.h"

namespace vuz {

Exception::Exception(std::exception_ptr cause) : cause_(std::move(cause)) {
    if (cause_) message_ = exceptionToString(cause_);
}

std::string Exception::toString() const {
    std::string name = typeNameOf(typeid(*this));
    return message_ ? name + ": " + *message_ : name;
}

std::string exceptionToString(const std::exception_ptr &error) {
    if (!error) return "null";
    try {
        std::rethrow_exception(error);
    } catch (const Exception &e) {
        return e.toString();
    } catch (const std::exception &e) {
        return typeNameOf(typeid(e)) + ": " + e.what();
    } catch (...) {
        return "unknown error";
    }
}

std::string describeException(const std::exception_ptr &error) {
    std::string text = exceptionToString(error);
    std::exception_ptr cause;
    try {
        if (error) std::rethrow_exception(error);
    } catch (const Exception &e) {
        cause = e.getCause();
    } catch (...) {
    }
    // Causes are bounded so that a cause chain that loops cannot hang the log.
    for (int depth = 0; cause && depth < 32; depth++) {
        text += "\nCaused by: " + exceptionToString(cause);
        std::exception_ptr next;
        try {
            std::rethrow_exception(cause);
        } catch (const Exception &e) {
            next = e.getCause();
        } catch (...) {
        }
        cause = next;
    }
    return text;
}

} // namespace vuz
