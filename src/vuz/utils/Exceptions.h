#pragma once
// The engine's error hierarchy: every error carries a message (possibly absent) and an optional cause.

#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace vuz {

class Exception : public std::exception {
public:
    Exception() = default;
    explicit Exception(std::string message, std::exception_ptr cause = nullptr)
        : message_(std::move(message)), cause_(std::move(cause)) {}
    explicit Exception(std::exception_ptr cause);

    const char *what() const noexcept override { return message_ ? message_->c_str() : ""; }
    const std::optional<std::string> &getMessage() const { return message_; }
    std::exception_ptr getCause() const { return cause_; }
    // "type: message", or the type alone without a message.
    std::string toString() const;

protected:
    // For subclasses whose message is only known after their own fields are set.
    void setMessage(std::string message) { message_ = std::move(message); }

private:
    std::optional<std::string> message_;
    std::exception_ptr cause_;
};

#define VUZ_EXCEPTION_KIND(Name, Base)                                                                                 \
    class Name : public Base {                                                                                         \
    public:                                                                                                            \
        using Base::Base;                                                                                              \
    };

// The platform's plain unchecked error and its kinds.
VUZ_EXCEPTION_KIND(RuntimeException, Exception)
VUZ_EXCEPTION_KIND(IndexException, RuntimeException)
VUZ_EXCEPTION_KIND(ArgumentException, RuntimeException)
VUZ_EXCEPTION_KIND(NumberFormatException, ArgumentException)
VUZ_EXCEPTION_KIND(StateException, RuntimeException)
VUZ_EXCEPTION_KIND(NoElementException, RuntimeException)
VUZ_EXCEPTION_KIND(UnsupportedException, RuntimeException)
VUZ_EXCEPTION_KIND(ArithmeticException, RuntimeException)
VUZ_EXCEPTION_KIND(NullReferenceException, RuntimeException)
VUZ_EXCEPTION_KIND(CastException, RuntimeException)
VUZ_EXCEPTION_KIND(IOException, Exception)
// A read that found its stream at the end before it had all the bytes it needed.
VUZ_EXCEPTION_KIND(EOFException, IOException)

#undef VUZ_EXCEPTION_KIND

// The text form of any caught error: "type: message", followed by "Caused by: ..." lines for its causes.
std::string describeException(const std::exception_ptr &error);
// The one-line text form of an error (no causes).
std::string exceptionToString(const std::exception_ptr &error);

} // namespace vuz
