#pragma once
// Internal to the OBJ and MTL readers: lines, whitespace tokens and checked token access.

#include <string>
#include <string_view>
#include <vector>

namespace vuz::obj {

// The lines of a text, split at "\n", "\r\n" and "\r".
std::vector<std::string_view> lines(std::string_view text);
// The text split at runs of whitespace; leading whitespace gives an empty first token, trailing whitespace
// nothing, and a blank text no tokens at all.
std::vector<std::string> tokens(std::string_view line);
// The text split at every "/", trailing empty parts dropped.
std::vector<std::string> slashParts(const std::string &token);
std::string trim(std::string_view text);
std::string lower(std::string_view text);
// The token at index, or an index error.
const std::string &token(const std::vector<std::string> &tokens, size_t index);

} // namespace vuz::obj
