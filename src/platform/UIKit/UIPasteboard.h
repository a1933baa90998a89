#pragma once
// The system's general pasteboard, holding text (the desktop clipboard).

#include <optional>
#include <string>

namespace platform {

class UIPasteboard {
public:
    static UIPasteboard &generalPasteboard();
    // None when the pasteboard holds no text.
    std::optional<std::string> string() const;
    void setString(const std::string &text);
    bool hasStrings() const;
};

} // namespace platform
