#include "platform/Foundation/PropertyListXml.h"

#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "sysio/Utf8.h"

namespace platform {

namespace {

constexpr std::string_view HEADER = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                    "<plist version=\"1.0\">\n";

// The plist library takes texts as C strings, so a text ends at its first zero byte.
void appendEscaped(std::string &out, const std::string &text) {
    const char *begin = text.c_str();
    const size_t length = std::strlen(begin);
    size_t run = 0;
    for (size_t i = 0; i < length; i++) {
        const char *entity = begin[i] == '&' ? "&amp;" : begin[i] == '<' ? "&lt;" : begin[i] == '>' ? "&gt;" : nullptr;
        if (entity == nullptr) continue;
        out.append(begin + run, i - run);
        out += entity;
        run = i + 1;
    }
    out.append(begin + run, length - run);
}

void appendValue(std::string &out, const NSMutableDictionary::Value &value) {
    if (const auto *text = std::get_if<std::string>(&value)) {
        out += "<string>";
        appendEscaped(out, *text);
        out += "</string>";
        return;
    }
    const NSNumber &number = std::get<NSNumber>(value);
    switch (number.kind()) {
    case NSNumber::Kind::Bool:
        out += number.boolValue() ? "<true/>" : "<false/>";
        return;
    case NSNumber::Kind::Float:
    case NSNumber::Kind::Double:
        out += "<real>";
        PropertyListXml::appendReal(out, number.doubleValue());
        out += "</real>";
        return;
    default: {
        char digits[24];
        auto end = std::to_chars(digits, digits + sizeof digits, number.longLongValue()).ptr;
        out += "<integer>";
        out.append(digits, end);
        out += "</integer>";
    }
    }
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// As the plist library reads them: the magnitude saturates, a minus sign negates it as a 64-bit pattern, and a
// leading 0x or 0 gives hexadecimal or octal digits.
int64_t integerOf(const std::string &text) {
    const char *digits = text.c_str();
    while (isSpace(*digits))
        digits++;
    const bool negative = *digits == '-';
    if (negative) digits++;
    const uint64_t magnitude = std::strtoull(digits, nullptr, 0);
    return static_cast<int64_t>(negative ? 0 - magnitude : magnitude);
}

// Read as the C library reads a real in the "C" locale, whatever locale the process runs in.
double realOf(const std::string &text) {
    static const locale_t plain = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return ::strtod_l(text.c_str(), nullptr, plain);
}

// One pass over the text with an explicit stack for nested containers, so a deep file cannot exhaust the
// call stack.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    std::optional<NSMutableDictionary> root(std::vector<std::string> *skipped);

private:
    enum class Kind { Open, Close, Empty };
    struct Tag {
        Kind kind = Kind::Open;
        std::string_view name;
    };
    // What a container still inside the value being skipped expects next.
    struct Frame {
        bool dictionary;
        bool wantsValue;
    };

    bool startsWith(std::string_view prefix) const { return text_.substr(at_).starts_with(prefix); }
    // Past the end of the next occurrence of the mark; false when there is none.
    bool skipPast(std::string_view mark) {
        size_t found = text_.find(mark, at_);
        if (found == std::string_view::npos) return false;
        at_ = found + mark.size();
        return true;
    }
    bool skipDeclarations();
    // The next tag, past white space and comments; false when text or the end comes first.
    bool nextTag(Tag &tag);
    bool readTag(Tag &tag);
    // The text of the open element of that name up to its end tag, with references and character data
    // sections resolved and comments left out; false when another element or the end comes first.
    bool content(std::string_view name, std::string &out);
    bool reference(std::string &out);
    bool skipContainer(const Tag &open);

    std::string_view text_;
    size_t at_ = 0;
};

bool Reader::skipDeclarations() {
    for (;;) {
        while (at_ < text_.size() && isSpace(text_[at_]))
            at_++;
        if (startsWith("<?")) {
            if (!skipPast("?>")) return false;
        } else if (startsWith("<!--")) {
            if (!skipPast("-->")) return false;
        } else if (startsWith("<!DOCTYPE")) {
            // An internal subset in brackets may hold '>' of its own.
            int brackets = 0;
            for (at_ += 9; at_ < text_.size() && (text_[at_] != '>' || brackets > 0); at_++)
                brackets += text_[at_] == '[' ? 1 : text_[at_] == ']' ? -1 : 0;
            if (at_ >= text_.size()) return false;
            at_++;
        } else {
            return true;
        }
    }
}

bool Reader::nextTag(Tag &tag) {
    for (;;) {
        while (at_ < text_.size() && isSpace(text_[at_]))
            at_++;
        if (!startsWith("<!--")) break;
        if (!skipPast("-->")) return false;
    }
    return readTag(tag);
}

bool Reader::readTag(Tag &tag) {
    if (at_ >= text_.size() || text_[at_] != '<') return false;
    at_++;
    tag.kind = Kind::Open;
    if (at_ < text_.size() && text_[at_] == '/') {
        tag.kind = Kind::Close;
        at_++;
    }
    const size_t start = at_;
    while (at_ < text_.size() && !isSpace(text_[at_]) && text_[at_] != '/' && text_[at_] != '>')
        at_++;
    tag.name = text_.substr(start, at_ - start);
    if (tag.name.empty() || tag.name[0] == '!' || tag.name[0] == '?') return false;
    // Attributes are passed over up to the first '>', as the plist library does (quotes do not hide one).
    while (at_ < text_.size() && text_[at_] != '>')
        at_++;
    if (at_ >= text_.size()) return false;
    if (text_[at_ - 1] == '/') {
        if (tag.kind == Kind::Close) return false;
        tag.kind = Kind::Empty;
    }
    at_++;
    return true;
}

bool Reader::reference(std::string &out) {
    const size_t end = text_.find(';', at_);
    if (end == std::string_view::npos || end - at_ > 12) return false;
    const std::string_view name = text_.substr(at_ + 1, end - at_ - 1);
    at_ = end + 1;
    static constexpr std::pair<std::string_view, char> NAMED[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto &[entity, character] : NAMED) {
        if (name != entity) continue;
        out += character;
        return true;
    }
    if (name.size() < 2 || name[0] != '#') return false;
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    uint32_t code = 0;
    auto [last, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
    if (digits.empty() || error != std::errc() || last != digits.data() + digits.size()) return false;
    // As the plist library does, a lone surrogate is encoded like any other code point.
    if (code == 0 || code > 0x10FFFF) return false;
    sysio::Utf8::append(out, code);
    return true;
}

bool Reader::content(std::string_view name, std::string &out) {
    out.clear();
    for (;;) {
        size_t run = at_;
        while (at_ < text_.size() && text_[at_] != '<' && text_[at_] != '&' && text_[at_] != '\0')
            at_++;
        out.append(text_.data() + run, at_ - run);
        if (at_ >= text_.size() || text_[at_] == '\0') return false;
        if (text_[at_] == '&') {
            if (!reference(out)) return false;
        } else if (startsWith("<!--")) {
            if (!skipPast("-->")) return false;
        } else if (startsWith("<![CDATA[")) {
            const size_t start = at_ + 9;
            if (!skipPast("]]>")) return false;
            const std::string_view section = text_.substr(start, at_ - 3 - start);
            // A zero byte would end the text when it is written.
            if (section.find('\0') != std::string_view::npos) return false;
            out += section;
        } else {
            Tag tag;
            return readTag(tag) && tag.kind == Kind::Close && tag.name == name;
        }
    }
}

bool Reader::skipContainer(const Tag &open) {
    if (open.kind == Kind::Empty) return true;
    std::vector<Frame> stack{{open.name == "dict", false}};
    std::string scratch;
    while (!stack.empty()) {
        Tag tag;
        if (!nextTag(tag)) return false;
        Frame &frame = stack.back();
        if (tag.kind == Kind::Close) {
            if (tag.name != (frame.dictionary ? "dict" : "array")) return false;
            stack.pop_back();
            continue;
        }
        if (tag.name == "key") {
            // A key is a dictionary's, or (to the plist library) an item of an array.
            if (tag.kind != Kind::Open || (frame.dictionary && frame.wantsValue) || !content("key", scratch))
                return false;
            frame.wantsValue = frame.dictionary;
            continue;
        }
        if (frame.dictionary && !frame.wantsValue) return false;
        frame.wantsValue = false;
        if (tag.name == "dict" || tag.name == "array") {
            if (tag.kind == Kind::Open) stack.push_back({tag.name == "dict", false});
        } else if (tag.name == "string" || tag.name == "integer" || tag.name == "real" || tag.name == "true" ||
                   tag.name == "false" || tag.name == "date" || tag.name == "data") {
            if (tag.kind == Kind::Open && !content(tag.name, scratch)) return false;
        } else {
            return false;
        }
    }
    return true;
}

std::optional<NSMutableDictionary> Reader::root(std::vector<std::string> *skipped) {
    Tag tag;
    if (!skipDeclarations() || !readTag(tag)) return std::nullopt;
    if (tag.name == "plist") {
        if (tag.kind != Kind::Open || !nextTag(tag)) return std::nullopt;
    }
    if (tag.name != "dict" || tag.kind == Kind::Close) return std::nullopt;
    NSMutableDictionary dictionary;
    if (tag.kind == Kind::Empty) return dictionary;

    // Entries left out, in the order their keys first came; a key given again with a value that is kept is no
    // longer left out.
    std::vector<std::pair<std::string, const char *>> dropped;
    std::unordered_map<std::string, size_t> droppedAt;
    auto drop = [&](const std::string &key, const char *kind) {
        dictionary.removeObjectForKey(key);
        if (skipped == nullptr) return;
        auto [found, fresh] = droppedAt.try_emplace(key, dropped.size());
        if (fresh)
            dropped.emplace_back(key, kind);
        else
            dropped[found->second].second = kind;
    };
    auto keep = [&](const std::string &key, NSMutableDictionary::Value value) {
        if (!droppedAt.empty()) {
            if (auto found = droppedAt.find(key); found != droppedAt.end()) {
                dropped[found->second].second = nullptr;
                droppedAt.erase(found);
            }
        }
        dictionary.setObject(key, std::move(value));
    };

    std::string key, text;
    for (;;) {
        if (!nextTag(tag)) return std::nullopt;
        if (tag.kind == Kind::Close && tag.name == "dict") break;
        if (tag.kind != Kind::Open || tag.name != "key" || !content("key", key)) return std::nullopt;
        if (!nextTag(tag)) return std::nullopt;
        // A key that closes the dictionary has no value and is dropped.
        if (tag.kind == Kind::Close && tag.name == "dict") break;
        if (tag.kind == Kind::Close) return std::nullopt;
        const std::string_view name = tag.name;
        if (name == "dict" || name == "array") {
            if (!skipContainer(tag)) return std::nullopt;
            drop(key, name == "dict" ? "dictionary" : "array");
            continue;
        }
        if (name != "string" && name != "integer" && name != "real" && name != "true" && name != "false" &&
            name != "date" && name != "data")
            return std::nullopt;
        text.clear();
        if (tag.kind == Kind::Open && !content(name, text)) return std::nullopt;
        if (name == "true" || name == "false")
            keep(key, NSNumber::numberWithBool(name == "true"));
        else if (name == "integer")
            keep(key, NSNumber::numberWithLongLong(integerOf(text)));
        else if (name == "real")
            keep(key, NSNumber::numberWithDouble(realOf(text)));
        else if (name == "string")
            keep(key, text);
        else
            drop(key, name == "date" ? "date" : "data");
    }
    if (skipped != nullptr)
        for (const auto &[name, kind] : dropped)
            if (kind != nullptr) skipped->push_back(name + " (" + kind + ")");
    return dictionary;
}

} // namespace

void PropertyListXml::appendReal(std::string &out, double value) {
    if (value == 0) {
        out += "0.0";
    } else if (std::isnan(value)) {
        out += "nan";
    } else if (std::isinf(value)) {
        out += value > 0 ? "+infinity" : "-infinity";
    } else {
        char digits[32];
        auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 17).ptr;
        out.append(digits, end);
    }
}

std::string PropertyListXml::write(const std::map<std::string, NSMutableDictionary::Value> &entries) {
    std::string out(HEADER);
    if (entries.empty()) {
        out += "<dict/>\n</plist>\n";
        return out;
    }
    out += "<dict>\n";
    for (const auto &[key, value] : entries) {
        out += "\t<key>";
        appendEscaped(out, key);
        out += "</key>\n\t";
        appendValue(out, value);
        out += '\n';
    }
    out += "</dict>\n</plist>\n";
    return out;
}

std::optional<NSMutableDictionary> PropertyListXml::read(std::string_view text, std::vector<std::string> *skipped) {
    return Reader(text).root(skipped);
}

} // namespace platform
