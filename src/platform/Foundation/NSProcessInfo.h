#pragma once
// The running system's version numbers.

namespace platform {

struct NSOperatingSystemVersion {
    long majorVersion = 0, minorVersion = 0, patchVersion = 0;
};

class NSProcessInfo {
public:
    static NSProcessInfo &processInfo();
    NSOperatingSystemVersion operatingSystemVersion() const;
};

} // namespace platform
