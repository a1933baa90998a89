/*
 * Turns a stream of calls into JSON text and sends each piece to the wrapped writer as it is made.
 * Values, raw JSON and opening brackets first go through requireCommaOrName, which settles the
 * comma in an array or uses up the pending name in an object; name() writes its own comma and sets
 * that pending name. The top of stack_ and named_ are the shared state, and named_ is true only
 * while the top is an object. Quoting is kept apart in static functions that depend only on their
 * arguments, supported by the character tests at the top.
 */
#include "vuz/utils/JsonWriter.h"

#include <cmath>

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/reflect/Class.h"

namespace vuz {

namespace {

// Found anywhere in the text, so a//b is refused the bare form in the minimal dialect although its
// first character is fine.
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
    // The search starts at 1 because the switch has already judged the first character. A comma is
    // refused only in front: a,b may stay bare, a:b may not.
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
    // Unlike a name, a value may hold a later colon but no comma or closing bracket, which would
    // end it early: a:b stays bare, a,b does not.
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

// Copies unchanged runs in one go: start marks the first character not yet copied, and continue
// leaves a character in the current run. For a, tab, b the tab at index 1 flushes a, adds the
// escape and sets start to 2; the last append adds b. With quoted false, a double quote stays as
// it is, since no closing quote could be mistaken for it.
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

JsonWriter::JsonWriter(Ref<Writer> writer) : writer_(std::move(writer)) {
    // Tests the member, because the parameter has already been moved from.
    if (!writer_) throw NullReferenceException("writer cannot be null.");
}

// Called before each value, raw text or opening bracket. At the root it checks nothing and adds no
// separator. In an array the first element only sets needsComma, and later ones write the comma.
// In an object the comma came with the name, so this only demands the name and clears it, which
// stops one name from serving two values.
void JsonWriter::requireCommaOrName() {
    if (stack_.empty()) return;
    JsonObject &current = stack_.back();
    if (current.array) {
        if (current.needsComma)
            writer_->write(std::string_view(","));
        else
            current.needsComma = true;
        return;
    }
    if (!named_) throw StateException("Name must be set.");
    named_ = false;
}

JsonWriter &JsonWriter::name(std::string_view name) {
    if (stack_.empty() || stack_.back().array) throw StateException("Current item must be an object.");
    JsonObject &current = stack_.back();
    std::string text;
    if (current.needsComma)
        text += ',';
    else
        current.needsComma = true;
    appendQuotedName(text, outputType_, name);
    text += ':';
    writer_->write(text);
    named_ = true;
    return *this;
}

void JsonWriter::open(bool array) {
    // Must run before the push: it concerns the enclosing container, in which the new one counts
    // as an element.
    requireCommaOrName();
    writer_->write(std::string_view(array ? "[" : "{"));
    stack_.push_back({array});
}

JsonWriter &JsonWriter::object() {
    open(false);
    return *this;
}

JsonWriter &JsonWriter::array() {
    open(true);
    return *this;
}

JsonWriter &JsonWriter::value(const Value &value) {
    std::string text;
    bool bare = true;
    int kind = reflect_detail::numberKind(value);
    if (value.isNull()) {
        text = "null";
    } else if (value.holds<bool>()) {
        text = value.get<bool>() ? "true" : "false";
    } else if (kind >= 0 && kind != 2) {
        // Only 64-bit integers and doubles count as wide; other number types stay unquoted even
        // when quoteLongValues_ is set.
        bool wide = value.holds<int64_t>() || value.holds<double>();
        if (quoteLongValues_ && wide) {
            text = value.toString();
            bare = false;
        } else {
            // An integral number is written as an integer: 1.0 as 1, -0.0 as 0.
            double d = reflect_detail::numberAs<double>(value);
            // An int64_t is taken directly, as a double cannot hold every 64-bit integer exactly.
            // Any other number is converted and compared back: 2.0 equals 2 and prints as 2, while
            // 1.5 equals no integer and keeps its own text.
            int64_t l = value.holds<int64_t>() ? value.get<int64_t>() : toLong(d);
            text = value.holds<int64_t>() || d == static_cast<double>(l) ? toText(l) : value.toString();
        }
    } else {
        text = value.toString();
        bare = false;
    }
    // Comes after the text is built, so if the conversion throws, no comma has been written and a
    // pending name is still pending.
    requireCommaOrName();
    if (bare) {
        writer_->write(text);
    } else {
        std::string quoted;
        appendQuotedValue(quoted, outputType_, text);
        writer_->write(quoted);
    }
    return *this;
}

JsonWriter &JsonWriter::json(std::string_view json) {
    // The whole text counts as one element, whatever it contains.
    requireCommaOrName();
    writer_->write(json);
    return *this;
}

JsonWriter &JsonWriter::pop() {
    // Without this check an object could end right after a colon. The parent needs no update here,
    // since its comma flag or name was dealt with when this container was opened.
    if (named_) throw StateException("Expected an object, array, or value since a name was set.");
    if (stack_.empty()) throw StateException("Array is empty.");
    bool array = stack_.back().array;
    stack_.pop_back();
    writer_->write(std::string_view(array ? "]" : "}"));
    return *this;
}

void JsonWriter::flush() {
    writer_->flush();
}

void JsonWriter::close() {
    // A name still waiting for its value makes pop throw, and then writer_ is not closed.
    while (!stack_.empty())
        pop();
    writer_->close();
}

void JsonWriter::writeUnits(std::u16string_view text) {
    writer_->write(text);
}

JsonWriter::OutputType JsonWriter::outputTypeOf(std::string_view name) {
    // Compares against nameOf, so the spellings live in one place; a new dialect must be added to
    // outputTypes() as well to be found.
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
    // minimalValueBare refuses empty text, so it must come before back(). The words true, false
    // and null are quoted so that a string is not read back as a literal. In the other two
    // dialects values are always quoted.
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
    // Decides only for javascript: a name that passes here has already passed the minimal test.
    if (!bare && type != OutputType::json && javascriptBare(name)) bare = true;
    if (bare) {
        appendEscaped(out, name, false);
    } else {
        appendQuoted(out, name);
    }
}

std::string JsonWriter::quoteValue(OutputType type, const std::optional<std::string> &value) {
    // Stays distinct from a string spelled null, which appendQuotedValue puts in quotes in every
    // dialect.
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
