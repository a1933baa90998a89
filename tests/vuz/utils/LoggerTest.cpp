/*
 * Checks which log lines get from a Logger to the application and what they carry. A line has to
 * pass two thresholds, the logger's own and then the application's. The logger is not handed an
 * application, so a RecordingApplication must exist before anything is logged.
 */
#include "vuz/utils/Logger.h"

#include <gtest/gtest.h>

#include "support/RecordingApplication.h"
#include "vuz/utils/VuzRuntimeException.h"

using namespace vuz;
using vuz::test::RecordingApplication;

namespace {
// Calls every operation once and returns the kinds of the lines that reached the application.
std::string logAll(Logger &logger, RecordingApplication &app) {
    auto error = std::make_exception_ptr(VuzRuntimeException("boom"));
    logger.debug("d");
    logger.debug("d2", error);
    logger.info("i");
    logger.info("i2", error);
    logger.error("e");
    logger.error("e2", error);
    std::string kinds;
    for (auto &line : app.lines())
        kinds += line.message + " ";
    return kinds;
}
} // namespace

TEST(LoggerTest, LevelFiltering) {
    struct Case {
        int level;
        const char *passed;
    } cases[] = {
        {Logger::NONE, ""}, {Logger::ERROR, "e e2 "}, {Logger::INFO, "i i2 e e2 "}, {Logger::DEBUG, "d d2 i i2 e e2 "},
        {-5, ""},           {99, "d d2 i i2 e e2 "},
    };
    // Levels act as thresholds, not exact matches: -5 behaves like NONE and 99 like DEBUG.
    for (auto &c : cases) {
        SCOPED_TRACE(c.level);
        // The application lets everything through, so only the logger's level decides; a new one
        // per row starts with no lines.
        RecordingApplication app(Application::LOG_DEBUG);
        Logger logger("tag", c.level);
        EXPECT_EQ(logAll(logger, app), c.passed);
    }
}

TEST(LoggerTest, DefaultsToErrorsAndKeepsTagAndException) {
    RecordingApplication app(Application::LOG_DEBUG);
    Logger logger("Net");
    EXPECT_EQ(logger.getLevel(), Logger::ERROR);
    logger.info("dropped");
    logger.error("failed", std::make_exception_ptr(VuzRuntimeException("cause text")));
    auto lines = app.lines();
    // Stops the test here if the count is wrong, since lines[0] needs an entry.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].kind, "error");
    EXPECT_EQ(lines[0].tag, "Net");
    EXPECT_NE(lines[0].exception.find("cause text"), std::string::npos);

    logger.setLevel(Logger::DEBUG);
    logger.debug("now");
    EXPECT_EQ(app.lines().back().kind, "debug");
}

TEST(LoggerTest, ApplicationLevelFiltersAgain) {
    RecordingApplication app(Application::LOG_ERROR);
    // The logger passes all six lines, so the four missing ones were dropped by the application.
    Logger logger("tag", Logger::DEBUG);
    EXPECT_EQ(logAll(logger, app), "e e2 ");
}

TEST(LoggerTest, NoApplicationDropsLines) {
    Logger logger("tag", Logger::DEBUG);
    EXPECT_NO_THROW(logger.error("nowhere to go"));
}
