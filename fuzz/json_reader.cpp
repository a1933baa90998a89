// Feeds arbitrary bytes to the JSON text reader and prints what it reads back in every text form. Any engine
// error is an accepted refusal; anything else (a crash, a sanitizer report, a foreign exception) is a find.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/JsonReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string_view text(reinterpret_cast<const char *>(data), size);
    try {
        vuz::Ref<vuz::JsonValue> root = vuz::JsonReader().parse(text);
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
