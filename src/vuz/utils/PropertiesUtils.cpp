/*
 * Converts between a string map and properties text. Loading is a state machine over single UTF-16
 * units: it gathers key and value in one buffer, remembers where the key ends, and puts both into
 * the map as UTF-8 when the line ends. Storing writes the comment and date lines first and then
 * the entries, escaped so that loading does not take their characters for separators, comments or
 * line ends.
 */
#include "vuz/utils/PropertiesUtils.h"

#include <ctime>

#include "vuz/utils/BufferedReader.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/Writer.h"

namespace vuz {

namespace {

int hexDigit(char16_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isPropertiesBlank(char16_t c) {
    return c == ' ' || c == '\t' || c == '\f';
}

void put(ObjectMap<std::string, std::string> &properties, std::u16string_view line, size_t keyLength,
         std::u16string_view valueEnd = {}) {
    // The line holds key and value run together: "ab" with keyLength 1 gives the key "a" and the
    // value "b".
    std::string value = toUtf8(line.substr(keyLength));
    value += toUtf8(valueEnd);
    properties.put(toUtf8(line.substr(0, keyLength)), value);
}

void appendHex(std::u16string &out, char16_t unit) {
    static const char digits[] = "0123456789abcdef";
    out += u"\\u";
    // Highest four bits first: 0x20AC gives the digits 2, 0, a, c.
    for (int shift = 12; shift >= 0; shift -= 4)
        out += static_cast<char16_t>(digits[(unit >> shift) & 0xF]);
}

void escape(std::u16string &out, std::u16string_view text, bool isKey) {
    for (size_t i = 0; i < text.size(); i++) {
        char16_t c = text[i];
        switch (c) {
        case '\t':
            out += u"\\t";
            break;
        case '\n':
            out += u"\\n";
            break;
        case '\f':
            out += u"\\f";
            break;
        case '\r':
            out += u"\\r";
            break;
        case '!':
        case '#':
        case ':':
        case '=':
            out += u'\\';
            out += c;
            break;
        case ' ':
            // load() skips blanks before a value but keeps those inside it, so only a value's
            // first space needs the backslash. In a key an unescaped space would end it, so each
            // one is escaped.
            out += i == 0 || isKey ? u"\\ " : u" ";
            break;
        case '\\':
            out += u"\\\\";
            break;
        default:
            out += c;
        }
    }
}

void writeComment(Writer &writer, std::u16string_view comment) {
    std::u16string out = u"#";
    for (size_t i = 0; i < comment.size(); i++) {
        char16_t c = comment[i];
        if (c > 0xFF) {
            appendHex(out, c);
        } else if (c == '\n' || c == '\r') {
            out += u'\n';
            // Takes "\r\n" as one break. The skip must come before the next test, which looks at
            // the unit after the break: "a\r\nb" becomes the lines "#a" and "#b".
            if (c == '\r' && i + 1 < comment.size() && comment[i + 1] == '\n') i++;
            if (i + 1 == comment.size() || (comment[i + 1] != '#' && comment[i + 1] != '!')) out += u'#';
        } else {
            out += c;
        }
    }
    out += u'\n';
    writer.write(std::u16string_view(out));
}

std::string dateLine() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    size_t n = std::strftime(text, sizeof text, "%a %b %d %H:%M:%S %Z %Y", &local);
    return std::string(text, n);
}

} // namespace

void PropertiesUtils::load(ObjectMap<std::string, std::string> *properties, Reader *reader) {
    if (!properties) throw NullReferenceException("properties cannot be null");
    if (!reader) throw NullReferenceException("reader cannot be null");
    BufferedReader input(*reader);
    int32_t mode = NONE, unicode = 0, count = 0;
    std::u16string buffer;
    buffer.reserve(40);
    // -1 while the key is still open; otherwise the number of units at the front of buffer that
    // form the key, 0 for an empty key.
    int64_t keyLength = -1;
    bool lineStart = true;
    int32_t next;
    while ((next = input.read()) != -1) {
        char16_t c = static_cast<char16_t>(next);
        if (mode == UNICODE) {
            int digit = hexDigit(c);
            if (digit < 0) throw ArgumentException("Invalid Unicode sequence: illegal character");
            unicode = unicode * 16 + digit;
            if (++count < 4) continue;
            // An escaped unit leaves the line start as it was: a "#" right after it still opens a comment.
            buffer += static_cast<char16_t>(unicode);
            mode = NONE;
            continue;
        }
        // Escaped units bypass the tests for separators, blanks and comments below, so an escaped
        // "=" or space becomes part of the key or value. A character without a case here stands
        // for itself, and the backslash is dropped.
        if (mode == SLASH) {
            mode = NONE;
            switch (c) {
            case '\r':
                // A "\n" right after this "\r" belongs to the same line break; CONTINUE lets it be
                // swallowed below instead of ending the entry.
                mode = CONTINUE;
                continue;
            case '\n':
                mode = IGNORE;
                continue;
            case 'b':
                c = '\b';
                break;
            case 'f':
                c = '\f';
                break;
            case 'n':
                c = '\n';
                break;
            case 'r':
                c = '\r';
                break;
            case 't':
                c = '\t';
                break;
            case 'u':
                mode = UNICODE;
                unicode = count = 0;
                continue;
            default:
                break;
            }
        } else {
            switch (c) {
            case '#':
            case '!':
                if (lineStart) {
                    // Eats the line end as well, so lineStart stays true for the unit that
                    // follows.
                    while ((next = input.read()) != -1 && next != '\r' && next != '\n') {
                    }
                    continue;
                }
                break;
            case '\n':
                if (mode == CONTINUE) {
                    mode = IGNORE;
                    continue;
                }
                [[fallthrough]];
            case '\r':
                // An empty buffer with an open key is a blank line, or the "\n" of a "\r\n" whose
                // "\r" has already stored the entry. A line such as "=b" has keyLength 0 and is
                // stored under the empty key.
                if (!buffer.empty() || keyLength == 0)
                    put(*properties, buffer, keyLength == -1 ? buffer.size() : static_cast<size_t>(keyLength));
                mode = NONE;
                lineStart = true;
                keyLength = -1;
                buffer.clear();
                continue;
            case '\\':
                // SLASH overwrites KEY_DONE, so the key's end must be fixed first; otherwise the
                // escaped unit would be joined to the key.
                if (mode == KEY_DONE) keyLength = static_cast<int64_t>(buffer.size());
                mode = SLASH;
                continue;
            case ':':
            case '=':
                // Blanks after the key leave keyLength at -1, so in "a = b" the "=" is still taken
                // as the separator. A later one, as in "a=b=c", belongs to the value.
                if (keyLength == -1) {
                    mode = NONE;
                    keyLength = static_cast<int64_t>(buffer.size());
                    continue;
                }
                break;
            default:
                break;
            }
            if (isPropertiesBlank(c)) {
                if (mode == CONTINUE) mode = IGNORE;
                // Drops blanks at the line start, right before the value and at the start of a
                // continuation line; those inside a value are kept.
                if (buffer.empty() || static_cast<int64_t>(buffer.size()) == keyLength || mode == IGNORE) continue;
                if (keyLength == -1) {
                    mode = KEY_DONE;
                    continue;
                }
            }
            if (mode == IGNORE || mode == CONTINUE) mode = NONE;
        }
        lineStart = false;
        // No separator followed the blanks, so this unit starts the value: in "a b" keyLength
        // becomes 1 before "b" is added.
        if (mode == KEY_DONE) {
            keyLength = static_cast<int64_t>(buffer.size());
            mode = NONE;
        }
        buffer += c;
    }
    if (mode == UNICODE) throw ArgumentException("Invalid Unicode sequence: expected format \\uxxxx");
    // A last line without a line break has not been stored by the loop; a bare key there gets an
    // empty value.
    if (keyLength == -1 && !buffer.empty()) keyLength = static_cast<int64_t>(buffer.size());
    // An input that ends right after a backslash keeps it as a NUL unit at the end of the value.
    if (keyLength >= 0)
        put(*properties, buffer, static_cast<size_t>(keyLength), mode == SLASH ? std::u16string_view(u"\0", 1) : u"");
}

void PropertiesUtils::store(ObjectMap<std::string, std::string> *properties, Writer *writer,
                            const std::optional<std::string> &comment) {
    if (!properties) throw NullReferenceException("properties cannot be null");
    if (!writer) throw NullReferenceException("writer cannot be null");
    if (comment) writeComment(*writer, toUtf16(*comment));
    writer->write(std::string_view("#" + dateLine() + LINE_SEPARATOR));
    std::u16string line;
    for (auto &entry : *properties) {
        // Each entry opens with its line break, so an empty line follows the date line and the
        // last entry ends without a break, which load() accepts.
        line = u"\n";
        escape(line, toUtf16(entry.key), true);
        line += u'=';
        escape(line, toUtf16(entry.value), false);
        writer->write(std::u16string_view(line));
    }
    writer->flush();
}

} // namespace vuz
