#pragma once
// The GL version string the driver reports, with its vendor and renderer strings, read into a version
// number and a kind of GL.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vuz/utils/Object.h"

namespace vuz {

class GLVersion : public Object {
public:
    enum class Type { OpenGL, GLES, WebGL, NONE };
    static std::vector<Type> values();
    static Type valueOf(std::string_view name);
    static std::string_view nameOf(Type type);
    // The kind of GL of an application type named as Application's types are: Android and iOS run GLES,
    // Desktop and Embedded OpenGL, WebGL WebGL, anything else none.
    static Type typeOf(std::string_view applicationType);

    static constexpr const char *TAG = "GLVersion";

    // For NONE the numbers are -1 and both strings empty; an unreadable version string logs and gives 2.0.0.
    GLVersion(Type type, const std::string &versionString, std::string vendorString, std::string rendererString);

    Type getType() const { return type_; }
    int32_t getMajorVersion() const { return majorVersion_; }
    int32_t getMinorVersion() const { return minorVersion_; }
    int32_t getReleaseVersion() const { return releaseVersion_; }
    const std::string &getVendorString() const { return vendorString_; }
    const std::string &getRendererString() const { return rendererString_; }
    bool isVersionEqualToOrHigher(int32_t testMajorVersion, int32_t testMinorVersion) const;
    std::string getDebugVersionString() const;

private:
    int32_t majorVersion_ = -1;
    int32_t minorVersion_ = -1;
    int32_t releaseVersion_ = -1;
    std::string vendorString_;
    std::string rendererString_;
    Type type_;

    void extractVersion(const char *pattern, const std::string &versionString);
    static int32_t parseInt(const std::string &value, int32_t defaultValue);
};

} // namespace vuz
