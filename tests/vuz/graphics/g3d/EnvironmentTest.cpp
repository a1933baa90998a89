/*
 * Checks how lights are set and compared, and how an Environment files them. The environment is a
 * set of attributes with one list attribute for each kind of light. Adding a light creates the
 * list for its kind when needed, and removing the last light drops it again. Removal finds a light
 * by equality, so the comparison rules in the first tests also decide what can be removed.
 */
#include "vuz/graphics/g3d/Environment.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "vuz/graphics/g3d/attributes/DirectionalLightsAttribute.h"
#include "vuz/graphics/g3d/attributes/PointLightsAttribute.h"
#include "vuz/graphics/g3d/attributes/SpotLightsAttribute.h"

namespace vuz {
namespace {

using test::errorMessageOf;

// A kind of light the environment has no list for, used to reach its error paths.
class OtherLight : public BaseLight {};

TEST(LightTest, NewLightsAndTheSetForms) {
    DirectionalLight light;
    EXPECT_EQ(light.color, Color(0, 0, 0, 1));
    EXPECT_TRUE(light.direction.equals(Vector3(0, 0, 0)));
    // setDirection stores the vector as given, while the set forms with a colour scale it to
    // length 1, so 0, 0, 2 becomes 0, 0, 1.
    light.setDirection(0, 0, 2);
    EXPECT_TRUE(light.direction.equals(Vector3(0, 0, 2)));
    light.set(&Color::WHITE, 0, 0, 2);
    EXPECT_TRUE(light.direction.equals(Vector3(0, 0, 1)));
    // A null argument leaves that property as it was.
    light.set(nullptr, nullptr);
    EXPECT_EQ(light.color, Color::WHITE);
    EXPECT_TRUE(light.direction.equals(Vector3(0, 0, 1)));
    // A zero direction cannot be scaled to length 1 and stays zero.
    light.set(1, 0.5f, 0, 0, 0, 0);
    EXPECT_TRUE(light.direction.equals(Vector3(0, 0, 0)));

    PointLight point;
    point.set(&Color::WHITE, 1, 2, 3, 4);
    // Only the intensity changes, from 4 to 3.
    point.set(nullptr, nullptr, 3);
    EXPECT_EQ(point.color, Color::WHITE);
    EXPECT_TRUE(point.position.equals(Vector3(1, 2, 3)));
    EXPECT_EQ(point.intensity, 3.0f);
}

TEST(LightTest, SpotLightsCompareIntensitiesNearlyAndPointLightsExactly) {
    SpotLight spot1, spot2;
    spot1.setIntensity(1.0f);
    // This float lies a few steps above 1, so it is a different number, but within the tolerance
    // used for spot lights.
    spot2.setIntensity(1.0000005f);
    EXPECT_TRUE(spot1.equals(&spot2));
    PointLight point1, point2;
    point1.setIntensity(1.0f);
    point2.setIntensity(1.0000005f);
    EXPECT_FALSE(point1.equals(&point2));
    // The cast passes the spot light as a plain Object; equal intensities do not make it equal to
    // a point light.
    EXPECT_FALSE(point1.equals(static_cast<const Object *>(&spot1)));
    // Lights hash by identity, so equal lights in two attributes hash apart but order as equal.
    point2.setIntensity(1.0f);
    DirectionalLightsAttribute first, second;
    auto a = make<DirectionalLight>(), b = make<DirectionalLight>();
    first.lights.add(a);
    second.lights.add(b);
    EXPECT_TRUE(a->equals(b.get()));
    EXPECT_NE(first.hashCode(), second.hashCode());
    EXPECT_EQ(first.compareTo(second), 0);
    EXPECT_TRUE(PointLightsAttribute::is(0));
}

TEST(EnvironmentTest, LightsGoIntoOneListPerKind) {
    Environment environment;
    auto sun = make<DirectionalLight>();
    sun->set(1, 1, 1, 0, -1, 0);
    auto lamp = make<PointLight>();
    // The same light may be added twice and is then stored twice.
    environment.add(sun).add(sun).add(lamp);
    auto directional = environment.get<DirectionalLightsAttribute>(DirectionalLightsAttribute::Type);
    ASSERT_NE(directional, nullptr);
    EXPECT_EQ(directional->lights.size, 2);
    EXPECT_EQ(environment.get<PointLightsAttribute>(PointLightsAttribute::Type)->lights.size, 1);
    EXPECT_FALSE(environment.has(SpotLightsAttribute::Type));

    // Removal is by value: an equal light removes a stored one; the kind goes with its last light.
    auto equalSun = make<DirectionalLight>();
    equalSun->set(*sun);
    // One call removes one entry, so the second copy of sun remains.
    environment.remove(equalSun);
    EXPECT_EQ(directional->lights.size, 1);
    // Through the base type the light's kind has to be found at run time. This was the last
    // directional light, so the whole attribute goes.
    environment.remove(Ref<BaseLight>(sun));
    EXPECT_FALSE(environment.has(DirectionalLightsAttribute::Type));
    EXPECT_TRUE(environment.has(PointLightsAttribute::Type));

    EXPECT_EQ(errorMessageOf([&] { environment.add(Ref<BaseLight>(make<OtherLight>())); }), "Unknown light type");
    EXPECT_EQ(errorMessageOf([&] { environment.remove(Ref<BaseLight>(make<OtherLight>())); }), "Unknown light type");
    // The refused lights left nothing behind; only the point lights remain.
    EXPECT_EQ(environment.size(), 1);
}

} // namespace
} // namespace vuz
