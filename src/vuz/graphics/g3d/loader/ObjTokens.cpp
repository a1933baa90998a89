/*
 * Splits text for the OBJ and MTL readers. The result of lines views its argument, so the text
 * must outlive it, while tokens, slashParts, trim and lower return copies. Indentation survives
 * tokens as an empty first token, by which both readers know a line to skip.
 */
#include "vuz/graphics/g3d/loader/ObjTokens.h"

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"

namespace vuz::obj {

namespace {
// A fixed set of six characters, independent of the locale and well defined for negative char
// values, which std::isspace is not.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\x0B' || c == '\f' || c == '\r';
}
} // namespace

std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> result;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        result.push_back(text.substr(start, i - start));
        // A "\r\n" pair ends one line, not two: "a\r\n\nb" gives "a", "" and "b".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') i++;
        start = i + 1;
    }
    if (start < text.size()) result.push_back(text.substr(start));
    return result;
}

std::vector<std::string> tokens(std::string_view line) {
    std::vector<std::string> result;
    size_t i = 0;
    if (!line.empty() && isSpace(line[0])) {
        result.emplace_back();
        while (i < line.size() && isSpace(line[i]))
            i++;
    }
    while (i < line.size()) {
        size_t start = i;
        while (i < line.size() && !isSpace(line[i]))
            i++;
        result.emplace_back(line.substr(start, i - start));
        while (i < line.size() && isSpace(line[i]))
            i++;
    }
    // A line of blanks only has no tokens at all.
    if (result.size() == 1 && result[0].empty() && !line.empty()) result.clear();
    return result;
}

// "5//3" gives "5", "" and "3", and "5/2/" gives "5" and "2". A lone "/" gives no parts at all, so
// callers must check before taking the first.
std::vector<std::string> slashParts(const std::string &token) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t slash = token.find('/', start);
        parts.push_back(token.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    while (!parts.empty() && parts.back().empty())
        parts.pop_back();
    return parts;
}

// Where char is signed, the casts keep bytes above 127, as in UTF-8 text, from counting as
// negative and being trimmed.
std::string trim(std::string_view text) {
    size_t start = 0, end = text.size();
    while (start < end && static_cast<unsigned char>(text[start]) <= ' ')
        start++;
    while (end > start && static_cast<unsigned char>(text[end - 1]) <= ' ')
        end--;
    return std::string(text.substr(start, end - start));
}

std::string lower(std::string_view text) {
    std::string result(text);
    for (char &c : result)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return result;
}

// The reference points into the vector and is good only while that stays alive and unchanged.
const std::string &token(const std::vector<std::string> &tokens, size_t index) {
    if (index >= tokens.size())
        throw IndexException("Index " + toText(static_cast<int32_t>(index)) + " out of bounds for length " +
                             toText(static_cast<int32_t>(tokens.size())));
    return tokens[index];
}

} // namespace vuz::obj
