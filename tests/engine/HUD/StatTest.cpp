#include "engine/HUD/Stat.h"

#include <gtest/gtest.h>

#include "engine/HUD/ImageStat.h"
#include "engine/HUD/NumeralStat.h"
#include "support/game/HudFixture.h"
#include "vuz/scenes/scene2d/ui/Image.h"
#include "vuz/scenes/scene2d/ui/Label.h"

namespace zerel {
namespace {

// "F" for a full pip, "e" for an empty one, "*" after a pip that pulses; left to right as drawn.
std::string pips(ImageStat &stat) {
    stat.validate();
    std::vector<vuz::Image *> drawn;
    for (auto &image : stat.images)
        drawn.push_back(image.get());
    std::sort(drawn.begin(), drawn.end(), [](auto *a, auto *b) { return a->getX() < b->getX(); });
    std::string text;
    for (auto *image : drawn) {
        text += image->getDrawable() == stat.fullDrawable ? "F" : "e";
        if (image->hasActions()) text += "*";
    }
    return text;
}

TEST(StatTest, PipsFillAndPulse) {
    for (bool saTiles : {true, false}) {
        SCOPED_TRACE(saTiles);
        test::HudFixture fixture(saTiles);
        fixture.build();
        struct Step {
            int value, max;
            const char *shown;
        } steps[] = {
            {2, 3, "FFe"},                 // a first showing pulses nothing new beyond the values
            {3, 3, "FFF*"},                // the third pip fills, large
            {1, 3, "Fe*e*"},               // two pips empty, small
            {3, 3, "FF*F*"}, {2, 2, "FF"}, // a lowered maximum rebuilds without pulses
            {2, 4, "FFee"},                // a raised one with the value unchanged pulses nothing
            {5, 4, "FFFF"},                // beyond the pips: all full, no pulse
        };
        auto stat = vuz::make<ImageStat>("health", vuz::Color::RED, false);
        bool first = true;
        for (auto &step : steps) {
            SCOPED_TRACE(step.shown);
            stat->setValue(step.value, step.max);
            if (first) {
                for (auto &image : stat->images)
                    image->clearActions();
                first = false;
            }
            EXPECT_EQ(pips(*stat), step.shown);
            for (auto &image : stat->images)
                image->clearActions();
        }
    }
}

TEST(StatTest, FlippedPipsFillFromTheRight) {
    test::HudFixture fixture;
    fixture.build();
    auto stat = vuz::make<ImageStat>("health", vuz::Color::RED, false);
    stat->setValue(1, 3);
    stat->setFlipY(true);
    for (auto &image : stat->images)
        image->clearActions();
    EXPECT_EQ(pips(*stat), "eeF");
}

TEST(StatTest, PulseRisesAndReturns) {
    test::HudFixture fixture;
    fixture.build();
    auto stat = vuz::make<ImageStat>("health", vuz::Color::RED, false);
    stat->setValue(1, 2);
    stat->validate();
    auto &pip = stat->images[1];
    float x = pip->getX(), y = pip->getY();
    stat->setValue(2, 2);
    stat->act(0); // layout off
    stat->act(0.1f);
    EXPECT_FLOAT_EQ(pip->getScaleX(), 2);
    EXPECT_NEAR(pip->getY(), y - HUD::statHeight, 1e-3);
    stat->act(0.1f);
    stat->act(0); // layout on
    EXPECT_FLOAT_EQ(pip->getScaleX(), 1);
    EXPECT_NEAR(pip->getX(), x, 1e-3);
    EXPECT_NEAR(pip->getY(), y, 1e-3);
    EXPECT_FALSE(pip->hasActions());
}

TEST(StatTest, NumbersShowTheValueOnly) {
    test::HudFixture fixture;
    fixture.build();
    auto stat = vuz::make<NumeralStat>("skull", vuz::Color::WHITE);
    stat->setValue(12, 20);
    EXPECT_EQ(stat->label->getText().toString(), "12");
    // Equal numbers change nothing.
    stat->label->setText("x");
    stat->setValue(12, 20);
    EXPECT_EQ(stat->label->getText().toString(), "x");
}

} // namespace
} // namespace zerel
