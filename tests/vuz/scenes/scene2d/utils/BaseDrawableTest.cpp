/*
 * Checks how a drawable stores its padding, minimum sizes and name, using plain objects without a
 * stage or graphics. The points covered are the order of the setter calls, construction from
 * another Drawable and the text form.
 */
#include "vuz/scenes/scene2d/utils/BaseDrawable.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vuz/scenes/scene2d/utils/NinePatchDrawable.h"

namespace vuz {
namespace {

// Records the order in which the padding reaches the virtual setters.
class PaddingLog : public BaseDrawable {
public:
    std::vector<std::string> log;
    // The comma logs the call first and then passes the value to the base setter, so the getters
    // still return real values after the order has been recorded.
    void setTopHeight(float v) override { log.push_back("top"), BaseDrawable::setTopHeight(v); }
    void setLeftWidth(float v) override { log.push_back("left"), BaseDrawable::setLeftWidth(v); }
    void setBottomHeight(float v) override { log.push_back("bottom"), BaseDrawable::setBottomHeight(v); }
    void setRightWidth(float v) override { log.push_back("right"), BaseDrawable::setRightWidth(v); }
};

TEST(BaseDrawableTest, PaddingGoesTopLeftBottomRightThroughTheSetters) {
    PaddingLog drawable;
    // The arguments are top, left, bottom, right, so 2 is the left width and 4 the right. Four
    // different values expose any swap.
    drawable.setPadding(1, 2, 3, 4);
    EXPECT_EQ(drawable.log, (std::vector<std::string>{"top", "left", "bottom", "right"}));
    EXPECT_EQ(drawable.getTopHeight(), 1);
    EXPECT_EQ(drawable.getLeftWidth(), 2);
    EXPECT_EQ(drawable.getBottomHeight(), 3);
    EXPECT_EQ(drawable.getRightWidth(), 4);
}

TEST(BaseDrawableTest, CopyTakesTheSixSizesAndTheName) {
    BaseDrawable source;
    source.setName("frame");
    source.setPadding(1, 2, 3, 4);
    source.setMinSize(5, 6);
    // The cast selects the constructor that takes any Drawable; without it the class's own copy
    // constructor would be called.
    BaseDrawable copy(static_cast<const Drawable &>(source));
    EXPECT_EQ(copy.getName(), "frame");
    EXPECT_EQ(copy.getTopHeight(), 1);
    EXPECT_EQ(copy.getLeftWidth(), 2);
    EXPECT_EQ(copy.getBottomHeight(), 3);
    EXPECT_EQ(copy.getRightWidth(), 4);
    EXPECT_EQ(copy.getMinWidth(), 5);
    EXPECT_EQ(copy.getMinHeight(), 6);
}

TEST(BaseDrawableTest, TextIsTheNameOrTheSimpleTypeName) {
    auto patch = make<NinePatchDrawable>();
    // The fallback is the runtime type without its namespace, so a subclass shows its own name.
    EXPECT_EQ(patch->toString(), "NinePatchDrawable");
    patch->setName("button-up");
    EXPECT_EQ(patch->toString(), "button-up");
    EXPECT_EQ(BaseDrawable().toString(), "BaseDrawable");
}

} // namespace
} // namespace vuz
