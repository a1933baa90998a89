/*
 * Finds the bundle folder and reads single values from its Info.plist. Nothing is cached: each
 * call works out the path again, and each lookup reads the file again.
 */
#include "platform/Foundation/NSBundle.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <variant>

#include "platform/Foundation/NSMutableDictionary.h"

namespace platform {

NSBundle &NSBundle::mainBundle() {
    static NSBundle bundle;
    return bundle;
}

std::string NSBundle::bundlePath() const {
    namespace fs = std::filesystem;
    std::error_code error;
    // An empty variable counts as unset. A named folder is not checked for existence.
    if (const char *named = std::getenv("ZEREL_BUNDLE"); named != nullptr && *named != 0)
        return fs::absolute(named, error).lexically_normal().string();
    // The link exists on Linux; where it cannot be read, error is set and the working directory is
    // used.
    fs::path beside = fs::read_symlink("/proc/self/exe", error).parent_path() / "assets";
    if (!error && fs::is_directory(beside, error)) return beside.string();
    return (fs::current_path(error) / "assets").string();
}

std::optional<std::string> NSBundle::objectForInfoDictionaryKey(const std::string &key) const {
    std::optional<NSMutableDictionary> info =
        NSMutableDictionary::dictionaryWithContentsOfFile(bundlePath() + "/Info.plist");
    if (!info) return std::nullopt;
    const NSMutableDictionary::Value *value = info->objectForKey(key);
    if (value == nullptr) return std::nullopt;
    if (const std::string *text = std::get_if<std::string>(value)) return *text;
    // Anything that is not a string is taken to be a number; std::get throws if the value holds
    // another type.
    return std::get<NSNumber>(*value).description();
}

} // namespace platform
