// Feeds arbitrary bytes to the UBJSON reader; the first byte picks the format variant. Any engine error is an
// accepted refusal; anything else (a crash, a sanitizer report, a foreign exception) is a find.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vuz/utils/ByteArrayInputStream.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/UBJsonReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    vuz::UBJsonReader reader;
    reader.oldFormat = (data[0] & 1) != 0;
    vuz::ByteArrayInputStream input(std::vector<int8_t>(data + 1, data + size));
    try {
        vuz::Ref<vuz::JsonValue> root = reader.parse(input);
        root->toJson(vuz::JsonWriter::OutputType::json);
    } catch (const vuz::Exception &) {
    }
    return 0;
}
