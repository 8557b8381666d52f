// The wall table's model and edits, room templates, undo snapshots, and a
// typed room in the design file.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "design/design_file.h"
#include "design/design_snapshot.h"
#include "design/length_text.h"
#include "design/templates.h"
#include "design/wall_edit.h"
#include "platform/error.h"

namespace plk {
namespace {

// A design on the usual 2400 x 1700 canvas.
DesignState canvas_design() {
    DesignState d;
    reset_design(d);
    d.grid_bitmap = Bitmap(2400, 1700, 32);
    return d;
}

void set_corners(DesignState& d, const std::vector<CanvasPoint>& p) {
    d.segment_count = static_cast<int>(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
        const CanvasPoint a = p[i], b = p[(i + 1) % p.size()];
        d.segments[i] = OutlineSegment{a.x, a.y, b.x, b.y};
    }
    d.edit_mode = 2;
}

std::vector<CanvasPoint> corners_of(const DesignState& d) {
    std::vector<CanvasPoint> p;
    for (int i = 0; i < d.segment_count; ++i) p.push_back({d.segments[i].x1, d.segments[i].y1});
    return p;
}

std::string error_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const AppError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(Scale, MillimetresToCanvasPixelsAndBack) {
    DesignState d = canvas_design();
    // 3 pixels per 0.083334 ft: a foot is a little under 36 pixels.
    EXPECT_NEAR(mm_to_pixels(d, 304.8), 3 / 0.083334, 1e-12);
    for (double mm : {1.0, 3460.0, 12345.678}) EXPECT_NEAR(pixels_to_mm(d, mm_to_pixels(d, mm)), mm, 1e-9 * mm);
    EXPECT_EQ(format_length(kMetric, pixels_to_feet(d, mm_to_pixels(d, 3460))), "3.460m");
}

TEST(Directions, WallEndsAndAngles) {
    struct Row {
        double angle;
        CanvasPoint end;  // of a wall 10 long from (100, 100)
    };
    const double h = 10 * std::sqrt(0.5);
    const Row rows[] = {{0, {110, 100}},       {90, {100, 110}},      {180, {90, 100}},  {270, {100, 90}},
                        {-90, {100, 90}},      {450, {100, 110}},     {45, {100 + h, 100 + h}},
                        {315, {100 + h, 100 - h}}};
    for (const Row& r : rows) {
        const CanvasPoint e = wall_end({100, 100}, 10, r.angle);
        EXPECT_NEAR(e.x, r.end.x, 1e-12) << r.angle;
        EXPECT_NEAR(e.y, r.end.y, 1e-12) << r.angle;
        EXPECT_NEAR(direction_deg({100, 100}, e), std::fmod(std::fmod(r.angle, 360) + 360, 360), 1e-9) << r.angle;
    }
    // The axis directions are exact, so typed square rooms close exactly.
    EXPECT_EQ(wall_end({0.1, 0.2}, 0.7, 180).x, 0.1 - 0.7);
    EXPECT_EQ(direction_deg({5, 5}, {5, 1}), 270);
    EXPECT_EQ(snap_to_45(22.4), 0);
    EXPECT_EQ(snap_to_45(22.6), 45);
    EXPECT_EQ(snap_to_45(350), 0);
    EXPECT_EQ(snap_to_45(-100), 270);
}

TEST(WallTable, EditsAndTheClosingError) {
    DesignState d = canvas_design();
    set_corners(d, {{30, 30}, {330, 30}, {330, 230}, {30, 230}});
    WallChain c = walls_of(d);
    ASSERT_EQ(c.walls.size(), 4u);
    EXPECT_EQ(c.start, (CanvasPoint{30, 30}));
    EXPECT_EQ(c.walls[0], (Wall{300, 0}));
    EXPECT_EQ(c.walls[1], (Wall{200, 90}));
    EXPECT_EQ(c.walls[2], (Wall{300, 180}));
    EXPECT_EQ(c.walls[3], (Wall{200, 270}));
    EXPECT_EQ(closing_error(c), 0);

    // A longer first wall leaves the outline open by as much...
    c.walls[0].length = 336;
    EXPECT_NEAR(closing_error(c), 36, 1e-12);
    EXPECT_EQ(closing_error_text(d, c), "1' 0\"");
    EXPECT_NE(error_of([&] { apply_walls(d, c); }).find("does not close"), std::string::npos);
    EXPECT_EQ(d.segments[1].x1, 330);  // refused: nothing changed
    // ...until the last wall closes it, running from (66, 230) back to the start.
    close_with_last_wall(c);
    EXPECT_NEAR(closing_error(c), 0, 1e-9);
    EXPECT_NEAR(c.walls[3].length, std::hypot(36, 200), 1e-12);
    ASSERT_EQ(error_of([&] { apply_walls(d, c); }), "(no error)");
    EXPECT_EQ(d.segment_count, 4);
    EXPECT_EQ(d.segments[1].x1, 366);
    EXPECT_EQ(d.segments[3].x2, 30);
    EXPECT_EQ(d.segments[3].y2, 30);
    EXPECT_EQ(d.edit_mode, 2);
    EXPECT_EQ(d.outline_centre, (Point{198, 130}));

    // Inserting splits a wall in two halves: the room is unchanged.
    WallChain e = walls_of(d);
    insert_wall_after(e, 0);
    ASSERT_EQ(e.walls.size(), 5u);
    EXPECT_EQ(e.walls[0], (Wall{168, 0}));
    EXPECT_EQ(e.walls[1], (Wall{168, 0}));
    EXPECT_NEAR(closing_error(e), 0, 1e-9);
    // Deleting the new wall opens the outline again.
    delete_wall(e, 1);
    EXPECT_NEAR(closing_error(e), 168, 1e-9);
    delete_wall(e, 99);  // beyond the table: nothing
    EXPECT_EQ(e.walls.size(), 4u);
}

TEST(WallTable, Refusals) {
    struct Row {
        const char* name;
        std::vector<Wall> walls;
        const char* message;  // part of it
    };
    const Row rows[] = {
        {"two walls", {{100, 0}, {100, 180}}, "at least 3 walls"},
        {"a wall of length 0", {{100, 0}, {0, 90}, {100, 90}, {100, 180}, {100, 270}}, "Wall 2 needs a length"},
        {"a negative length", {{100, 0}, {-100, 90}, {100, 180}, {100, 270}}, "Wall 2 needs a length"},
        {"a bow tie", {{100, 0}, {100 * std::sqrt(2.0), 135}, {100, 0}, {100 * std::sqrt(2.0), 225}},
         "Wall 2 and wall 4 cross"},
        {"a wall straight back over the one before", {{100, 0}, {50, 180}, {50, 90}, {50, 180}, {50, 270}},
         "Wall 1 and wall 2 cross"},
        {"an outline touching itself", {{200, 0}, {100, 90}, {100, 180}, {100, 270}, {100, 180}}, "cross"},
        {"beyond the coordinate limit", {{2e7, 0}, {100, 90}, {2e7, 180}, {100, 270}}, "too far"},
    };
    for (const Row& r : rows) {
        DesignState d = canvas_design();
        set_corners(d, {{30, 30}, {60, 30}, {60, 60}});
        const std::string msg = error_of([&] { apply_walls(d, WallChain{{30, 30}, r.walls}); });
        EXPECT_NE(msg.find(r.message), std::string::npos) << r.name << ": " << msg;
        EXPECT_EQ(d.segment_count, 3) << r.name;
        EXPECT_EQ(d.segments[1].x1, 60) << r.name;
    }
    WallChain two{{0, 0}, {{1, 0}, {1, 90}}};
    EXPECT_NE(error_of([&] { close_with_last_wall(two); }), "(no error)");
}

// An outline as a design holds it, crossing itself or not: the same check
// as the wall table, walls numbered from 1 as the table shows them.
// An outline the table puts past the canvas's left or top edge is moved
// back onto it by whole grid steps, 30 pixels from the edge; one past the
// far edge moves back as far as it fits.
TEST(WallTable, OutlineIsMovedOntoTheCanvas) {
    struct Case {
        const char* name;
        std::vector<CanvasPoint> corners;
        CanvasPoint shift;
    };
    const Case cases[] = {
        {"on the canvas", {{30, 30}, {390, 30}, {390, 318}}, {0, 0}},
        {"at the edge", {{0, 0}, {390, 0}, {390, 318}}, {0, 0}},
        {"left of it", {{-330, 30}, {30, 30}, {30, 318}}, {360, 0}},
        {"above it, off the grid", {{60, -10.5}, {90, -10.5}, {90, 20}}, {0, 42}},
        {"past the right edge", {{2200, 60}, {2500, 60}, {2500, 200}}, {-132, 0}},
        {"wider than the canvas", {{10, 60}, {2500, 60}, {2500, 200}}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignState d = canvas_design();  // 2400 x 1700, 3 pixels a grid step
        EXPECT_EQ(shift_onto_canvas(d, c.corners), c.shift);
        ASSERT_EQ(error_of([&] { apply_corners(d, c.corners); }), "(no error)");
        EXPECT_EQ(d.segments[0].x1, c.corners[0].x + c.shift.x);
        EXPECT_EQ(d.segments[0].y1, c.corners[0].y + c.shift.y);
    }
}

TEST(OutlineCrossing, FoundInAStoredOutline) {
    struct Row {
        const char* name;
        std::vector<CanvasPoint> corners;
        const char* message;  // "(no error)" for an outline that does not cross
    };
    const Row rows[] = {
        {"a rectangle", {{30, 30}, {390, 30}, {390, 318}, {30, 318}}, "(no error)"},
        {"an L", {{0, 0}, {200, 0}, {200, 100}, {100, 100}, {100, 200}, {0, 200}}, "(no error)"},
        {"a corner given twice", {{0, 0}, {100, 0}, {100, 0}, {100, 100}, {0, 100}}, "(no error)"},
        {"a bow tie", {{0, 0}, {360, 288}, {360, 0}, {0, 288}},
         "The outline crosses itself at wall 1 and wall 3"},
        {"a bow tie after a corner given twice", {{0, 0}, {0, 0}, {360, 288}, {360, 0}, {0, 288}},
         "The outline crosses itself at wall 2 and wall 4"},
        {"a figure of eight", {{0, 0}, {100, 0}, {100, 100}, {200, 100}, {200, 200}, {300, 200}, {300, 0},
                               {200, 0}, {200, 300}, {0, 300}},
         "The outline crosses itself at wall 3 and wall 8"},
        {"a spike straight back", {{0, 0}, {100, 0}, {100, 100}, {100, 50}, {0, 100}},
         "The outline crosses itself at wall 2 and wall 3"},
        {"two rooms touching at a corner", {{0, 0}, {100, 0}, {100, 100}, {200, 100}, {200, 200}, {100, 200},
                                            {100, 100}, {0, 100}},
         "The outline crosses itself at wall 2 and wall 6"},
    };
    for (const Row& r : rows) {
        DesignState d = canvas_design();
        set_corners(d, r.corners);
        EXPECT_EQ(error_of([&] { check_outline_not_crossing(d); }), r.message) << r.name;
    }
}

TEST(WallTable, SlantedWallsKeepTheirLengths) {
    DesignState d = canvas_design();
    // A 3-4-5 triangle turned by 20 degrees.
    const double t = 20.0;
    WallChain c{{300, 300}, {{mm_to_pixels(d, 3000), t}, {mm_to_pixels(d, 4000), t + 90}, {0, 0}}};
    close_with_last_wall(c);
    ASSERT_EQ(error_of([&] { apply_walls(d, c); }), "(no error)");
    const WallChain back = walls_of(d);
    ASSERT_EQ(back.walls.size(), 3u);
    EXPECT_NEAR(pixels_to_mm(d, back.walls[0].length), 3000, 1e-9);
    EXPECT_NEAR(pixels_to_mm(d, back.walls[1].length), 4000, 1e-9);
    EXPECT_NEAR(pixels_to_mm(d, back.walls[2].length), 5000, 1e-9);
    EXPECT_NEAR(back.walls[1].angle, 110, 1e-9);
}

TEST(Templates, EachShape) {
    struct Row {
        RoomShape shape;
        RoomSides sides;
        std::vector<CanvasPoint> corners_mm;
    };
    const Row rows[] = {
        {RoomShape::Rectangle, {4000, 3000}, {{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}}},
        {RoomShape::L, {5000, 4000, 2000, 1500},
         {{0, 0}, {3000, 0}, {3000, 1500}, {5000, 1500}, {5000, 4000}, {0, 4000}}},
        {RoomShape::U, {6000, 4000, 2000, 2500},
         {{0, 0}, {2000, 0}, {2000, 2500}, {4000, 2500}, {4000, 0}, {6000, 0}, {6000, 4000}, {0, 4000}}},
        {RoomShape::T, {6000, 2000, 2000, 3000},
         {{0, 0}, {6000, 0}, {6000, 2000}, {4000, 2000}, {4000, 5000}, {2000, 5000}, {2000, 2000}, {0, 2000}}},
    };
    for (const Row& r : rows) {
        const int shape = static_cast<int>(r.shape);
        EXPECT_EQ(template_corners_mm(r.shape, r.sides), r.corners_mm) << shape;
        DesignState d = canvas_design();
        d.unit_system = kMetric;
        ASSERT_EQ(error_of([&] { apply_template(d, r.shape, r.sides); }), "(no error)") << shape;
        const std::vector<CanvasPoint> got = corners_of(d);
        ASSERT_EQ(got.size(), r.corners_mm.size()) << shape;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(pixels_to_mm(d, got[i].x - kTemplateLeft), r.corners_mm[i].x, 1e-9) << shape << " " << i;
            EXPECT_NEAR(pixels_to_mm(d, got[i].y - kTemplateTop), r.corners_mm[i].y, 1e-9) << shape << " " << i;
        }
        // Closed and finished as a drawn outline.
        EXPECT_EQ(d.segments[d.segment_count - 1].x2, kTemplateLeft) << shape;
        EXPECT_EQ(d.segments[d.segment_count - 1].y2, kTemplateTop) << shape;
        EXPECT_EQ(d.edit_mode, 2);
        EXPECT_EQ(d.drawing_active, 0);
        EXPECT_NE(d.outline_centre.x, kNone);
    }
}

TEST(Templates, Refusals) {
    struct Row {
        RoomShape shape;
        RoomSides sides;
        const char* message;
    };
    const Row rows[] = {
        {RoomShape::Rectangle, {0, 3000}, "Side A"},
        {RoomShape::Rectangle, {3000, NAN}, "Side B"},
        {RoomShape::L, {3000, 3000, 0, 1000}, "Side C"},
        {RoomShape::L, {3000, 3000, 3000, 1000}, "smaller than the room"},
        {RoomShape::U, {3000, 3000, 1000, 3000}, "smaller than the room"},
        {RoomShape::T, {3000, 1000, 3500, 1000}, "narrower"},
        {RoomShape::Rectangle, {30000, 3000}, "too large for the drawing area"},
    };
    for (const Row& r : rows) {
        DesignState d = canvas_design();
        const std::string msg = error_of([&] { apply_template(d, r.shape, r.sides); });
        EXPECT_NE(msg.find(r.message), std::string::npos) << msg;
        EXPECT_EQ(d.segment_count, 0);
    }
}

TEST(Snapshot, TakesAndRestoresEverythingTheUserChanges) {
    DesignState d = canvas_design();
    ASSERT_EQ(error_of([&] { apply_template(d, RoomShape::L, {5000, 4000, 2000, 1500}); }), "(no error)");
    const DesignSnapshot before = take_snapshot(d);

    DesignState other = canvas_design();
    EXPECT_FALSE(take_snapshot(other) == before);
    restore_snapshot(other, before);
    EXPECT_TRUE(take_snapshot(other) == before);
    EXPECT_EQ(other.segment_count, 6);
    EXPECT_EQ(design_text(other), design_text(d));

    // Each field a user can change makes a different snapshot.
    const std::vector<std::function<void(DesignState&)>> changes = {
        [](DesignState& x) { x.segments[2].x2 += 1e-9; },
        [](DesignState& x) { x.segment_count -= 1; },
        [](DesignState& x) { x.unit_system = kMetric; },
        [](DesignState& x) { x.material.price_per_carton = 30; },
        [](DesignState& x) { x.material.sample_index = 3; },
        [](DesignState& x) { x.style.stagger_style = 2; },
        [](DesignState& x) { x.style.kerf = 0; },
        [](DesignState& x) { x.edit_mode = 1; },
        [](DesignState& x) { x.drawing_active = 1; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        DesignState x = d;
        changes[i](x);
        EXPECT_FALSE(take_snapshot(x) == before) << i;
    }
    // The chain's end only matters while a chain is drawn.
    EXPECT_TRUE(take_snapshot(d, {1, 2}) == before);
    d.drawing_active = 1;
    EXPECT_FALSE(take_snapshot(d, {1, 2}) == take_snapshot(d, {1, 3}));
}

TEST(DesignFile, TypedRoomRoundTripsInFifteenDigits) {
    DesignState d = canvas_design();
    d.unit_system = kMetric;
    WallChain c{{120, 90}, {{mm_to_pixels(d, 3460), 0}, {mm_to_pixels(d, 2750), 90}, {mm_to_pixels(d, 1234.5), 150},
                            {0, 0}}};
    close_with_last_wall(c);
    ASSERT_EQ(error_of([&] { apply_walls(d, c); }), "(no error)");
    const std::string text = design_text(d);
    DesignState loaded = canvas_design();
    apply_design_lines(loaded, split_design_text(text, "the text"));
    ASSERT_EQ(loaded.segment_count, d.segment_count);
    // 15 significant digits: far within a millionth of a pixel.
    for (int i = 0; i < d.segment_count; ++i) {
        EXPECT_NEAR(loaded.segments[i].x1, d.segments[i].x1, 1e-9) << i;
        EXPECT_NEAR(loaded.segments[i].y1, d.segments[i].y1, 1e-9) << i;
        EXPECT_NEAR(loaded.segments[i].x2, d.segments[i].x2, 1e-9) << i;
        EXPECT_NEAR(loaded.segments[i].y2, d.segments[i].y2, 1e-9) << i;
    }
    EXPECT_EQ(design_text(loaded), text);
    EXPECT_TRUE(file_form(loaded) == file_form(d)) << "opened and saved again, nothing counts as changed";
    // Whole-pixel outlines are written as before.
    EXPECT_NE(text.find("\r\n120,90,"), std::string::npos);
}

}  // namespace
}  // namespace plk

namespace plk {
namespace {

// A 4000 x 3000 mm room from the template, with doorways on walls 1 and 3.
DesignState room_with_doors() {
    DesignState d = canvas_design();
    d.unit_system = kMetric;
    apply_template(d, RoomShape::Rectangle, {4000, 3000});
    d.room.doorways = {{1, mm_to_pixels(d, 500), mm_to_pixels(d, 800), 10, 2},
                       {3, mm_to_pixels(d, 2500), mm_to_pixels(d, 900), 10, 2}};
    return d;
}

// Doorways keep to their walls when the wall table inserts or deletes walls.
TEST(WallTable, DoorwaysFollowTheirWalls) {
    struct Row {
        const char* name;
        std::function<void(WallChain&)> edit;
        std::vector<std::int32_t> walls;  // the doorways' walls afterwards
        std::vector<double> offsets_mm;
    };
    const Row rows[] = {
        // Wall 1 (4000 mm) split in halves of 2000: the door at 500 stays.
        {"insert after wall 1", [](WallChain& c) { insert_wall_after(c, 0); }, {1, 4}, {500, 2500}},
        // Wall 3 split at 2000: the door at 2500 lies in the second half.
        {"insert after wall 3", [](WallChain& c) { insert_wall_after(c, 2); }, {1, 4}, {500, 500}},
        {"insert after wall 4", [](WallChain& c) { insert_wall_after(c, 3); }, {1, 3}, {500, 2500}},
        {"insert then delete the new wall",
         [](WallChain& c) {
             insert_wall_after(c, 1);
             delete_wall(c, 2);
         },
         {1, 3},
         {500, 2500}},
    };
    for (const Row& r : rows) {
        DesignState d = room_with_doors();
        WallChain c = walls_of(d);
        ASSERT_EQ(c.doorways.size(), 2u);
        r.edit(c);
        ASSERT_EQ(c.doorways.size(), r.walls.size()) << r.name;
        for (std::size_t i = 0; i < r.walls.size(); ++i) {
            EXPECT_EQ(c.doorways[i].wall, r.walls[i]) << r.name << " " << i;
            EXPECT_NEAR(pixels_to_mm(d, c.doorways[i].offset), r.offsets_mm[i], 1e-6) << r.name << " " << i;
        }
    }

    // The split walls still close: applying keeps each door where it was on the floor.
    DesignState d = room_with_doors();
    WallChain c = walls_of(d);
    insert_wall_after(c, 2);
    ASSERT_EQ(error_of([&] { apply_walls(d, c); }), "(no error)");
    EXPECT_EQ(d.segment_count, 5);
    ASSERT_EQ(d.room.doorways.size(), 2u);
    EXPECT_EQ(d.room.doorways[1].wall, 4);
}

// A doorway across the split point of a halved wall goes wholly into the half
// that holds its middle, moved as little as it takes; one wider than a half
// stops the split. Wall 1 is 4000 mm, halved at 2000 mm.
TEST(WallTable, ADoorwayAcrossTheSplitPointMovesIntoOneHalf) {
    struct Row {
        const char* name;
        double offset_mm, width_mm;
        std::int32_t wall;  // afterwards
        double offset_after_mm;
    };
    const Row rows[] = {
        {"middle in the first half: ends at the split", 1500, 800, 1, 1200},
        {"middle in the second half: starts at the split", 1700, 800, 2, 0},
        {"middle on the split point: the first half", 1600, 800, 1, 1200},
        {"as wide as a half", 1000, 2000, 1, 0},
        {"ends at the split: stays", 1200, 800, 1, 1200},
        {"starts at the split: moves with the second half", 2000, 800, 2, 0},
    };
    for (const Row& r : rows) {
        DesignState d = room_with_doors();
        d.room.doorways[0] = {1, mm_to_pixels(d, r.offset_mm), mm_to_pixels(d, r.width_mm), 10, 2};
        WallChain c = walls_of(d);
        insert_wall_after(c, 0);
        ASSERT_EQ(c.walls.size(), 5u) << r.name;
        EXPECT_EQ(c.doorways[0].wall, r.wall) << r.name;
        EXPECT_NEAR(pixels_to_mm(d, c.doorways[0].offset), r.offset_after_mm, 1e-6) << r.name;
        EXPECT_EQ(c.doorways[1].wall, 4) << r.name;  // the other doorway's wall renumbered
        // The split outline holds the doorway: applying is not refused.
        EXPECT_EQ(error_of([&] { apply_walls(d, c); }), "(no error)") << r.name;
    }

    // Wider than half the wall: the split is refused by name, nothing changes.
    DesignState d = room_with_doors();
    d.room.doorways[0] = {1, mm_to_pixels(d, 1500), mm_to_pixels(d, 2100), 10, 2};
    WallChain c = walls_of(d);
    const std::vector<Wall> walls = c.walls;
    const std::vector<Doorway> doorways = c.doorways;
    EXPECT_EQ(error_of([&] { insert_wall_after(c, 0); }),
              "Wall 1 is not split: doorway 1 spans its middle and is wider than half the wall. Move or narrow the "
              "doorway first (Edit > Doorways & Pipes...).");
    EXPECT_EQ(c.walls, walls);
    EXPECT_EQ(c.doorways, doorways);
}

TEST(WallTable, DeletingTheWallOfADoorwayIsRefused) {
    DesignState d = room_with_doors();
    WallChain c = walls_of(d);
    c.walls.push_back(c.walls[3]);  // a fifth wall, after wall 4
    c.walls[3].length /= 2;
    c.walls[4].length /= 2;
    const std::vector<Wall> walls = c.walls;
    EXPECT_EQ(error_of([&] { delete_wall(c, 2); }),
              "Wall 3 holds doorway 2: delete the doorway first (Edit > Doorways & Pipes...) or move it to another "
              "wall.");
    EXPECT_EQ(c.walls, walls);
    EXPECT_EQ(c.doorways[1].wall, 3);
    // A wall without a doorway goes; the doorways after it move up.
    delete_wall(c, 1);
    EXPECT_EQ(c.walls.size(), 4u);
    EXPECT_EQ(c.doorways[0].wall, 1);
    EXPECT_EQ(c.doorways[1].wall, 2);
}

TEST(WallTable, ADoorwayPastItsShortenedWallIsRefusedByName) {
    DesignState d = room_with_doors();
    const Design before = design_value(d);
    WallChain c = walls_of(d);
    // Wall 1 shortened to 1000 mm and the room closed again: the door at
    // 500 + 800 mm runs past its end.
    c.walls[0].length = mm_to_pixels(d, 1000);
    c.walls[2].length = mm_to_pixels(d, 1000);
    const std::string msg = error_of([&] { apply_walls(d, c); });
    EXPECT_NE(msg.find("Doorway 1 is wider than wall 1"), std::string::npos) << msg;
    EXPECT_EQ(design_value(d), before);
}

TEST(WallTable, AnOutlineMovedOntoTheCanvasTakesItsFeaturesAlong) {
    DesignState d = canvas_design();
    set_corners(d, {{100, 100}, {400, 100}, {400, 300}, {100, 300}});
    d.room.obstacles = {{{{150, 150}, {200, 150}, {200, 200}, {150, 200}}}};
    d.room.pipes = {{180, 250, 3}};
    // A room 200 pixels further left reaches past the canvas's left edge: it
    // is moved right by whole grid steps, the features with it.
    ASSERT_EQ(error_of([&] { apply_corners(d, {{-100, 100}, {200, 100}, {200, 300}, {-100, 300}}); }),
              "(no error)");
    const double dx = d.segments[0].x1 - (-100);
    EXPECT_GT(dx, 100);
    EXPECT_EQ(d.room.obstacles[0].corners[0], (RoomPoint{150 + dx, 150}));
    EXPECT_EQ(d.room.pipes[0].x, 180 + dx);
}

TEST(Templates, FurnishedRooms) {
    DesignState d = canvas_design();
    d.unit_system = kMetric;
    auto mm = [&](RoomPoint p) { return RoomPoint{pixels_to_mm(d, p.x - kTemplateLeft), pixels_to_mm(d, p.y - kTemplateTop)}; };
    auto expect_corners = [&](const Obstacle& o, const std::vector<RoomPoint>& want, const char* name) {
        ASSERT_EQ(o.corners.size(), want.size()) << name;
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(mm(o.corners[i]).x, want[i].x, 1e-9) << name << " " << i;
            EXPECT_NEAR(mm(o.corners[i]).y, want[i].y, 1e-9) << name << " " << i;
        }
    };

