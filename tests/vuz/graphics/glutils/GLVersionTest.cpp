/*
 * Feeds GLVersion the version strings of several GL kinds and checks the parsed numbers, the log
 * line for unreadable text, the comparison and the debug text.
 */
#include "vuz/graphics/glutils/GLVersion.h"

#include <gtest/gtest.h>

#include "support/RecordingApplication.h"

namespace vuz {
namespace {

using Type = GLVersion::Type;

TEST(GLVersionTest, ReadsTheVersionOfEachKind) {
    struct Case {
        Type type;
        const char *text;
        std::vector<int> version;
        bool logs;
    } cases[] = {
        {Type::GLES, "OpenGL ES 2.0 Vendor X GPU", {2, 0, 0}, false},
        {Type::GLES, "OpenGL ES 3.0 Metal", {3, 0, 0}, false},
        {Type::GLES, "OpenGL ES 3.10", {3, 1, 0}, false},
        {Type::GLES, "OpenGL ES-CM 1.1", {2, 0, 0}, true},
        {Type::OpenGL, "4.6.0 Vendor 460.32", {4, 6, 0}, false},
        {Type::OpenGL, "no digits", {2, 0, 0}, true},
        {Type::WebGL, "WebGL 1.0", {1, 0, 0}, false},
        {Type::NONE, "OpenGL ES 3.0", {-1, -1, -1}, false},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.text);
        // A new application for each case keeps the log count from including earlier cases.
        test::RecordingApplication app;
        GLVersion version(c.type, c.text, "vendor", "renderer");
        EXPECT_EQ((std::vector<int>{version.getMajorVersion(), version.getMinorVersion(), version.getReleaseVersion()}),
                  c.version);
        EXPECT_EQ(app.lines().size(), c.logs ? 1u : 0u);
        if (c.logs) EXPECT_EQ(app.lines()[0].message, std::string("Invalid version string: ") + c.text);
        EXPECT_EQ(version.getVendorString(), c.type == Type::NONE ? "" : "vendor");
    }
}

TEST(GLVersionTest, ComparisonAndDebugText) {
    GLVersion three(Type::GLES, "OpenGL ES 3.0", "V", "R");
    EXPECT_TRUE(three.isVersionEqualToOrHigher(2, 0));
    EXPECT_TRUE(three.isVersionEqualToOrHigher(3, 0));
    EXPECT_FALSE(GLVersion(Type::OpenGL, "1.1", "", "").isVersionEqualToOrHigher(2, 0));
    EXPECT_EQ(three.getDebugVersionString(), "Type: GLES\nVersion: 3:0:0\nVendor: V\nRenderer: R");
    EXPECT_EQ(GLVersion::typeOf("iOS"), Type::GLES);
    // A name that maps to no GL kind gives NONE.
    EXPECT_EQ(GLVersion::typeOf("HeadlessDesktop"), Type::NONE);
}

} // namespace
} // namespace vuz
