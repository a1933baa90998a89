#include "vuz/utils/JsonWriter.h"

#include "vuz/utils/Exceptions.h"

namespace vuz {

namespace {

bool hasCommentOpener(std::string_view text) {
    return text.find("//") != std::string_view::npos || text.find("/*") != std::string_view::npos;
}

// The dialect patterns are tested on the raw text: escaping only turns a backslash, CR, LF or tab into a
// backslash and a letter, which every pattern accepts after the first character, and a leading backslash
// is an accepted first character.

// ^[^":,}/ ][^:]*$ of the escaped name.
bool minimalNameBare(std::string_view s) {
    if (s.empty()) return false;
    switch (s[0]) {
    case '"':
    case ':':
    case ',':
    case '}':
    case '/':
    case ' ':
        return false;
    default:
        break;
    }
    return s.find(':', 1) == std::string_view::npos;
}

// ^[^":,{\[\]/ ][^}\],]*$ of the escaped value.
bool minimalValueBare(std::string_view s) {
    if (s.empty()) return false;
    switch (s[0]) {
    case '"':
    case ':':
    case ',':
    case '{':
    case '[':
    case ']':
    case '/':
    case ' ':
        return false;
    default:
        break;
    }
    return s.find_first_of("}],", 1) == std::string_view::npos;
}

// ^[a-zA-Z_$][a-zA-Z_$0-9]*$ of the escaped text; any escape brings in a backslash, which it refuses.
bool javascriptBare(std::string_view s) {
    if (s.empty() || (s[0] >= '0' && s[0] <= '9')) return false;
    for (char c : s) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
        if (!ok) return false;
    }
    return true;
}

void appendEscaped(std::string &out, std::string_view s, bool quoted) {
    size_t start = 0;
    for (size_t i = 0; i < s.size(); i++) {
        const char *replacement;
        switch (s[i]) {
        case '\\':
            replacement = "\\\\";
            break;
        case '\r':
            replacement = "\\r";
            break;
        case '\n':
            replacement = "\\n";
            break;
        case '\t':
            replacement = "\\t";
            break;
        case '"':
            if (!quoted) continue;
            replacement = "\\\"";
            break;
        default:
            continue;
        }
        out.append(s.data() + start, i - start);
        out += replacement;
        start = i + 1;
    }
    out.append(s.data() + start, s.size() - start);
}

void appendQuoted(std::string &out, std::string_view s) {
    out += '"';
    appendEscaped(out, s, true);
    out += '"';
}

} // namespace

JsonWriter::OutputType JsonWriter::outputTypeOf(std::string_view name) {
    for (OutputType type : outputTypes())
        if (nameOf(type) == name) return type;
    throw ArgumentException("No enum constant vuz::JsonWriter::OutputType." + std::string(name));
}

std::string_view JsonWriter::nameOf(OutputType type) {
    switch (type) {
    case OutputType::json:
        return "json";
    case OutputType::javascript:
        return "javascript";
    case OutputType::minimal:
        return "minimal";
    }
    return "";
}

void JsonWriter::appendQuotedValue(std::string &out, OutputType type, std::string_view s) {
    if (type == OutputType::minimal && minimalValueBare(s) && s.back() != ' ' && s != "true" && s != "false" &&
        s != "null" && !hasCommentOpener(s)) {
        appendEscaped(out, s, false);
        return;
    }
    appendQuoted(out, s);
}

void JsonWriter::appendQuotedName(std::string &out, OutputType type, std::string_view name) {
    bool bare = false;
    if (type == OutputType::minimal && !hasCommentOpener(name) && minimalNameBare(name)) bare = true;
    if (!bare && type != OutputType::json && javascriptBare(name)) bare = true;
    if (bare) {
        appendEscaped(out, name, false);
    } else {
        appendQuoted(out, name);
    }
}

std::string JsonWriter::quoteValue(OutputType type, const std::optional<std::string> &value) {
    if (!value) return "null";
    std::string out;
    appendQuotedValue(out, type, *value);
    return out;
}

std::string JsonWriter::quoteName(OutputType type, std::string_view name) {
    std::string out;
    appendQuotedName(out, type, name);
    return out;
}

} // namespace vuz
