#include "platform/Foundation/NSMutableDictionary.h"

#include <fcntl.h>
#include <plist/plist.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace platform {

namespace {

struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using Plist = std::unique_ptr<void, PlistFree>;

plist_t nodeOf(const NSMutableDictionary::Value &value) {
    if (const auto *text = std::get_if<std::string>(&value)) return plist_new_string(text->c_str());
    const NSNumber &number = std::get<NSNumber>(value);
    switch (number.kind()) {
    case NSNumber::Kind::Bool:
        return plist_new_bool(number.boolValue() ? 1 : 0);
    case NSNumber::Kind::Float:
    case NSNumber::Kind::Double:
        return plist_new_real(number.doubleValue());
    default:
        // The plist library keeps integers as 64-bit patterns and writes them back signed.
        return plist_new_uint(static_cast<uint64_t>(number.longLongValue()));
    }
}

std::optional<NSMutableDictionary::Value> valueOf(plist_t node) {
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t flag = 0;
        plist_get_bool_val(node, &flag);
        return NSNumber::numberWithBool(flag != 0);
    }
    case PLIST_UINT: {
        uint64_t bits = 0;
        plist_get_uint_val(node, &bits);
        return NSNumber::numberWithLongLong(static_cast<int64_t>(bits));
    }
    case PLIST_REAL: {
        double real = 0;
        plist_get_real_val(node, &real);
        return NSNumber::numberWithDouble(real);
    }
    case PLIST_STRING: {
        char *text = nullptr;
        plist_get_string_val(node, &text);
        std::string value = text != nullptr ? text : "";
        std::free(text);
        return value;
    }
    default:
        return std::nullopt;
    }
}

bool writeAll(int fd, const char *data, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

} // namespace

std::optional<NSMutableDictionary> NSMutableDictionary::dictionaryWithContentsOfFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty() || bytes.size() > UINT32_MAX) return std::nullopt;
    plist_t parsed = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &parsed);
    Plist root(parsed);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT) return std::nullopt;
    NSMutableDictionary dictionary;
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(root.get(), &iter);
    for (;;) {
        char *key = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(root.get(), iter, &key, &item);
        if (item == nullptr) {
            std::free(key);
            break;
        }
        if (auto value = valueOf(item); value && key != nullptr) dictionary.setObject(key, std::move(*value));
        std::free(key);
    }
    std::free(iter);
    return dictionary;
}

const NSMutableDictionary::Value *NSMutableDictionary::objectForKey(const std::string &key) const {
    auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : &found->second;
}

bool NSMutableDictionary::writeToFile(const std::string &path) const {
    Plist root(plist_new_dict());
    for (const auto &[key, value] : entries_)
        plist_dict_set_item(root.get(), key.c_str(), nodeOf(value));
    char *xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    if (xml == nullptr) return false;
    std::string temporary = path + ".XXXXXX";
    int fd = ::mkstemp(temporary.data());
    bool written = fd >= 0 && writeAll(fd, xml, length) && ::fsync(fd) == 0;
    plist_to_xml_free(xml);
    if (fd >= 0) written = ::close(fd) == 0 && written;
    if (written) written = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!written && fd >= 0) ::unlink(temporary.c_str());
    return written;
}

} // namespace platform
