/*
 * Projects and unprojects points through an orthographic camera and compares the results exactly,
 * without a tolerance. The fixture's 800 by 480 graphics stand in for the screen whenever
 * unproject is called without a viewport. World y grows upward unless the camera is set to y down,
 * while the screen y given to unproject grows downward, so expected values often mirror the input
 * height.
 */
#include "vuz/graphics/OrthographicCamera.h"

#include <gtest/gtest.h>

#include "support/TestGraphics.h"

namespace vuz {
namespace {

std::vector<float> xyz(const Vector3 &v) {
    return {v.x, v.y, v.z};
}

class OrthographicCameraTest : public ::testing::Test {
protected:
    test::TestGraphics graphics{800, 480};
};

TEST_F(OrthographicCameraTest, CentredViewProjectsItsCorner) {
    OrthographicCamera camera(800, 480);
    EXPECT_EQ(camera.near, 0);
    EXPECT_EQ(camera.far, 100);
    // Half the viewport away from a camera centred on the origin: 0 + 400 + 400 = 800 across and 0
    // + 240 + 240 = 480 up.
    Vector3 corner(400, 240, 0);
    EXPECT_EQ(xyz(camera.project(corner, 0, 0, 800, 480)), (std::vector<float>{800, 480, 0}));
}

TEST_F(OrthographicCameraTest, OrthoWithYUpPutsTheOriginBottomLeft) {
    OrthographicCamera camera;
    camera.setToOrtho(false, 800, 480);
    EXPECT_EQ(xyz(camera.position), (std::vector<float>{400, 240, 0}));
    Vector3 topLeft(0, 0, 0), bottomLeft(0, 480, 0), origin(0, 0, 0);
    // Screen y 0 is the top row, which is world y 480 - 0 = 480.
    EXPECT_EQ(xyz(camera.unproject(topLeft)), (std::vector<float>{0, 480, 0}));
    EXPECT_EQ(xyz(camera.unproject(bottomLeft)), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(xyz(camera.project(origin, 0, 0, 800, 480)), (std::vector<float>{0, 0, 0}));
    Ray &ray = camera.getPickRay(400, 240);
    EXPECT_EQ(xyz(ray.origin), (std::vector<float>{400, 240, 0}));
    EXPECT_EQ(xyz(ray.direction), (std::vector<float>{0, 0, -1}));
    // Both calls return the same Ray object, so its values are checked before the second call can
    // change them.
    EXPECT_EQ(&camera.getPickRay(1, 1), &ray);
}

TEST_F(OrthographicCameraTest, OrthoWithYDownAndZoom) {
    OrthographicCamera camera;
    // Zoom has to be set before setToOrtho, which uses it for the position: 2 * 800 / 2 = 800 and
    // 2 * 480 / 2 = 480.
    camera.zoom = 2;
    camera.setToOrtho(true, 800, 480);
    EXPECT_EQ(xyz(camera.up), (std::vector<float>{0, -1, 0}));
    EXPECT_EQ(xyz(camera.direction), (std::vector<float>{0, 0, 1}));
    EXPECT_EQ(xyz(camera.position), (std::vector<float>{800, 480, 0}));
    Vector3 topLeft(0, 0, 0);
    EXPECT_EQ(xyz(camera.unproject(topLeft)), (std::vector<float>{0, 0, 0}));
}

TEST_F(OrthographicCameraTest, MatricesWaitForUpdate) {
    OrthographicCamera camera(800, 480);
    camera.translate(100, 0);
    Vector3 point(0, 0, 0);
    // The move is not visible yet: the world origin still lands in the middle of the screen.
    EXPECT_EQ(xyz(camera.project(point, 0, 0, 800, 480)), (std::vector<float>{400, 240, 0}));
    Matrix4 oldInverse = camera.invProjectionView;
    // With false the combined matrix is refreshed but the inverse keeps its old 16 values. The
    // origin then lands at 400 - 100 = 300.
    camera.update(false);
    EXPECT_TRUE(std::equal(oldInverse.val, oldInverse.val + 16, camera.invProjectionView.val));
    point.set(0, 0, 0);
    EXPECT_EQ(xyz(camera.project(point, 0, 0, 800, 480)), (std::vector<float>{300, 240, 0}));
}

TEST_F(OrthographicCameraTest, UnprojectSubtractsTheViewportAndFlipsWithTheScreen) {
    OrthographicCamera camera;
    camera.setToOrtho(false, 400, 300);
    // Screen y 430 from the top is 50 from the bottom, the lower edge of the viewport. Subtracting
    // the viewport's corner leaves (0, 0).
    Vector3 screen(100, 480 - 50, 0);
    EXPECT_EQ(xyz(camera.unproject(screen, 100, 50, 400, 300)), (std::vector<float>{0, 0, 0}));
}

TEST_F(OrthographicCameraTest, LookAt) {
    OrthographicCamera camera;
    // The target equals the camera's own position, which gives no direction, so the old one stays.
    camera.lookAt(0, 0, 0);
    EXPECT_EQ(xyz(camera.direction), (std::vector<float>{0, 0, -1}));
    EXPECT_EQ(xyz(camera.up), (std::vector<float>{0, 1, 0}));
    // This target lies along the old up vector. Up must turn as well, or it would be parallel to
    // the direction; it becomes the reverse of the old direction.
    camera.lookAt(0, 5, 0);
    EXPECT_EQ(xyz(camera.direction), (std::vector<float>{0, 1, 0}));
    EXPECT_EQ(xyz(camera.up), (std::vector<float>{0, 0, 1}));
}

} // namespace
} // namespace vuz
