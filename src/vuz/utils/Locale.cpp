/*
 * Builds locales with normalised letter case and keeps one process-wide default behind a mutex.
 * The first use of that default creates it from ICU's locale. getDefault returns a copy made under
 * the lock, so a later setDefault cannot change a locale a caller already holds.
 */
#include "vuz/utils/Locale.h"

#include <algorithm>
#include <mutex>
#include <unicode/locid.h>

namespace vuz {

namespace {

struct Default {
    std::mutex lock;
    Locale locale;
};

Locale systemDefault() {
    const icu::Locale &system = icu::Locale::getDefault();
    return Locale(system.getLanguage(), system.getCountry(), system.getVariant());
}

Default &current() {
    static Default instance{{}, systemDefault()};
    return instance;
}

std::string mapAscii(std::string text, int (*map)(int)) {
    // Bytes with the high bit set pass through untouched, so multi-byte UTF-8 characters stay
    // whole and only ASCII letters go to map.
    std::transform(text.begin(), text.end(), text.begin(),
                   [map](char c) { return (c & 0x80) ? c : static_cast<char>(map(static_cast<unsigned char>(c))); });
    return text;
}

} // namespace

Locale::Locale(std::string language, std::string country, std::string variant)
    : language_(mapAscii(std::move(language), ::tolower)), country_(mapAscii(std::move(country), ::toupper)),
      variant_(std::move(variant)) {}

std::string Locale::toString() const {
    std::string text = language_;
    if (!country_.empty() || !variant_.empty()) text += "_" + country_;
    if (!variant_.empty()) text += "_" + variant_;
    return text;
}

Locale Locale::getDefault() {
    std::lock_guard guard(current().lock);
    return current().locale;
}

void Locale::setDefault(const Locale &locale) {
    std::lock_guard guard(current().lock);
    current().locale = locale;
}

void Locale::resetDefault() {
    setDefault(systemDefault());
}

} // namespace vuz
