#pragma once
// The engine's error hierarchy: every error carries a message (possibly absent) and an optional cause.
// Constructors and destructors are out of line (Exceptions.cpp): almost every file raises these errors, and
// inline ones, with their vtables, were compiled again in each of them.

#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace vuz {

class Exception : public std::exception {
public:
    Exception();
    explicit Exception(std::string message, std::exception_ptr cause = nullptr);
    explicit Exception(std::exception_ptr cause);
    Exception(const Exception &) = default;
    Exception(Exception &&) noexcept = default;
    Exception &operator=(const Exception &) = default;
    Exception &operator=(Exception &&) noexcept = default;
    ~Exception() override;

    const char *what() const noexcept override;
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

// The constructors of Exception, defined with the destructor in Exceptions.cpp.
#define VUZ_EXCEPTION_KIND(Name, Base)                                                                                 \
    class Name : public Base {                                                                                         \
    public:                                                                                                            \
        Name();                                                                                                        \
        explicit Name(std::string message, std::exception_ptr cause = nullptr);                                        \
        explicit Name(std::exception_ptr cause);                                                                       \
        Name(const Name &) = default;                                                                                  \
        Name(Name &&) noexcept = default;                                                                              \
        Name &operator=(const Name &) = default;                                                                       \
        Name &operator=(Name &&) noexcept = default;                                                                   \
        ~Name() override;                                                                                              \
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
