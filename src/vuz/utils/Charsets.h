#pragma once
// Internal to the text readers and writers; use InputStreamReader or OutputStreamWriter.
// Opens the converter of a named character set; UTF-8 is the default when none is named.

#include <optional>
#include <string>

struct UConverter;

namespace vuz::charsets {

inline constexpr const char *DEFAULT_CHARSET = "UTF-8";

// A converter of its own for the caller to close with ucnv_close; an unknown name raises IOException with it.
UConverter *open(const std::optional<std::string> &name);

} // namespace vuz::charsets
