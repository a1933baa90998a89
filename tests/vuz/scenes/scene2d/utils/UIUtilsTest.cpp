#include "vuz/scenes/scene2d/utils/UIUtils.h"

#include <gtest/gtest.h>

namespace vuz {
namespace {

TEST(UIUtilsTest, KeysByCode) {
    EXPECT_TRUE(UIUtils::ctrl(129));
    EXPECT_TRUE(UIUtils::ctrl(130));
    EXPECT_FALSE(UIUtils::ctrl(63)); // the command key counts on the Mac only
    EXPECT_TRUE(UIUtils::shift(59) && UIUtils::shift(60) && !UIUtils::shift(61));
    EXPECT_TRUE(UIUtils::alt(57) && UIUtils::alt(58));
    EXPECT_TRUE(UIUtils::left(0) && UIUtils::right(1) && UIUtils::middle(2));
    EXPECT_FALSE(UIUtils::isAndroid() || UIUtils::isMac() || UIUtils::isWindows());
}

} // namespace
} // namespace vuz
