#include "vuz/graphics/glutils/GLVersion.h"

#include <regex>

#include "vuz/Application.h"
#include "vuz/Vuz.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"

namespace vuz {

namespace {
const char *const TYPES[] = {"OpenGL", "GLES", "WebGL", "NONE"};
} // namespace

std::vector<GLVersion::Type> GLVersion::values() {
    return {Type::OpenGL, Type::GLES, Type::WebGL, Type::NONE};
}

std::string_view GLVersion::nameOf(Type type) {
    return TYPES[static_cast<size_t>(type)];
}

GLVersion::Type GLVersion::valueOf(std::string_view name) {
    for (Type type : values())
        if (nameOf(type) == name) return type;
    throw ArgumentException("No enum constant vuz::GLVersion::Type." + std::string(name));
}

GLVersion::Type GLVersion::typeOf(std::string_view applicationType) {
    if (applicationType == "Android" || applicationType == "iOS") return Type::GLES;
    if (applicationType == "Desktop" || applicationType == "Embedded") return Type::OpenGL;
    if (applicationType == "WebGL") return Type::WebGL;
    return Type::NONE;
}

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
        extractVersion("(\\d(\\.\\d){0,2})", versionString);
        break;
    case Type::NONE:
        return;
    }
    vendorString_ = std::move(vendorString);
    rendererString_ = std::move(rendererString);
}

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
    parts.push_back(text.substr(start));
    majorVersion_ = parseInt(parts[0], 2);
    minorVersion_ = parts.size() < 2 ? 0 : parseInt(parts[1], 0);
    releaseVersion_ = parts.size() < 3 ? 0 : parseInt(parts[2], 0);
}

int32_t GLVersion::parseInt(const std::string &value, int32_t defaultValue) {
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
