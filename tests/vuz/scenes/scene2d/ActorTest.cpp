#include "vuz/scenes/scene2d/Actor.h"

#include <gtest/gtest.h>

namespace vuz {
namespace {

TEST(ActorTest, Placeholder) {
    EXPECT_TRUE(make<Actor>()->isVisible());
}

} // namespace
} // namespace vuz
