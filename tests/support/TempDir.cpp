/*
 * Makes a uniquely named folder under the system's temporary path and removes it on destruction,
 * ignoring errors because a destructor must not throw.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace vuz::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vuz-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace vuz::test
