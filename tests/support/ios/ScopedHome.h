#pragma once
// HOME pointed at a fresh temporary folder for one test, and put back afterwards.

#include <filesystem>
#include <optional>
#include <string>

#include "support/TempDir.h"

namespace vuz::test {

class ScopedHome {
public:
    ScopedHome();
    ~ScopedHome();
    ScopedHome(const ScopedHome &) = delete;
    ScopedHome &operator=(const ScopedHome &) = delete;
    const std::filesystem::path &path() const { return dir_.path(); }

private:
    TempDir dir_;
    std::optional<std::string> previous_;
};

} // namespace vuz::test
