/*
 * Builds errors that carry an optional message and cause, and turns caught errors into text. A
 * caught error arrives as an exception_ptr, which can only be examined by rethrowing it, so the
 * text functions throw and catch internally. exceptionToString renders one error, and
 * describeException calls it for the error and again for each cause it follows.
 */
#include "vuz/utils/Exceptions.h"

#include <typeinfo>

#include "vuz/utils/Object.h"

namespace vuz {

Exception::Exception() = default;
Exception::Exception(std::string message, std::exception_ptr cause)
    : message_(std::move(message)), cause_(std::move(cause)) {}
// The message becomes the cause's one-line text, so describeException shows that text twice: once
// in the wrapper's line and once after "Caused by:". A null cause leaves the message absent.
Exception::Exception(std::exception_ptr cause) : cause_(std::move(cause)) {
    if (cause_) message_ = exceptionToString(cause_);
}
Exception::~Exception() = default;

const char *Exception::what() const noexcept {
    // An absent message reads as "" here; getMessage() still tells it from an empty one. The
    // pointer lasts only until the message changes or the error is destroyed.
    return message_ ? message_->c_str() : "";
}

#define VUZ_EXCEPTION_KIND_MEMBERS(Name, Base)                                                                         \
    Name::Name() = default;                                                                                            \
    Name::Name(std::string message, std::exception_ptr cause) : Base(std::move(message), std::move(cause)) {}          \
    Name::Name(std::exception_ptr cause) : Base(std::move(cause)) {}                                                   \
    Name::~Name() = default;

// This list must match the kinds and bases declared in the header, since their constructors and
// destructors are defined only here.
VUZ_EXCEPTION_KIND_MEMBERS(RuntimeException, Exception)
VUZ_EXCEPTION_KIND_MEMBERS(IndexException, RuntimeException)
VUZ_EXCEPTION_KIND_MEMBERS(ArgumentException, RuntimeException)
VUZ_EXCEPTION_KIND_MEMBERS(NumberFormatException, ArgumentException)
VUZ_EXCEPTION_KIND_MEMBERS(StateException, RuntimeException)
VUZ_EXCEPTION_KIND_MEMBERS(NoElementException, RuntimeException)
VUZ_EXCEPTION_KIND_MEMBERS(UnsupportedException, RuntimeException)
VUZ_EXCEPTION_KIND_MEMBERS(ArithmeticException, RuntimeException)
VUZ_EXCEPTION_KIND_MEMBERS(NullReferenceException, RuntimeException)
VUZ_EXCEPTION_KIND_MEMBERS(CastException, RuntimeException)
VUZ_EXCEPTION_KIND_MEMBERS(IOException, Exception)
VUZ_EXCEPTION_KIND_MEMBERS(EOFException, IOException)

#undef VUZ_EXCEPTION_KIND_MEMBERS

std::string Exception::toString() const {
    // typeid on the dereferenced object gives the runtime type, so a subclass prints its own name
    // without overriding anything.
    std::string name = typeNameOf(typeid(*this));
    return message_ ? name + ": " + *message_ : name;
}

std::string exceptionToString(const std::exception_ptr &error) {
    if (!error) return "null";
    try {
        std::rethrow_exception(error);
    } catch (const Exception &e) {
        // This handler must precede the std::exception one, which would also match and lose the
        // distinction between no message and an empty one.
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
        // Errors outside this hierarchy carry no cause, so for them the text ends after the first
        // line.
        cause = e.getCause();
    } catch (...) {
    }
    // Causes are bounded so that a cause chain that loops cannot hang the log.
    for (int depth = 0; cause && depth < 32; depth++) {
        text += "\nCaused by: " + exceptionToString(cause);
        // Stays null when the cause has none of its own or is a foreign error, which ends the
        // loop.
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
