#pragma once
// A language, country and variant that choose the texts and the number forms a player sees. The root locale
// has all three empty. The process-wide default starts as the system's and may be replaced (tests do).

#include <string>

namespace vuz {

class Locale {
public:
    // Construction: the language is kept in lower case and the country in upper case (ASCII).
    Locale() = default;
    explicit Locale(std::string language, std::string country = "", std::string variant = "");

    // Queries
    const std::string &getLanguage() const { return language_; }
    const std::string &getCountry() const { return country_; }
    const std::string &getVariant() const { return variant_; }
    bool operator==(const Locale &other) const = default;
    // language, "_" country when a country or variant follows, "_" variant: "de", "pt_BR", "_US", "de__x".
    std::string toString() const;

    // Statics
    static Locale getDefault();
    static void setDefault(const Locale &locale);
    // Back to the system's default locale.
    static void resetDefault();

private:
    std::string language_, country_, variant_;
};

} // namespace vuz
