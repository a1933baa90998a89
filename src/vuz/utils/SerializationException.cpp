/*
 * Keeps the original message and the growing trace apart and rebuilds the whole text each time a
 * line is added; cause chains are walked by rethrowing each link and testing what is caught.
 */
#include "vuz/utils/SerializationException.h"

#include <utility>

namespace vuz {

SerializationException::SerializationException() = default;
SerializationException::SerializationException(std::string message) : RuntimeException(std::move(message)) {}
SerializationException::SerializationException(std::string message, std::exception_ptr cause)
    : RuntimeException(std::move(message), std::move(cause)) {}
SerializationException::SerializationException(std::exception_ptr cause)
    : RuntimeException(std::string(), std::move(cause)) {}
SerializationException::~SerializationException() = default;

void SerializationException::addTrace(const std::optional<std::string> &info) {
    if (!info) throw ArgumentException("info cannot be null.");
    if (!trace_) {
        // The constructed message is kept apart so that later lines rebuild the text from it.
        ownMessage_ = Exception::getMessage();
        trace_.emplace();
        trace_->reserve(512);
    }
    *trace_ += '\n';
    *trace_ += *info;
    // With message "bad" and lines "a" then "b" the text becomes bad, Serialization trace:, a, b,
    // each on its own line; an absent message shows as null.
    std::string text = ownMessage_ ? *ownMessage_ : "null";
    if (!text.empty()) text += '\n';
    text += "Serialization trace:";
    text += *trace_;
    setMessage(std::move(text));
}

bool SerializationException::chainHolds(std::exception_ptr error, bool (*test)(const std::exception &)) {
    // Bounded, so that a chain which loops back on itself ends.
    for (int depth = 0; error && depth < 64; depth++) {
        // An exception_ptr can be looked into only by rethrowing it; Exception is caught first
        // since it has a cause to follow.
        try {
            std::rethrow_exception(error);
        } catch (const Exception &e) {
            if (test(e)) return true;
            error = e.getCause();
        } catch (const std::exception &e) {
            return test(e);
        } catch (...) {
            return false;
        }
    }
    return false;
}

} // namespace vuz
