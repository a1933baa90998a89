/*
 * Loads and saves a small key-value store as a property list. Bytes read from disk are recognized
 * by their first characters: binary ones are walked through the plist library, others go to the
 * XML reader, and both routes yield the same map of numbers and texts. Saving goes through a
 * temporary file whose name has a fixed shape, and opening a store relies on that shape to sweep
 * up leftovers before it reads. Opening must not overlap a write to the same path, whose temporary
 * would be swept up too.
 */
#include "platform/Foundation/NSMutableDictionary.h"

#include <plist/plist.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

#include "platform/Foundation/NSLog.h"
#include "platform/Foundation/PropertyListXml.h"
#include "sysio/DiskSync.h"
#include "sysio/RegularFile.h"

namespace platform {

namespace {

// A temporary file beside the store is named after it, with a dot and this many letters or digits.
constexpr size_t TEMPORARY_LETTERS = 6;
// What a binary property list starts with; any other text is read as XML.
constexpr std::string_view BINARY_MAGIC = "bplist00";

// Lets a unique_ptr own a parsed tree, so that each return frees it; a null tree never reaches the
// call.
struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using Plist = std::unique_ptr<void, PlistFree>;

// Turns a node into a stored value, or nothing for a kind the store does not take, which the
// caller then reports as skipped.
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
        // The 64 bits are kept as a signed pattern: 18446744073709551615 comes out as -1, as the
        // XML reader's integers do.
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
        // The library hands over an allocated copy, so it is freed once the string has its own.
        std::free(text);
        return value;
    }
    default:
        return std::nullopt;
    }
}

// Words the kinds that valueOf turns down; the first four match what the XML reader puts in its
// skipped list.
const char *kindName(plist_type type) {
    switch (type) {
    case PLIST_DATE:
        return "date";
    case PLIST_DATA:
        return "data";
    case PLIST_ARRAY:
        return "array";
    case PLIST_DICT:
        return "dictionary";
    default:
        return "value of another kind";
    }
}

// Flushes the entries of the path's folder to the disk, so that a rename into it outlives a power cut. The file
// is in place whatever happens here, so a failure is only logged.
void syncFolderOf(const std::string &path) {
    // A bare name such as "store.plist" has an empty parent path, which stands for the current
    // folder.
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    if (int error = sysio::DiskSync::flushFolder(folder))
        NSLog("NSMutableDictionary: could not flush the folder " + folder + " to the disk: " + std::strerror(error));
}

// Makes a new temporary file beside the path under a name no other write uses: 0, or the errno of the failure.
int createTemporary(const std::string &path, std::string &temporary, int &fd) {
    static constexpr std::string_view LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    int error = EEXIST;
    // Only a name already taken is worth another draw; any other error ends the loop at once.
    // After 100 taken names the caller gets EEXIST.
    for (int attempt = 0; attempt < 100 && error == EEXIST; attempt++) {
        temporary = path + ".";
        for (size_t i = 0; i < TEMPORARY_LETTERS; i++)
            temporary += LETTERS[random() % LETTERS.size()];
        error = sysio::DiskSync::createReplacement(temporary, path, fd);
    }
    return error;
}

// The dictionary of a property list's bytes; none unless they hold one.
std::optional<NSMutableDictionary> dictionaryOf(const std::string &bytes, std::vector<std::string> *skipped) {
    if (!bytes.starts_with(BINARY_MAGIC)) return PropertyListXml::read(bytes, skipped);
    // The library takes a 32-bit length, so a larger size would be cut short by the cast below.
    if (bytes.size() > UINT32_MAX) return std::nullopt;
    plist_t parsed = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &parsed);
    // Owns the whole tree from here on. The items met in the loop belong to it and are not freed
    // singly, unlike the keys and the iterator.
    Plist root(parsed);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT) return std::nullopt;
    NSMutableDictionary dictionary;
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(root.get(), &iter);
    for (;;) {
        char *key = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(root.get(), iter, &key, &item);
        // A null item marks the end of the dictionary.
        if (item == nullptr) {
            std::free(key);
            break;
        }
        if (key != nullptr) {
            if (auto value = valueOf(item))
                dictionary.setObject(key, std::move(*value));
            else if (skipped != nullptr)
                skipped->push_back(std::string(key) + " (" + kindName(plist_get_node_type(item)) + ")");
        }
        std::free(key);
    }
    std::free(iter);
    return dictionary;
}

} // namespace

