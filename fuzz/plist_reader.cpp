// Feeds arbitrary text to the XML property-list reader of the preference stores, as a store's file is read. A
// text either gives no dictionary or one whose written form reads back as the same entries; anything else (a
// crash, a sanitizer report, an exception, a disagreement) is a find.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Foundation/PropertyListXml.h"

namespace {

using platform::NSMutableDictionary;
using platform::NSNumber;

bool same(const NSMutableDictionary::Value &a, const NSMutableDictionary::Value &b) {
    if (a.index() != b.index()) return false;
    if (const auto *text = std::get_if<std::string>(&a)) return *text == std::get<std::string>(b);
    const NSNumber &x = std::get<NSNumber>(a), &y = std::get<NSNumber>(b);
    if (x.kind() == NSNumber::Kind::Bool || y.kind() == NSNumber::Kind::Bool)
        return x.kind() == y.kind() && x.boolValue() == y.boolValue();
    if (x.isReal() != y.isReal()) return false;
    if (!x.isReal()) return x.longLongValue() == y.longLongValue();
    // Not-a-number is written without its payload.
    return std::isnan(x.doubleValue()) ? std::isnan(y.doubleValue()) : x.doubleValue() == y.doubleValue();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string_view text(reinterpret_cast<const char *>(data), size);
    std::vector<std::string> skipped;
    auto read = platform::PropertyListXml::read(text, &skipped);
    if (!read) return 0;
    auto again = platform::PropertyListXml::read(platform::PropertyListXml::write(read->entries()), nullptr);
    if (!again || again->entries().size() != read->entries().size()) std::abort();
    auto other = again->entries().begin();
    for (const auto &[key, value] : read->entries()) {
        if (other->first != key || !same(value, other->second)) std::abort();
        ++other;
    }
    return 0;
}
