/*
 * Saves HOME, points it at the temporary folder, and on destruction restores it or unsets it
 * again.
 */
#include "support/ios/ScopedHome.h"

#include <cstdlib>

namespace vuz::test {

ScopedHome::ScopedHome() {
    // Copied at once, since setenv may invalidate the pointer getenv returned.
    if (const char *home = std::getenv("HOME")) previous_ = home;
    setenv("HOME", dir_.path().c_str(), 1);
}

ScopedHome::~ScopedHome() {
    if (previous_)
        setenv("HOME", previous_->c_str(), 1);
    else
        unsetenv("HOME");
}

} // namespace vuz::test
