// Tables drawn for real: a headless GLES context behind a stage with its own sprite batch. Each test also
// writes what it drew as a PNG into the working folder, to be looked at.

#include <gtest/gtest.h>

#include "support/scene/DrawnScene.h"
#include "support/scene/LayoutStubs.h"
#include "vuz/graphics/GL20.h"
#include "vuz/scenes/scene2d/Stage.h"
#include "vuz/scenes/scene2d/ui/Table.h"

namespace vuz {
namespace {

// Cleared once up front: some tests draw the stage without clearing.
class TableDrawTest : public ::testing::Test, public test::DrawnScene {
protected:
    TableDrawTest() {
        gl.gl().glClearColor(0.25f, 0.25f, 0.25f, 1);
        gl.gl().glClear(GL20::GL_COLOR_BUFFER_BIT);
    }
};

TEST_F(TableDrawTest, AClippedTableLeavesEveryPixelOutsideItsClipUntouched) {
    Ref<Table> table = make<Table>();
    table->setBounds(8, 8, 32, 32);
    table->pad(4).clip();
    // A child reaching far past the table on every side, and one in a cell.
    Ref<test::QuadActor> big = quad(1, 0, 0);
    table->addActor(big);
    table->add(quad(0, 1, 0)).size(8);
    stage->addActor(table);
    stage->draw();
    big->setBounds(-8, -8, 64, 64);
    stage->draw();
    screenshot("widgets-table-clip");

    // The padded area is (12, 12) to (36, 36) on the screen.
    int inside = 0;
    for (int y = 0; y < SIZE; y++)
        for (int x = 0; x < SIZE; x++) {
            bool clipped = x >= 12 && x < 36 && y >= 12 && y < 36;
            uint32_t pixel = gl.pixel(x, y);
            if (!clipped) {
                ASSERT_EQ(pixel, GREY) << x << "," << y;
            } else if (pixel != GREY)
                inside++;
        }
    EXPECT_EQ(inside, 24 * 24);
    EXPECT_EQ(gl.count(GREEN), 8 * 8);
    EXPECT_EQ(gl.pixel(20, 20), GREEN); // the cell's actor, centred in the padded area
    EXPECT_EQ(gl.pixel(12, 12), RED);
}

TEST_F(TableDrawTest, DebugLinesShowTheTableTheCellsAndTheActorsInTheirColours) {
    Ref<Table> table = make<Table>();
    table->setBounds(4, 4, 56, 56);
    table->pad(6);
    table->defaults().pad(4);
    table->add(test::stub(10, 10));
    table->add(test::stub(10, 10)).row();
    table->add(test::stub(20, 8)).colspan(2);
    stage->addActor(table);
    table->debug();
    stage->draw();
    screenshot("widgets-table-debug");
    EXPECT_GT(gl.count(BLUE), 0);
    EXPECT_GT(gl.count(RED), 0);
    EXPECT_GT(gl.count(GREEN), 0);
    // The table's own outline runs along its bottom edge, on one side of the line or the other.
    EXPECT_TRUE(gl.pixel(30, 4) == BLUE || gl.pixel(30, 3) == BLUE);

    gl.gl().glClear(GL20::GL_COLOR_BUFFER_BIT);
    table->debug(Table::Debug::none);
    stage->draw();
    EXPECT_EQ(gl.count(GREY), SIZE * SIZE);
}

} // namespace
} // namespace vuz