std::optional<NSMutableDictionary>
NSMutableDictionary::dictionaryWithContentsOfFile(const std::string &path, std::vector<std::string> *skipped) {
    sysio::RegularFile::Read read = sysio::RegularFile::read(path);
    if (!read.ok()) return std::nullopt;
    return dictionaryOf(read.bytes, skipped);
}

// The pointer leads into the map: it stays valid while other keys are added, but not once its own
// entry is removed or the dictionary is cleared or destroyed.
const NSMutableDictionary::Value *NSMutableDictionary::objectForKey(const std::string &key) const {
    auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : &found->second;
}

bool NSMutableDictionary::writeToFile(const std::string &path, std::string *failure) const {
    const std::string xml = PropertyListXml::write(entries_);
    std::string temporary;
    int fd = -1;
    int error = createTemporary(path, temporary, fd);
    if (error == 0) error = sysio::DiskSync::writeAndFlush(fd, xml);
    bool written = error == 0;
    // Closing can report a write error that came late, so it has to succeed before the rename. Its
    // errno is taken only when nothing failed earlier, which keeps the first reason.
    if (fd >= 0 && ::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && std::rename(temporary.c_str(), path.c_str()) != 0) {
        written = false;
        error = errno;
    }
    // A descriptor of -1 means no temporary was made here, and the last name tried may be another
    // file's.
    if (!written && fd >= 0) ::unlink(temporary.c_str());
    if (!written && failure) *failure = std::strerror(error);
    // Comes after the rename, since it is the renamed entry that has to reach the disk.
    if (written) syncFolderOf(path);
    return written;
}

void NSMutableDictionary::removeStaleTemporaries(const std::string &path) {
    std::filesystem::path file(path);
    const std::string prefix = file.filename().string() + ".";
    std::error_code error;
    std::filesystem::directory_iterator entries(file.parent_path().empty() ? "." : file.parent_path(), error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        std::string name = entries->path().filename().string();
        // For "store.plist" the prefix has 12 characters, so only names of 18 go on;
        // "store.plist.bad" has 15 and is passed over.
        if (name.size() != prefix.size() + TEMPORARY_LETTERS || !name.starts_with(prefix)) continue;
        // The length alone is not enough: "store.plist.bad.10" also has 18 characters, but the dot
        // in "bad.10" keeps that set-aside store from being deleted.
        if (!std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
            continue;
        std::error_code ignored;
        if (entries->is_regular_file(ignored)) std::filesystem::remove(entries->path(), ignored);
    }
}

NSMutableDictionary::OpenedStore NSMutableDictionary::openStore(const std::string &path,
                                                                std::vector<std::string> *skipped) {
    removeStaleTemporaries(path);
    OpenedStore opened;
    sysio::RegularFile::Read read = sysio::RegularFile::read(path);
    // A missing file is a normal first start: an empty store, no failure, and nothing in the way
    // of writing.
    if (read.missing) return opened;
    if (!read.ok()) {
        // Not damaged, only out of reach for now (a permission, a folder, a disk error): setting it aside or
        // writing over it would lose what it holds.
        opened.failure = ": " + read.failure + "; left as it is";
        opened.leftInPlace = true;
        return opened;
    }
    if (auto store = dictionaryOf(read.bytes, skipped)) {
        opened.store = std::move(*store);
        return opened;
    }
    // A store damaged again must not replace the one set aside before.
    std::error_code error;
    std::string aside = path + ".bad";
    // Tries ".bad", then ".bad.1", ".bad.2" and so on until a name is free, because the rename
    // would replace a file already there.
    for (int count = 1; std::filesystem::exists(aside, error); count++)
        aside = path + ".bad." + std::to_string(count);
    std::filesystem::rename(path, aside, error);
    opened.failure = ": it holds no property-list dictionary; " +
                     (error ? "it could not be moved aside: " + error.message() : "moved it to " + aside);
    // After a successful move the path is free for a new store; after a failed one the damaged
    // file still sits there.
    opened.leftInPlace = static_cast<bool>(error);
    return opened;
}

} // namespace platform
