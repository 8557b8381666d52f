// Placing obstacles, doorways and pipes on the drawing: clicks and typed
// sides, the refusals named in the status bar, and what the panel shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/room_features.h"
#include "design/wall_edit.h"
#include "editor/dimensions.h"
#include "editor/feature_draw.h"
#include "editor/feature_editor.h"
#include "tests/editor/fake_view_host.h"

namespace plk::feature_editor_test {
namespace {

constexpr MouseButton L = MouseButton::Left;
constexpr MouseButton R = MouseButton::Right;

struct Click {
    MouseButton button;
    int x, y;
};

// A closed 240 x 180 pixel room from (30, 30) on the usual 3-pixel grid.
struct Room {
    FakeViewHost host;
    DesignState d = design_on(host);
    FeatureEditor features{d, host};

    Room() {
        add_segment(d, 30, 30, 270, 30);
        add_segment(d, 270, 30, 270, 210);
        add_segment(d, 270, 210, 30, 210);
        add_segment(d, 30, 210, 30, 30);
        d.edit_mode = 2;
        d.drawing_active = 0;
    }
    void clicks(DrawTool tool, const std::vector<Click>& cs) {
        features.set_tool(tool);
        for (const Click& c : cs) {
            features.mouse_move(c.x, c.y);
            features.mouse_down(c.button, c.x, c.y);
        }
    }
};

std::vector<RoomPoint> box(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

TEST(FeatureEditor, ObstaclesByTheirCorners) {
    struct Case {
        const char* name;
        std::vector<Click> clicks;
        std::vector<RoomPoint> corners;
    };
    const Case cases[] = {
        {"back on the first corner", {{L, 60, 60}, {L, 120, 60}, {L, 120, 120}, {L, 60, 120}, {L, 60, 60}},
         box(60, 60, 120, 120)},
        {"the right button adds its corner and ends it", {{L, 60, 60}, {L, 120, 60}, {L, 120, 120}, {R, 60, 120}},
         box(60, 60, 120, 120)},
        {"clicks snap to the grid; a corner twice counts once",
         {{L, 61, 59}, {L, 121, 61}, {L, 121, 61}, {L, 119, 121}, {R, 61, 121}},
         box(60, 60, 120, 120)},
        {"a triangle against a wall", {{L, 30, 90}, {L, 90, 150}, {R, 30, 150}}, {{30, 90}, {90, 150}, {30, 150}}},
    };
    for (const Case& c : cases) {
        Room r;
        r.clicks(DrawTool::Obstacle, c.clicks);
        EXPECT_FALSE(r.features.drawing_obstacle()) << c.name;
        ASSERT_EQ(r.d.room.obstacles.size(), 1u) << c.name << ": " << r.host.status;
        EXPECT_EQ(r.d.room.obstacles[0].corners, c.corners) << c.name;
        EXPECT_EQ(r.host.status, "Obstacle 1 added; Edit > Obstacles... lists its sizes.") << c.name;
    }
}

TEST(FeatureEditor, RefusalsChangeNothing) {
    struct Case {
        const char* name;
        DrawTool tool;
        std::vector<Click> clicks;
        const char* status;
    };
    const Case cases[] = {
        {"an obstacle across a wall", DrawTool::Obstacle, {{L, 240, 60}, {L, 297, 60}, {L, 297, 90}, {R, 240, 90}},
         "Obstacle 2 crosses a wall: it must lie inside the floor: the obstacle is not added."},
        {"an obstacle over another", DrawTool::Obstacle, {{L, 90, 90}, {L, 150, 90}, {L, 150, 150}, {R, 90, 150}},
         "Obstacle 2 overlaps obstacle 1: the obstacle is not added."},
        {"two corners", DrawTool::Obstacle, {{L, 150, 150}, {R, 180, 150}},
         "An obstacle needs at least 3 corners: it is not added."},
        {"a pipe outside the floor", DrawTool::Pipe, {{L, 285, 100}}, "Pipe 1 lies outside the floor: the pipe is not added."},
        {"a pipe in an obstacle", DrawTool::Pipe, {{L, 100, 100}}, "Pipe 1 is inside obstacle 1: the pipe is not added."},
        {"a doorway off the walls", DrawTool::Doorway, {{L, 150, 150}}, "Click on a wall to place a doorway there."},
    };
    for (const Case& c : cases) {
        Room r;
        r.d.room.obstacles = {{box(60, 60, 120, 120)}};
        const RoomFeatures before = r.d.room;
        r.clicks(c.tool, c.clicks);
        EXPECT_EQ(r.d.room, before) << c.name;
        EXPECT_EQ(r.host.status, c.status) << c.name;
    }

    // Nothing is placed before the room is closed.
    Room open;
    open.d.edit_mode = 1;
    open.d.drawing_active = 1;
    open.clicks(DrawTool::Pipe, {{L, 150, 150}});
    EXPECT_TRUE(open.d.room.empty());
    EXPECT_NE(open.host.status.find("closed outline"), std::string::npos);
}

TEST(FeatureEditor, TypedSides) {
    Room r;
    r.d.unit_system = kMetric;
    r.features.set_tool(DrawTool::Obstacle);
    EXPECT_FALSE(r.features.type_text("5"));  // no obstacle being drawn
    r.clicks(DrawTool::Obstacle, {{L, 60, 60}});
    const double side = mm_to_pixels(r.d, 600);
    // Pointing right (a pixel off level counts as level), 600 mm.
    r.features.mouse_move(150, 61);
    ASSERT_TRUE(r.features.type_text("600"));
    EXPECT_EQ(r.host.dimlabel_text, "600");
    ASSERT_TRUE(r.features.confirm_typed_length(false));
    ASSERT_EQ(r.features.pending().size(), 2u);
    EXPECT_EQ(r.features.pending()[1], (RoomPoint{60 + side, 60}));
    // A wrong entry: named, nothing added.
    r.features.mouse_move(132, 150);  // down
    r.features.type_text("6x");
    r.features.confirm_typed_length(false);
    EXPECT_EQ(r.features.pending().size(), 2u);
    EXPECT_FALSE(r.host.status.empty());
    r.features.cancel_typing();
    r.features.type_text("100m");  // off the drawing area
    r.features.confirm_typed_length(false);
    EXPECT_EQ(r.features.pending().size(), 2u);
    EXPECT_NE(r.host.status.find("outside the drawing area"), std::string::npos) << r.host.status;
    r.features.cancel_typing();
    r.features.type_text("0.6m");
    r.features.confirm_typed_length(false);
    ASSERT_EQ(r.features.pending().size(), 3u);
    EXPECT_EQ(r.features.pending()[2], (RoomPoint{60 + side, 60 + side}));
    r.features.mouse_move(30, 132);
    r.features.type_text("600mm");
    r.features.confirm_typed_length(false);  // left
    r.features.mouse_move(60, 30);
    r.features.type_text("600mm");
    r.features.confirm_typed_length(false);  // up, back on the first corner: ended
    EXPECT_FALSE(r.features.drawing_obstacle());
    ASSERT_EQ(r.d.room.obstacles.size(), 1u);
    EXPECT_EQ(r.d.room.obstacles[0].corners.size(), 4u);

    // Escape drops an obstacle being drawn; so does another tool.
    r.clicks(DrawTool::Obstacle, {{L, 180, 150}, {L, 210, 150}});
    EXPECT_TRUE(r.features.cancel_obstacle());
    EXPECT_FALSE(r.features.cancel_obstacle());
    r.clicks(DrawTool::Obstacle, {{L, 180, 150}});
    r.features.set_tool(DrawTool::Pipe);
    EXPECT_FALSE(r.features.drawing_obstacle());
    EXPECT_EQ(r.d.room.obstacles.size(), 1u);
}

TEST(FeatureEditor, DoorwaysOnTheWallClicked) {
    struct Case {
        const char* name;
        Click click;
        std::int32_t wall;
        double offset;  // pixels along the wall from its first corner
    };
    Room sizes;
    const double width = mm_to_pixels(sizes.d, 800);  // the default door
    const Case cases[] = {
        // Wall 1 runs right from (30, 30): the door centred on x 150.
        {"centred on the click", {L, 150, 32}, 1, 120 - width / 2},
        {"held within the wall at its start", {L, 36, 28}, 1, 0},
        {"held within the wall at its end", {L, 268, 30}, 1, 240 - width},
        // Wall 3 runs left from (270, 210): x 100 is 170 along it.
        {"a wall running the other way", {L, 100, 208}, 3, 170 - width / 2},
        {"the left wall", {L, 31, 120}, 4, 90 - width / 2},
    };
    for (const Case& c : cases) {
        Room r;
        r.clicks(DrawTool::Doorway, {c.click});
        ASSERT_EQ(r.d.room.doorways.size(), 1u) << c.name << ": " << r.host.status;
        const Doorway& w = r.d.room.doorways[0];
        EXPECT_EQ(w.wall, c.wall) << c.name;
        EXPECT_NEAR(w.offset, c.offset, 1e-9) << c.name;
        EXPECT_NEAR(w.width, width, 1e-9) << c.name;
        EXPECT_NEAR(pixels_to_mm(r.d, w.depth), 100, 1e-9) << c.name;
        EXPECT_NEAR(pixels_to_mm(r.d, w.undercut), 20, 1e-9) << c.name;
    }

    // The remembered sizes: a narrow door on a short wall takes the whole wall.
    Room r;
    r.features.defaults.door_width = 3000;
    r.clicks(DrawTool::Doorway, {{L, 270, 100}});
    ASSERT_EQ(r.d.room.doorways.size(), 1u);
    EXPECT_EQ(r.d.room.doorways[0].wall, 2);
    EXPECT_EQ(r.d.room.doorways[0].offset, 0);
    EXPECT_EQ(r.d.room.doorways[0].width, 180);
}

TEST(FeatureEditor, PipesWhereClicked) {
    Room r;
    r.features.defaults.pipe_diameter = 15;
    r.clicks(DrawTool::Pipe, {{L, 200, 150}, {L, 211, 150}});
    ASSERT_EQ(r.d.room.pipes.size(), 2u);
    EXPECT_EQ(r.d.room.pipes[1].x, 211);
    EXPECT_EQ(r.d.room.pipes[1].y, 150);
    EXPECT_NEAR(pixels_to_mm(r.d, r.d.room.pipes[1].diameter), 15, 1e-9);
    EXPECT_NE(r.host.status.find("Pipe 2"), std::string::npos) << r.host.status;
    // The outline tool leaves clicks to the outline editor.
    r.features.set_tool(DrawTool::Outline);
    EXPECT_FALSE(r.features.mouse_down(L, 100, 100));
}

TEST(FeatureDraw, FeaturesOnThePanel) {
    Room r;
    repaint_view(r.d, r.host);
    EXPECT_EQ(ink(r.host.surface, kObstacleColor, {0, 0, 299, 249}), 0);
    EXPECT_EQ(ink(r.host.surface, kPipeColor, {0, 0, 299, 249}), 0);
    r.d.room.obstacles = {{box(60, 60, 120, 120)}, {box(30, 150, 90, 190)}};
    r.d.room.doorways = {{1, 100, 60, 15, 3}};
    r.d.room.pipes = {{200, 150, 4}};
    repaint_view(r.d, r.host);
    // The obstacle's sides, 2 pixels wide.
    EXPECT_GE(ink(r.host.surface, kObstacleColor, {61, 59, 119, 61}), 50);
    EXPECT_GE(ink(r.host.surface, kObstacleColor, {59, 61, 61, 119}), 50);
    // Its side lengths are written outside it, above and left; nothing inside.
    EXPECT_GT(ink(r.host.surface, kObstacleColor, {70, 40, 110, 57}), 0);
    EXPECT_EQ(ink(r.host.surface, kObstacleColor, {64, 64, 116, 116}), 0);
    // A side against a wall is labelled inside, clear of the wall's dimensions.
    EXPECT_GT(ink(r.host.surface, kObstacleColor, {33, 153, 87, 187}), 0);
    EXPECT_EQ(ink(r.host.surface, kObstacleColor, {0, 150, 27, 190}), 0);
    // The doorway's floor above wall 1: from x 127 to 193, 15 pixels up; its
    // width written inside the room below the opening.
    EXPECT_GT(ink(r.host.surface, kDoorwayColor, {125, 14, 195, 16}), 50);
    EXPECT_GT(ink(r.host.surface, kDoorwayColor, {130, 31, 190, 52}), 0);
    EXPECT_EQ(ink(r.host.surface, kDoorwayColor, {30, 60, 270, 209}), 0);
    // The pipe's circle around its centre, scrolled with the view.
    EXPECT_GT(ink(r.host.surface, kPipeColor, {196, 146, 204, 154}), 0);
    r.host.sx = 50;
    repaint_view(r.d, r.host);
    EXPECT_GT(ink(r.host.surface, kPipeColor, {146, 148, 154, 152}), 0);

    // A radiator's two pipes side by side: the left one's diameter goes on its left.
    Room two;
    two.d.room.pipes = {{150, 150, 4}, {170, 150, 4}};
    repaint_view(two.d, two.host);
    EXPECT_GT(ink(two.host.surface, kPipeColor, {100, 128, 140, 147}), 0);
    two.d.room.pipes.pop_back();
    repaint_view(two.d, two.host);
    EXPECT_EQ(ink(two.host.surface, kPipeColor, {100, 128, 140, 147}), 0);
}

// The features' lengths never stand on a wall's length or on each other:
// a column by the left wall's length, a column beside an island, a doorway
// in the middle of a wall, a pipe where the wall's length stands.
TEST(FeatureDraw, LabelsKeepClearOfTheWallsLabelsAndEachOther) {
    struct Case {
        const char* name;
        RoomFeatures f;
        std::size_t labels;  // how many are written; 0: at least 4, some left out
    };
    const Case cases[] = {
        {"a column by the left wall's length", {{{box(45, 105, 60, 135)}}, {}, {}}, 4},
        {"a column beside an island", {{{box(100, 60, 120, 80)}, {box(150, 60, 240, 120)}}, {}, {}}, 8},
        {"a doorway in the middle of the right wall", {{}, {{2, 60, 60, 15, 3}}, {}}, 1},
        {"a pipe where the right wall's length stands", {{}, {}, {{215, 126, 4}}}, 1},
        // Crowded: a narrow column by the left wall's length and an island;
        // a length with no clear place is left out.
        {"a crowded column", {{{box(40, 110, 52, 122)}, {box(70, 110, 150, 150)}}, {}, {}}, 0},
    };
    for (const Case& c : cases) {
        Room r;
        r.d.room = c.f;
        ASSERT_NO_THROW(check_room_features(r.d, r.d.room)) << c.name;
        const Dc dc(r.host.surface);
        const std::vector<FeatureLabel> labels = room_feature_labels(r.d, dc, 0, 0);
        if (c.labels > 0) {
            ASSERT_EQ(labels.size(), c.labels) << c.name;
        } else {
            EXPECT_GE(labels.size(), 4u) << c.name;
        }
        const std::vector<PixelRect> walls = segment_label_cells(r.d, dc, 0, 0);
        ASSERT_EQ(walls.size(), 4u) << c.name;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const PixelRect cell = text_cell(dc, labels[i].x, labels[i].y, labels[i].text);
            for (const PixelRect& w : walls) EXPECT_FALSE(overlaps(cell, w)) << c.name << ": label " << i;
            for (std::size_t k = 0; k < i; ++k)
                EXPECT_FALSE(overlaps(cell, text_cell(dc, labels[k].x, labels[k].y, labels[k].text)))
                    << c.name << ": labels " << k << " and " << i;
        }
    }
}

}  // namespace
}  // namespace plk::feature_editor_test
