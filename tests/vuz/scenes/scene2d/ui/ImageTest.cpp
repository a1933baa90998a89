/*
 * Checks how an image places, sizes and draws its drawable. The recording drawable stands in for
 * real graphics: layout tests read the image's computed offsets and size after validate(), while
 * the drawing test reads the rectangle that reached the drawable. Validation has to come after the
 * size is set, since the offsets depend on it.
 */
#include "vuz/scenes/scene2d/ui/Image.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/scene/SceneFixture.h"
#include "vuz/scenes/scene2d/ui/Table.h"
#include "vuz/scenes/scene2d/utils/BaseDrawable.h"
#include "vuz/scenes/viewport/Scaling.h"

namespace vuz {
namespace {

using test::errorMessageOf;

// A drawable that records where it was drawn; it cannot transform.
class Box : public BaseDrawable {
public:
    std::vector<std::vector<float>> draws;
    void draw(Batch &, float x, float y, float width, float height) override { draws.push_back({x, y, width, height}); }
};

Ref<Box> box(float width, float height) {
    auto drawable = make<Box>();
    drawable->setMinSize(width, height);
    return drawable;
}

using ImageTest = test::SceneTest;

// With no scaling the drawable stays 10 x 10 and the offset is half the leftover, cut toward zero:
// (15 - 10) / 2 = 2.5 gives 2, and (5 - 10) / 2 = -2.5 gives -2, where rounding down would give
// -3.
TEST_F(ImageTest, OffsetsAreTruncatedTowardZero) {
    struct Case {
        const char *name;
        int32_t align;
        float width, height;
        float imageX, imageY;
    } cases[] = {
        {"centre, odd leftover 5", 1, 15, 15, 2, 2},
        {"centre, leftover -5", 1, 5, 5, -2, -2},
        {"top right", 2 | 16, 15, 16, 5, 6},
        {"bottom left", 4 | 8, 15, 16, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto image = make<Image>(box(10, 10), Scaling::none, c.align);
        image->setSize(c.width, c.height);
        image->validate();
        EXPECT_EQ(image->getImageX(), c.imageX);
        EXPECT_EQ(image->getImageY(), c.imageY);
        EXPECT_EQ(image->getImageWidth(), 10);
    }
}

TEST_F(ImageTest, ScalingFitsTheDrawableAndTheConstructorTakesItsSize) {
    auto image = make<Image>(box(10, 20));
    EXPECT_EQ(image->getWidth(), 10);
    EXPECT_EQ(image->getHeight(), 20);
    EXPECT_EQ(image->getMinWidth(), 0);
    // Fit takes the smaller ratio: min(40 / 10, 20 / 20) = 1 keeps 10 x 20, centred at (40 - 10) /
    // 2 = 15.
    image->setScaling(&Scaling::fit);
    image->setSize(40, 20);
    image->validate();
    EXPECT_EQ(image->getImageWidth(), 10);
    EXPECT_EQ(image->getImageHeight(), 20);
    EXPECT_EQ(image->getImageX(), 15);
    EXPECT_EQ(errorMessageOf([&] { image->setScaling(nullptr); }), "scaling cannot be null.");
}

TEST_F(ImageTest, ANewDrawableInvalidatesTheParentsOnlyWhenThePreferredSizeChanges) {
    auto table = make<Table>();
    auto image = make<Image>(box(10, 10));
    table->add(image);
    table->validate();
    image->setDrawable(box(10, 10));
    EXPECT_FALSE(table->needsLayout());
    image->setDrawable(box(12, 10));
    EXPECT_TRUE(table->needsLayout());
    // Validating clears the flag, so the next check sees just the effect of the null drawable,
    // which drops the preferred width from 12 to 0.
    table->validate();
    image->setDrawable(nullptr);
    EXPECT_TRUE(table->needsLayout());
    EXPECT_EQ(image->getPrefWidth(), 0);
}

TEST_F(ImageTest, DrawsScaledButUnturnedWhenTheDrawableCannotTransform) {
    auto drawable = box(10, 10);
    auto image = make<Image>(drawable);
    image->setPosition(5, 6);
    image->setScale(2, 3);
    image->setRotation(45);
    image->draw(*batch, 1);
    ASSERT_EQ(drawable->draws.size(), 1u);
    // The scale multiplies the size, 10 * 2 by 10 * 3, and the rotation of 45 is dropped.
    EXPECT_EQ(drawable->draws[0], (std::vector<float>{5, 6, 20, 30}));

    auto empty = make<Image>();
    EXPECT_EQ(empty->getPrefWidth(), 0);
    empty->draw(*batch, 1);
    EXPECT_EQ(empty->toString(), "Image: null");
}

} // namespace
} // namespace vuz
