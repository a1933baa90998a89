#pragma once
// The error of JSON reading, writing and mapping. As it travels out through nested fields each level adds a
// trace line, and the message lists the error's own text followed by those lines, innermost first.

#include <optional>
#include <string>

#include "vuz/utils/Exceptions.h"

namespace vuz {

class SerializationException : public RuntimeException {
public:
    // Construction
    SerializationException();
    explicit SerializationException(std::string message);
    SerializationException(std::string message, std::exception_ptr cause);
    // Wraps a cause; the message is empty rather than the cause's text.
    explicit SerializationException(std::exception_ptr cause);
    SerializationException(const SerializationException &) = default;
    SerializationException(SerializationException &&) noexcept = default;
    SerializationException &operator=(const SerializationException &) = default;
    SerializationException &operator=(SerializationException &&) noexcept = default;
    ~SerializationException() override;

    // Queries
    // getMessage() and what() give the own message, then a line feed, "Serialization trace:" and the trace
    // lines; the message alone (absent when there is none) until a line is added.
    // Whether the cause chain holds an error of type E (or a subtype).
    template <class E> bool causedBy() const;

    // Changes
    // Appends one trace line; an absent line is an argument error "info cannot be null.".
    void addTrace(const std::optional<std::string> &info);

private:
    // Whether the error in the pointer, or one of its causes, is an E.
    static bool chainHolds(std::exception_ptr error, bool (*test)(const std::exception &));

    std::optional<std::string> ownMessage_;
    std::optional<std::string> trace_;
};

template <class E> bool SerializationException::causedBy() const {
    return chainHolds(getCause(), [](const std::exception &e) { return dynamic_cast<const E *>(&e) != nullptr; });
}

} // namespace vuz
