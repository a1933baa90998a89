// The running test's name for the fixtures without a test framework (they name it, where they can, when the
// program ends in a library that gives no test a verdict, such as Xlib's end of a lost display connection).

#include <gtest/gtest.h>

#include <string>

extern "C" const char *vuz_test_running_test() {
    static std::string name;
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    name = test != nullptr ? std::string(test->test_suite_name()) + "." + test->name() : "none";
    return name.c_str();
}
