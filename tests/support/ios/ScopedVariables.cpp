/*
 * Records what each variable held just before changing it, then replays the records on
 * destruction. An empty optional stands for an unset variable both when applying and when
 * restoring.
 */
#include "support/ios/ScopedVariables.h"

#include <cstdlib>

namespace vuz::test {

namespace {

void setVariable(const std::string &name, const std::optional<std::string> &value) {
    if (value)
        setenv(name.c_str(), value->c_str(), 1);
    else
        unsetenv(name.c_str());
}

} // namespace

ScopedVariables::ScopedVariables(std::initializer_list<std::pair<std::string, std::optional<std::string>>> values) {
    for (const auto &[name, value] : values) {
        const char *now = std::getenv(name.c_str());
        // If A starts unset and is given as 1 and then 2, the records are none and 1; undoing them
        // sets 1, then unsets it.
        previous_.emplace_back(name, now != nullptr ? std::optional<std::string>(now) : std::nullopt);
        setVariable(name, value);
    }
}

ScopedVariables::~ScopedVariables() {
    // Backwards, so a name given twice ends as it was first.
    for (auto at = previous_.rbegin(); at != previous_.rend(); ++at)
        setVariable(at->first, at->second);
}

ScopedVariables ScopedVariables::desktopLanguage(const std::string &lang) {
    // LC_ALL and LC_MESSAGES take precedence over LANG for messages, so either one left set would
    // hide lang.
    return ScopedVariables({{"LC_ALL", std::nullopt}, {"LC_MESSAGES", std::nullopt}, {"LANG", lang}});
}

} // namespace vuz::test
