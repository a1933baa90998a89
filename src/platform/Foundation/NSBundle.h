#pragma once
// The application's bundle: the folder of its read-only assets and its information values. ZEREL_BUNDLE names it;
// otherwise it is the "assets" folder beside the executable, or else the "assets" folder of the working directory.

#include <optional>
#include <string>

namespace platform {

class NSBundle {
public:
    static NSBundle &mainBundle();
    // An absolute path without a trailing "/".
    std::string bundlePath() const;
    // A value of the bundle's information dictionary ("Info.plist" in the bundle) as text; none when the file
    // or the key is missing.
    std::optional<std::string> objectForInfoDictionaryKey(const std::string &key) const;
};

} // namespace platform
