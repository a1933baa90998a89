// Resets the process-wide state that tests share (the seeded generator, the pool registry, the default locale,
// the bundle switches and the clock) before every test, so no test depends on which tests ran before it in the
// same process.

#include <gtest/gtest.h>

#include "vuz/math/MathUtils.h"
#include "vuz/utils/I18NBundle.h"
#include "vuz/utils/Locale.h"
#include "vuz/utils/Pools.h"
#include "vuz/utils/TimeUtils.h"

namespace {

class ResetProcessState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override {
        vuz::MathUtils::resetRandom();
        vuz::Pools::reset();
        vuz::Locale::resetDefault();
        vuz::I18NBundle::setSimpleFormatter(false);
        vuz::I18NBundle::setExceptionOnMissingKey(true);
        vuz::TimeUtils::setClock(nullptr);
    }
};

const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetProcessState);
    return true;
}();

} // namespace
