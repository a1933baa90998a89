#pragma once
// The application's bundle: the folder of its read-only assets. ZEREL_BUNDLE names it; otherwise it is the
// "assets" folder beside the executable, or else the "assets" folder of the working directory.

#include <string>

namespace platform {

class NSBundle {
public:
    static NSBundle &mainBundle();
    // An absolute path without a trailing "/".
    std::string bundlePath() const;
};

} // namespace platform
