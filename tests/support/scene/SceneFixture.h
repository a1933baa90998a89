#pragma once
// The GoogleTest fixture of the scene graph's tests over the framework-free set-up in SceneSetup.h (a stage
// over a headless application and a recording batch, touch helpers, a logging listener).

#include <gtest/gtest.h>

#include "support/scene/SceneSetup.h"

namespace vuz::test {

class SceneTest : public ::testing::Test, public SceneSetup {};

} // namespace vuz::test
