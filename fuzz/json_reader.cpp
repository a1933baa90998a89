// Feeds arbitrary bytes to the JSON text reader and prints what it reads back in every text form. Strict text
// is read by the plain reader's own path, everything else by the lenient machine; a subclass always takes the
// machine, so both readings must agree: the same tree, or an error from both. Any engine error is an accepted
// refusal; anything else (a crash, a sanitizer report, a foreign exception, a disagreement) is a find.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/JsonReader.h"

namespace {

class LenientReader : public vuz::JsonReader {};

// The tree with every node's kind and text, or the error's text.
std::string reading(vuz::JsonReader &reader, std::string_view text, vuz::Ref<vuz::JsonValue> &root) {
    try {
        root = reader.parse(text);
    } catch (const vuz::Exception &e) {
        return std::string("error: ") + e.what();
    }
    if (!root) return "(none)";
    std::string out;
    // Kinds and texts in list order; the numbers' source texts come through asString.
    struct Walk {
        static void node(std::string &out, const vuz::JsonValue &value) {
            out += value.name() ? *value.name() : "-";
            out += ':';
            out += vuz::JsonValue::nameOf(value.type());
            if (value.isValue()) {
                std::optional<std::string> text = value.asString();
                out += text ? "=" + *text : "=(null)";
                if (value.isNumber()) out += "/" + std::to_string(value.asLong());
            }
        }
    };
    // An explicit stack: the text may nest a thousand levels.
    std::vector<const vuz::JsonValue *> stack{root.get()};
    while (!stack.empty()) {
        const vuz::JsonValue *value = stack.back();
        stack.pop_back();
        if (!value) {
            out += '}';
            continue;
        }
        Walk::node(out, *value);
        if (value->isValue()) continue;
        out += '{';
        stack.push_back(nullptr);
        std::vector<const vuz::JsonValue *> children;
        for (vuz::Ref<vuz::JsonValue> c = value->child(); c; c = c->next())
            children.push_back(c.get());
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string_view text(reinterpret_cast<const char *>(data), size);
    vuz::JsonReader plain;
    LenientReader lenient;
    vuz::Ref<vuz::JsonValue> root, lenientRoot;
    std::string fast = reading(plain, text, root), slow = reading(lenient, text, lenientRoot);
    if (fast != slow) std::abort();
    lenientRoot.reset();
    try {
        if (!root) return 0;
        root->toJson(vuz::JsonWriter::OutputType::minimal);
        root->trace();
        // Pretty forms indent by depth, so their size grows with the square of it: only for small input.
        if (size < 1024) {
            root->prettyPrint(vuz::JsonWriter::OutputType::json, 40);
            root->toString();
        }
        // What the json dialect writes reads back.
        if (root->isObject() || root->isArray())
            vuz::JsonReader().parse(*root->toJson(vuz::JsonWriter::OutputType::json));
    } catch (const vuz::Exception &) {
    }
    return 0;
}
