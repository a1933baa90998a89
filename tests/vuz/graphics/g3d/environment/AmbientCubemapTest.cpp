/*
 * Checks the arithmetic on the cube's 18 floats: adding light from a direction or a point,
 * clamping, reading a face as a colour and printing. The floats are six faces of three channels,
 * so a face starts at data[face * 3]; the cases place +x at 0, -y at 9 and +z at 12. Sums may
 * exceed 1 until clamp() is called.
 */
#include "vuz/graphics/g3d/environment/AmbientCubemap.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "vuz/math/Vector3.h"

namespace vuz {
namespace {

using test::errorMessageOf;

// An expected list may stop early, since aggregate initialisation sets the remaining floats to 0.
struct AddCase {
    const char *name;
    Color color;
    Vector3 direction;
    std::array<float, 18> expected;
};

TEST(AmbientCubemapTest, TheDirectionalAddSpreadsTheColourBySquaredComponents) {
    const std::vector<AddCase> cases{
        {"white along +x", Color(1, 1, 1, 1), {1, 0, 0}, {2, 2, 2}},
        // d = 25, k = 1.04: -y gains 9 x 1.04, +z gains 16 x 1.04; a zero x weighs nothing on -x.
        {"red along (0, -3, 4)", Color(1, 0, 0, 1), {0, -3, 4}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 9.36f, 0, 0, 16.64f}},
        {"no direction", Color(1, 1, 1, 1), {0, 0, 0}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AmbientCubemap cube;
        cube.add(c.color, c.direction);
        for (int i = 0; i < 18; i++)
            EXPECT_NEAR(cube.data[i], c.expected[i], 1e-5f) << i;
    }
}

TEST(AmbientCubemapTest, ThePointAddWeakensWithDistance) {
    AmbientCubemap cube;
    // The 5 is 10 x 0.5: the squared length 9 gives k = 1 + 1/9, so +z gains 9k = 10, and
    // intensity 2 over 1 + distance 3 halves it.
    cube.add(Color(1, 1, 1, 1), Vector3(0, 0, 0), Vector3(0, 0, 3), 2);
    for (int channel = 0; channel < 3; channel++)
        EXPECT_NEAR(cube.data[12 + channel], 5.0f, 1e-5f);
    EXPECT_EQ(cube.data[0], 0.0f);
}

TEST(AmbientCubemapTest, SetClampColourAndText) {
    AmbientCubemap cube;
    std::string zeros;
    for (int face = 0; face < 6; face++)
        zeros += "0.0, 0.0, 0.0\n";
    EXPECT_EQ(cube.toString(), zeros);
    cube.set(2, 0.5f, -1);
    Color out;
    // The colour handed out is clamped, the stored data isn't.
    EXPECT_EQ(cube.getColor(out, 2), Color(1, 0.5f, 0, 1));
    EXPECT_EQ(cube.data[0], 2.0f);
    cube.clamp();
    for (int face = 0; face < 6; face++) {
        EXPECT_EQ(cube.data[face * 3], 1.0f);
        EXPECT_EQ(cube.data[face * 3 + 1], 0.5f);
        EXPECT_EQ(cube.data[face * 3 + 2], 0.0f);
    }
    std::vector<float> seventeen(17, 0.0f);
    EXPECT_EQ(errorMessageOf([&] { AmbientCubemap bad(seventeen); }), "Incorrect array size");
    EXPECT_NE(errorMessageOf([&] { cube.getColor(out, 6); }), "(nothing raised)");
}

} // namespace
} // namespace vuz
