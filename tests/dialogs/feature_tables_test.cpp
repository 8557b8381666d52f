// Edit > Obstacles... and Edit > Doorways & Pipes...: rows added, edited and
// deleted in the design's units, refusals named by item, OK and Cancel.
#include <QLabel>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "design/templates.h"
#include "design/wall_edit.h"
#include "dialogs/feature_tables.h"
#include "tests/dialogs/test_app.h"

namespace {

// A 4000 x 3000 mm metric room.
plk::DesignState metric_room() {
    plk::DesignState d;
    d.unit_system = plk::kMetric;
    plk::apply_template(d, plk::RoomShape::Rectangle, {4000, 3000});
    return d;
}

// Reads the shown text of a cell; the cell must already hold an item, because QTableWidget::item()
// returns null for a cell that has none.
std::string cell(QTableWidget* t, int row, int column) { return t->item(row, column)->text().toStdString(); }

// Types into a cell as the user would, then lets the table refill.
void type(QTableWidget* t, int row, int column, const char* text) {
    // Making the cell current first matches what a click does before typing; setText then raises
    // the table's itemChanged signal, as a user's edit would.
    t->setCurrentCell(row, column);
    t->item(row, column)->setText(QString::fromUtf8(text));
    settle();
}

// The corners of obstacle `i` in mm from the room's top-left.
std::vector<plk::RoomPoint> corners_mm(const plk::DesignState& d, const plk::RoomFeatures& f, std::size_t i) {
    // Corners are stored in pixels from the template's top-left. Each one is turned back into mm
    // and rounded to a thousandth, so conversion noise such as 300.0000001 compares equal to 300
    // in the exact vector checks below.
    std::vector<plk::RoomPoint> out;
    for (const plk::RoomPoint& p : f.obstacles[i].corners)
        out.push_back({std::round(plk::pixels_to_mm(d, p.x - plk::kTemplateLeft) * 1000) / 1000,
                       std::round(plk::pixels_to_mm(d, p.y - plk::kTemplateTop) * 1000) / 1000});
    return out;
}

TEST(ObstaclesForm, ARectangleSizedAndPlaced) {
    plk::DesignState d = metric_room();
    Tobstaclesform f(d, nullptr);
    EXPECT_EQ(f.table->rowCount(), 0);
    f.AddClick();
    // Columns 0 and 1 hold the offset of the obstacle's top-left from the room's top-left, 2 and 3
    // its size, and 4 its corner count. A new 600 mm square is centred: (4000 − 600) / 2 = 1700
    // across and (3000 − 600) / 2 = 1200 down.
    ASSERT_EQ(f.table->rowCount(), 1);
    // 600 x 600 mm in the middle of the room.
    EXPECT_EQ(cell(f.table, 0, 0), "1700mm");
    EXPECT_EQ(cell(f.table, 0, 1), "1200mm");
    EXPECT_EQ(cell(f.table, 0, 2), "600mm");
    EXPECT_EQ(cell(f.table, 0, 4), "4");
    EXPECT_EQ(f.corners->rowCount(), 4);
    // A kitchen unit of 2.4 m x 600 mm against the top wall, 300 mm from the left.
    type(f.table, 0, 2, "2.4m");
    type(f.table, 0, 3, "600");
    type(f.table, 0, 0, "300mm");
    type(f.table, 0, 1, "0");
    EXPECT_TRUE(f.message->text().isEmpty()) << f.message->text().toStdString();
    // A length typed in metres is shown back in metres to three decimals. Corner 3 (row 2) lies at
    // 300 + 2400 = 2700 mm across, so it also shows in metres.
    EXPECT_EQ(cell(f.table, 0, 2), "2.400m");
    EXPECT_EQ(cell(f.corners, 2, 0), "2.700m");
    EXPECT_TRUE(d.room.empty());  // nothing changes before OK
    // OK is what copies the edited rows into the design, so the obstacle only appears in d.room
    // after this call.
    f.accept();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    ASSERT_EQ(d.room.obstacles.size(), 1u);
    // Corners run top-left, top-right, bottom-right, bottom-left, with y growing downwards from
    // the top wall.
    EXPECT_EQ(corners_mm(d, d.room, 0),
              (std::vector<plk::RoomPoint>{{300, 0}, {2700, 0}, {2700, 600}, {300, 600}}));
}

TEST(ObstaclesForm, CornersOfAnLShape) {
    plk::DesignState d = metric_room();
    Tobstaclesform f(d, nullptr);
    f.AddClick();
    type(f.table, 0, 0, "1000");
    type(f.table, 0, 1, "1000");
    // A corner after corner 2 halves the right side; moved in, it makes an L.
    f.corners->setCurrentCell(1, 0);
    // The square now has corners (1000,1000), (1600,1000), (1600,1600) and (1000,1600). With row 1
    // current, the new corner goes in after it, halfway to the next corner: (1600, (1000 + 1600) /
    // 2) = (1600, 1300).
    f.AddCornerClick();
    ASSERT_EQ(f.corners->rowCount(), 5);
    EXPECT_EQ(cell(f.corners, 2, 1), "1300mm");
    f.corners->setCurrentCell(2, 0);
    f.AddCornerClick();  // (1600, 1450)
    // Row 3 is the corner added at (1600,1450), moved in to (1300,1300). Row 4, formerly
    // (1600,1600), then gets x = 1300, which gives the inner corner of the L and six corners in
    // all.
    type(f.corners, 3, 0, "1300");
    type(f.corners, 3, 1, "1300");
    type(f.corners, 4, 0, "1300");
    EXPECT_TRUE(f.message->text().isEmpty()) << f.message->text().toStdString();
    EXPECT_EQ(cell(f.table, 0, 4), "6");
    f.accept();
    ASSERT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(corners_mm(d, d.room, 0), (std::vector<plk::RoomPoint>{{1000, 1000},
                                                                      {1600, 1000},
                                                                      {1600, 1300},
                                                                      {1300, 1300},
                                                                      {1300, 1600},
                                                                      {1000, 1600}}));

    // Down to three corners and no further.
    Tobstaclesform g(d, nullptr);
    // A second form opens on the saved six-corner L. Three deletions of row 0 leave three corners;
    // the fourth deletion is refused and the refusal names the obstacle.
    for (int i = 0; i < 3; ++i) {
        g.corners->setCurrentCell(0, 0);
        g.DeleteCornerClick();
    }
    EXPECT_EQ(g.corners->rowCount(), 3);
    g.corners->setCurrentCell(0, 0);
    g.DeleteCornerClick();
    EXPECT_EQ(g.corners->rowCount(), 3);
    EXPECT_EQ(g.message->text().toStdString(), "Obstacle 1 needs at least 3 corners.");
}

// Obstacle 1 is the 300 mm square at x 0–300 and y 1300–1600. Add puts obstacle 2 as a 600 mm
// square centred at x 1700–2300 and y 1200–1800. The cases then edit one of the two rows.
TEST(ObstaclesForm, RefusedByName) {
    struct Case {
        const char* name;
        int row, column;
        const char* typed;
        const char* message;
        // A refused entry leaves its cell as it was: OK then applies the rest.
        bool entry_refused;
    };
    const Case cases[] = {
        {"across the right wall", 1, 0, "3.8m", "Obstacle 2 crosses a wall: it must lie inside the floor", false},
        {"outside the room", 1, 0, "5m", "Obstacle 2 lies outside the floor", false},
        {"over the other", 1, 0, "200", "Obstacle 2 overlaps obstacle 1", false},
        {"not a length", 0, 2, "wide", "Obstacle 1: ", true},
        {"no width", 0, 2, "0", "Obstacle 1: needs a size greater than 0.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plk::DesignState d = metric_room();
        // 300 mm square against the left wall, 1300 mm from the top.
        const double x0 = plk::kTemplateLeft, y0 = plk::kTemplateTop + plk::mm_to_pixels(d, 1300);
        const double side = plk::mm_to_pixels(d, 300);
        d.room.obstacles = {{{{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}}}};
        const plk::RoomFeatures before = d.room;
        Tobstaclesform f(d, nullptr);
        f.AddClick();
        type(f.table, c.row, c.column, c.typed);
        // rfind(prefix, 0) == 0 is a starts-with test. It lets the parse-error case match only the
        // "Obstacle 1: " part of its message.
        EXPECT_EQ(f.message->text().toStdString().rfind(c.message, 0), 0u) << f.message->text().toStdString();
        f.accept();
        // OK goes through only when the bad text was refused at the cell. An accepted but invalid
        // value leaves a message that blocks OK, so the design keeps just obstacle 1.
        EXPECT_EQ(f.result() == QDialog::Accepted, c.entry_refused);
        EXPECT_EQ(d.room.obstacles.size(), c.entry_refused ? 2u : 1u);
        EXPECT_EQ(d.room.obstacles[0], before.obstacles[0]);
    }

    // Deleting the wrong one clears the reason; Cancel keeps the design.
    plk::DesignState d = metric_room();
    // Both added obstacles land on the same centred spot, so the second overlaps the first until
    // one of them is deleted.
    Tobstaclesform f(d, nullptr);
    f.AddClick();
    f.AddClick();
    EXPECT_EQ(f.message->text().toStdString(), "Obstacle 2 overlaps obstacle 1");
    f.table->setCurrentCell(1, 0);
    f.DeleteClick();
    EXPECT_TRUE(f.message->text().isEmpty());
    // Cancel leaves the design with no features at all, even though two rows were added.
    f.reject();
    EXPECT_TRUE(d.room.empty());
}

TEST(DoorwaysForm, DoorwaysAndPipes) {
    plk::DesignState d = metric_room();
    plk::FeatureDefaults defaults;
    Tdoorwaysform f(d, defaults, nullptr);
    // Doorway columns are wall, offset along the wall, width, depth and undercut. The default sits
    // in the middle of 4 m wall 1: (4000 − 800) / 2 = 1600.
    f.AddDoorwayClick();
    ASSERT_EQ(f.doorways->rowCount(), 1);
    // On wall 1 (4 m), 800 mm wide in its middle, 100 mm deep, 20 mm undercut.
    EXPECT_EQ(cell(f.doorways, 0, 0), "1");
    EXPECT_EQ(cell(f.doorways, 0, 1), "1600mm");
    EXPECT_EQ(cell(f.doorways, 0, 2), "800mm");
    EXPECT_EQ(cell(f.doorways, 0, 3), "100mm");
    EXPECT_EQ(cell(f.doorways, 0, 4), "20mm");
    type(f.doorways, 0, 0, "2");
    type(f.doorways, 0, 2, "900mm");
    // Pipe columns are x, y and diameter. A new pipe starts 2000 mm across and at the default
    // diameter of 22 mm.
    f.AddPipeClick();
    ASSERT_EQ(f.pipes->rowCount(), 1);
    EXPECT_EQ(cell(f.pipes, 0, 0), "2.000m");
    EXPECT_EQ(cell(f.pipes, 0, 2), "22mm");
    type(f.pipes, 0, 0, "3.9m");
    type(f.pipes, 0, 1, "250");
    type(f.pipes, 0, 2, "15");
    EXPECT_TRUE(f.message->text().isEmpty()) << f.message->text().toStdString();
    f.accept();
    ASSERT_EQ(f.result(), QDialog::Accepted);
    ASSERT_EQ(d.room.doorways.size(), 1u);
    EXPECT_EQ(d.room.doorways[0].wall, 2);
    // Stored widths and positions are in pixels, so they are converted back to mm and compared
    // within a tolerance.
    EXPECT_NEAR(plk::pixels_to_mm(d, d.room.doorways[0].width), 900, 1e-9);
    ASSERT_EQ(d.room.pipes.size(), 1u);
    EXPECT_NEAR(plk::pixels_to_mm(d, d.room.pipes[0].x - plk::kTemplateLeft), 3900, 1e-9);
    EXPECT_NEAR(plk::pixels_to_mm(d, d.room.pipes[0].y - plk::kTemplateTop), 250, 1e-9);
    // The sizes typed last are the next ones'.
    EXPECT_NEAR(defaults.door_width, 900, 1e-9);
    EXPECT_NEAR(defaults.pipe_diameter, 15, 1e-9);

    // Deleted again.
    Tdoorwaysform g(d, defaults, nullptr);
    // Each form holds one doorway and one pipe, so these two deletions empty both tables before
    // OK.
    g.DeleteDoorwayClick();
    g.DeletePipeClick();
    g.accept();
    EXPECT_TRUE(d.room.empty());
}

TEST(DoorwaysForm, RefusedByName) {
    struct Case {
        const char* name;
        bool pipe;
        int column;
        const char* typed;
        const char* message;
        bool entry_refused;  // the cell stays as it was: OK applies the rest
    };
    // The offset case fails the same width check: 3500 + 800 = 4300 mm runs past the 4000 mm wall.
    // The 5 mm pipe is closer to the top wall than its 11 mm radius.
    const Case cases[] = {
        {"a wall the room lacks", false, 0, "7", "Doorway 1 is on wall 7, but the outline has 4 walls", false},
        {"not a wall number", false, 0, "two", "Doorway 1: the wall is a whole number", true},
        {"wider than its wall", false, 2, "4.5m", "Doorway 1 is wider than wall 1", false},
        {"past the wall's end", false, 1, "3.5m", "Doorway 1 is wider than wall 1", false},
        {"no depth", false, 3, "0", "Doorway 1 needs a depth of more than 0", false},
        {"a negative undercut", false, 4, "-20", "Doorway 1: ", true},
        {"a pipe outside", true, 0, "4.5m", "Pipe 1 lies outside the floor", false},
        {"a pipe through a wall", true, 1, "5mm", "Pipe 1 crosses a wall", false},
        {"no diameter", true, 2, "0", "Pipe 1 needs a diameter of more than 0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plk::DesignState d = metric_room();
        plk::FeatureDefaults defaults;
        Tdoorwaysform f(d, defaults, nullptr);
        // Both tables get a row so that every case can edit row 0 of the table it names.
        f.AddDoorwayClick();
        f.AddPipeClick();
        type(c.pipe ? f.pipes : f.doorways, 0, c.column, c.typed);
        EXPECT_EQ(f.message->text().toStdString().rfind(c.message, 0), 0u) << f.message->text().toStdString();
        f.accept();
        EXPECT_EQ(f.result() == QDialog::Accepted, c.entry_refused);
        // A refused cell leaves valid defaults, so OK succeeds and there is nothing more to check.
        if (c.entry_refused) continue;
        // A blocked OK applies nothing: the room stays empty and the defaults are not updated from
        // the rejected rows.
        EXPECT_TRUE(d.room.empty());
        EXPECT_EQ(defaults, plk::FeatureDefaults{});
    }
}

}  // namespace