    ASSERT_EQ(error_of([&] { apply_template(d, RoomShape::Column, {4500, 3700, 300, 1500}); }), "(no error)");
    EXPECT_EQ(d.segment_count, 4);
    ASSERT_EQ(d.room.obstacles.size(), 1u);
    expect_corners(d.room.obstacles[0], {{1500, 1500}, {1800, 1500}, {1800, 1800}, {1500, 1800}}, "column");

    // The kitchen block of 600 mm along the 4.5 m wall and down to 2.4 m:
    // 4.5 x 0.6 + 0.6 x 1.8 = 3.78 square metres.
    ASSERT_EQ(error_of([&] { apply_template(d, RoomShape::Kitchen, {4500, 3700, 600, 2400}); }), "(no error)");
    ASSERT_EQ(d.room.obstacles.size(), 1u);
    expect_corners(d.room.obstacles[0], {{0, 0}, {4500, 0}, {4500, 600}, {600, 600}, {600, 2400}, {0, 2400}}, "kitchen");
    EXPECT_TRUE(d.room.doorways.empty());

    // The door 800 mm wide, 500 mm from the left wall, in the bottom wall
    // that runs from the right: its offset is 4500 - 500 - 800.
    ASSERT_EQ(error_of([&] { apply_template(d, RoomShape::Door, {4500, 3700, 800, 500}); }), "(no error)");
    EXPECT_TRUE(d.room.obstacles.empty());
    ASSERT_EQ(d.room.doorways.size(), 1u);
    EXPECT_EQ(d.room.doorways[0].wall, 3);
    EXPECT_NEAR(pixels_to_mm(d, d.room.doorways[0].offset), 3200, 1e-9);
    EXPECT_NEAR(pixels_to_mm(d, d.room.doorways[0].width), 800, 1e-9);
    EXPECT_NEAR(pixels_to_mm(d, d.room.doorways[0].undercut), 20, 1e-9);

    // A bare shape after a furnished one: the room is bare too.
    ASSERT_EQ(error_of([&] { apply_template(d, RoomShape::L, {5000, 4000, 2000, 1500}); }), "(no error)");
    EXPECT_TRUE(d.room.empty());

    // What does not fit is refused, the design as it was.
    const Design before = design_value(d);
    const std::pair<RoomShape, RoomSides> wrong[] = {
        {RoomShape::Column, {3000, 3000, 300, 2800}},
        {RoomShape::Kitchen, {3000, 3000, 600, 500}},
        {RoomShape::Kitchen, {3000, 3000, 3000, 2900}},
        {RoomShape::Door, {3000, 3000, 1000, 2500}},
        {RoomShape::Door, {3000, 3000, 0, 500}},
    };
    for (const auto& [shape, sides] : wrong) {
        EXPECT_NE(error_of([&] { apply_template(d, shape, sides); }), "(no error)") << static_cast<int>(shape);
        EXPECT_EQ(design_value(d), before);
    }
}

}  // namespace
}  // namespace plk
