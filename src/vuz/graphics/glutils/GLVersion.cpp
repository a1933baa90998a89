/*
 * Turns the driver's version text into three comparable numbers. The application type is first
 * mapped to a kind of GL, which selects the regular expression that finds the number in the text;
 * extractVersion then splits the match at its dots and parseInt converts each part. Failures are
 * logged rather than thrown, so construction ends with usable numbers even for odd driver strings.
 */
#include "vuz/graphics/glutils/GLVersion.h"

#include <regex>

#include "vuz/Application.h"
#include "vuz/Vuz.h"
#include "vuz/utils/EnumNames.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"

namespace vuz {

// The names stand in the order of the enumerators of Type; a new enumerator needs its name at the
// same position.
template <> struct EnumNames<GLVersion::Type> {
    static constexpr std::string_view type = "vuz::GLVersion::Type";
    static constexpr std::array<std::string_view, 4> names{"OpenGL", "GLES", "WebGL", "NONE"};
};

std::vector<GLVersion::Type> GLVersion::values() {
    auto values = enumValues<Type>();
    return {values.begin(), values.end()};
}

std::string_view GLVersion::nameOf(Type type) {
    return enumName(type);
}

GLVersion::Type GLVersion::valueOf(std::string_view name) {
    return enumValueOf<Type>(name);
}

GLVersion::Type GLVersion::typeOf(Application::ApplicationType applicationType) {
    using App = Application::ApplicationType;
    switch (applicationType) {
    case App::Android:
    case App::iOS:
        return Type::GLES;
    case App::Desktop:
    case App::Embedded:
        return Type::OpenGL;
    case App::WebGL:
        return Type::WebGL;
    default:
        return Type::NONE;
    }
}

GLVersion::GLVersion(Application::ApplicationType applicationType, const std::string &versionString,
                     std::string vendorString, std::string rendererString)
    : GLVersion(typeOf(applicationType), versionString, std::move(vendorString), std::move(rendererString)) {}

GLVersion::GLVersion(Type type, const std::string &versionString, std::string vendorString, std::string rendererString)
    : type_(type) {
    switch (type) {
    case Type::GLES:
        extractVersion("OpenGL ES (\\d(\\.\\d){0,2})", versionString);
        break;
    case Type::WebGL:
        extractVersion("WebGL (\\d(\\.\\d){0,2})", versionString);
        break;
    case Type::OpenGL:
        // Without a required prefix, the first digit anywhere in the string starts the match.
        extractVersion("(\\d(\\.\\d){0,2})", versionString);
        break;
    case Type::NONE:
        return;
    }
    vendorString_ = std::move(vendorString);
    rendererString_ = std::move(rendererString);
}

// Group 1 of the pattern holds the number alone, as one to three single digits joined by dots. For
// GLES, "OpenGL ES 3.2" yields "3.2", which becomes 3, 2 and, for the absent third part, 0.
void GLVersion::extractVersion(const char *pattern, const std::string &versionString) {
    std::smatch match;
    if (!std::regex_search(versionString, match, std::regex(pattern))) {
        if (Vuz::app != nullptr) Vuz::app->log(TAG, "Invalid version string: " + versionString);
        majorVersion_ = 2;
        minorVersion_ = 0;
        releaseVersion_ = 0;
        return;
    }
    std::vector<std::string> parts;
    std::string text = match[1].str();
    size_t start = 0;
    for (size_t dot = text.find('.'); dot != std::string::npos; dot = text.find('.', start)) {
        parts.push_back(text.substr(start, dot - start));
        start = dot + 1;
    }
    // The loop stores only text that ends at a dot, so the last part is added here; parts[0]
    // therefore exists even for "3".
    parts.push_back(text.substr(start));
    majorVersion_ = parseInt(parts[0], 2);
    minorVersion_ = parts.size() < 2 ? 0 : parseInt(parts[1], 0);
    releaseVersion_ = parts.size() < 3 ? 0 : parseInt(parts[2], 0);
}

int32_t GLVersion::parseInt(const std::string &value, int32_t defaultValue) {
    // At most nine digits are accepted, so the largest value, 999999999, fits an int and std::stoi
    // cannot overflow; empty text takes the default.
    bool digits = !value.empty() && value.size() < 10;
    for (char c : value)
        digits = digits && c >= '0' && c <= '9';
    if (digits) return std::stoi(value);
    if (Vuz::app != nullptr)
        Vuz::app->error("libVUZ GL", "Error parsing number: " + value + ", assuming: " + toText(defaultValue));
    return defaultValue;
}

bool GLVersion::isVersionEqualToOrHigher(int32_t testMajorVersion, int32_t testMinorVersion) const {
    return majorVersion_ > testMajorVersion || (majorVersion_ == testMajorVersion && minorVersion_ >= testMinorVersion);
}

std::string GLVersion::getDebugVersionString() const {
    return "Type: " + std::string(nameOf(type_)) + "\nVersion: " + toText(majorVersion_) + ":" + toText(minorVersion_) +
           ":" + toText(releaseVersion_) + "\nVendor: " + vendorString_ + "\nRenderer: " + rendererString_;
}

} // namespace vuz
