#pragma once
// Environment variables set or unset for one test, and put back as they were afterwards.
//
//     ScopedVariables bundle({{"ZEREL_BUNDLE", "/path/to/assets"}, {"LC_ALL", std::nullopt}});
//     ScopedVariables russian = ScopedVariables::desktopLanguage("ru_RU.UTF-8");

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vuz::test {

class ScopedVariables {
public:
    // Each name with its value; none unsets it.
    explicit ScopedVariables(std::initializer_list<std::pair<std::string, std::optional<std::string>>> values);
    ~ScopedVariables();
    ScopedVariables(const ScopedVariables &) = delete;
    ScopedVariables &operator=(const ScopedVariables &) = delete;

    // The desktop's language as the locale variables name it: LANG alone, LC_ALL and LC_MESSAGES unset.
    static ScopedVariables desktopLanguage(const std::string &lang);

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> previous_;
};

} // namespace vuz::test
