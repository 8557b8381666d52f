// Obstacles, doorways and pipes: their file section, its reader's refusals
// and limits, and the checks against the outline.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/error_text.h"
#include "design/design_file.h"
#include "design/design_state.h"
#include "design/room_features.h"
#include "design/wall_edit.h"
#include "platform/numfmt.h"

namespace plk {
namespace {

using plk::testing::error_text;

// Each line gets a CRLF ending, so an expected text built here compares byte for byte with
// design_text's output; an empty list gives an empty string.
std::string crlf(const std::vector<std::string>& lines) {
    std::string t;
    for (const std::string& l : lines) t += l + "\r\n";
    return t;
}

// A closed outline through the corners, as the layout takes it.
DesignState room(const std::vector<RoomPoint>& corners) {
    // The corner after the last one wraps to index 0 through the modulo, so the last segment runs
    // back to the first corner and the outline is closed. For four corners that gives four
    // segments, the fourth from corner 3 to corner 0.
    DesignState d;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const RoomPoint a = corners[i], b = corners[(i + 1) % corners.size()];
        d.segments[i] = {a.x, a.y, b.x, b.y};
    }
    d.segment_count = static_cast<std::int32_t>(corners.size());
    // This is the edit_mode value that the template tests also expect of a finished outline.
    d.edit_mode = 2;
    return d;
}

// 450 x 370 pixels.
DesignState rectangle_room() { return room({{0, 0}, {450, 0}, {450, 370}, {0, 370}}); }
// The same less its lower right quarter (x > 200 and y > 200).
DesignState l_room() { return room({{0, 0}, {450, 0}, {450, 200}, {200, 200}, {200, 370}, {0, 370}}); }

// The corners run round the rectangle in order, so the box never crosses itself. box(100, 100,
// 130, 130) is the 30-pixel column that several cases use.
Obstacle box(double x0, double y0, double x1, double y1) { return {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}}; }

// Applies a text's lines to a fresh design, as opening a design does.
std::string apply_text(DesignState& d, const std::string& text, std::vector<std::string>* warnings = nullptr) {
    // The outline is emptied so the outline read from the text replaces the last one when a test
    // reuses one design. Room features are left in place, so tests can check that reading replaces
    // them or clears them.
    d.segment_count = 0;
    // error_text gives "(no error)" when nothing is thrown, or else the thrown message, which the
    // tests compare whole.
    return error_text([&] {
        std::vector<std::string> w = apply_design_lines(d, split_design_text(text, "test.pk1"));
        // Warnings are copied out only when the caller passes somewhere to put them.
        if (warnings) *warnings = w;
    });
}

RoomFeatures sample_features() {
    RoomFeatures f;
    f.obstacles.push_back(box(100, 100, 130, 130));
    // An L against two walls.
    f.obstacles.push_back({{{0, 0}, {120.5, 0}, {120.5, 60}, {60, 60}, {60, 150}, {0, 150}}});
    // The fields are in the reader's order WALL,OFFSET,WIDTH,DEPTH,UNDERCUT: wall 3, offset 50,
    // width 80, depth 10, undercut 2.
    f.doorways.push_back({3, 50, 80, 10, 2});
    // A pipe is X Y DIAMETER, so this one is centred at (300, 20) with a diameter of 1.5.
    f.pipes.push_back({300, 20, 1.5});
    f.pipes.push_back({320.25, 20, 1.5});
    return f;
}

TEST(RoomFeaturesFile, WrittenOnlyWhenThereAreAnyAndReadBack) {
    DesignState d = rectangle_room();
    const std::string plain = design_text(d);
    EXPECT_EQ(plain.find("[OBSTACLES]"), std::string::npos);

    d.room = sample_features();
    // The section comes after the plain text. Obstacles are written first, then doorways, then
    // pipes. Whole numbers are written without decimals and 120.5 is written as it is.
    EXPECT_EQ(design_text(d), plain + crlf({"[OBSTACLES]", "obstacle=100 100;130 100;130 130;100 130",
                                            "obstacle=0 0;120.5 0;120.5 60;60 60;60 150;0 150",
                                            "doorway=3,50,80,10,2", "pipe=300 20 1.5", "pipe=320.25 20 1.5",
                                            "[ENDSEC]"}));

    DesignState loaded;
    ASSERT_EQ(apply_text(loaded, design_text(d)), "(no error)");
    EXPECT_EQ(loaded.room, d.room);
    // Equal texts show that what is read back writes out exactly as before, not just that it
    // compares equal.
    EXPECT_EQ(design_text(loaded), design_text(d));

    // After the rules section, which still reads as before.
    d.installer.plan = kInstallerPlan;
    ASSERT_EQ(apply_text(loaded, design_text(d)), "(no error)");
    EXPECT_EQ(loaded.room, d.room);
    EXPECT_EQ(loaded.installer.plan, kInstallerPlan);
    EXPECT_EQ(design_text(loaded), design_text(d));

    // A design without the section has none, whatever the design held before.
    ASSERT_EQ(apply_text(loaded, plain), "(no error)");
    EXPECT_TRUE(loaded.room.empty());
    EXPECT_EQ(design_text(loaded), plain);

    // New forgets them.
    reset_design(d);
    EXPECT_TRUE(d.room.empty());
}

// Numbers that need more than 15 digits are written so that they read back
// exactly, as the outline's are; a change to any feature is a change to save.
TEST(RoomFeaturesFile, NumbersReadBackExactly) {
    DesignState d = rectangle_room();
    d.room = sample_features();
    const Design saved = file_form(d);
    // Adding 1e-13 to 300 gives 300.0000000000001, which needs 16 significant digits. The file
    // form must differ from the saved one, so even a tiny change counts as a change to save.
    d.room.pipes[0].x += 1e-13;
    EXPECT_FALSE(file_form(d) == saved);
    EXPECT_NE(design_text(d).find("pipe=300.0000000000001 20 1.5"), std::string::npos);
    // 0.1 + 0.2 needs 17 digits to read back as the same double.
    d.room.doorways[0].offset = 0.1 + 0.2;  // 0.30000000000000004
    EXPECT_NE(design_text(d).find("doorway=3,0.30000000000000004,80,10,2"), std::string::npos);
    DesignState loaded;
    ASSERT_EQ(apply_text(loaded, design_text(d)), "(no error)");
    EXPECT_EQ(loaded.room, d.room);
    EXPECT_EQ(file_form(loaded), file_form(d));
    // Dropping the doorways alone is also a change from the saved form.
    d.room = sample_features();
    d.room.doorways.clear();
    EXPECT_FALSE(file_form(d) == saved);
}

TEST(RoomFeaturesFile, ReaderCases) {
    const std::string base = design_text(rectangle_room());  // 14 lines: the section's first item is line 16
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::string error;  // "(no error)" when read
    };
    const Case cases[] = {
        {"unknown keys and blank lines skipped",
         {"[OBSTACLES]", "shelf=1 2 3", "", "pipe=10 10 2", "[ENDSEC]"}, "(no error)"},
        {"keys without regard to case and blanks, blanks around numbers, a trailing ';'",
         {"[OBSTACLES]", " Obstacle =  100 100 ; 130\t100;130 130;100 130;", "PIPE=10  10 2"}, "(no error)"},
        {"a corner of one number",
         {"[OBSTACLES]", "obstacle=1 2;3;4 5", "[ENDSEC]"},
         "'1 2;3;4 5' in line 16 of the design file is not a valid obstacle: each corner is an x and a y, the "
         "corners separated by ';'"},
        {"two corners", {"[OBSTACLES]", "obstacle=1 2;3 4", "[ENDSEC]"},
         "'1 2;3 4' in line 16 of the design file is not a valid obstacle: an obstacle needs at least 3 corners"},
        {"no value", {"[OBSTACLES]", "pipe", "[ENDSEC]"},
         "'' in line 16 of the design file is not a valid pipe: a pipe is X Y DIAMETER"},
        {"not a number", {"[OBSTACLES]", "pipe=10 ten 2", "[ENDSEC]"},
         "'10 ten 2' in line 16 of the design file is not a valid pipe: 'ten' is not a number"},
        {"coordinate too large", {"[OBSTACLES]", "obstacle=0 0;1E8 0;0 1", "[ENDSEC]"},
         "'0 0;1E8 0;0 1' in line 16 of the design file is not a valid obstacle: the coordinate '1E8' is too large"},
        {"zero diameter", {"[OBSTACLES]", "pipe=10 10 0", "[ENDSEC]"},
         "'10 10 0' in line 16 of the design file is not a valid pipe: the diameter must be more than 0"},
        {"negative width", {"[OBSTACLES]", "doorway=1,0,-80,10,2", "[ENDSEC]"},
         "'1,0,-80,10,2' in line 16 of the design file is not a valid doorway: the width must be more than 0"},
        {"zero depth", {"[OBSTACLES]", "doorway=1,0,80,0,2", "[ENDSEC]"},
         "'1,0,80,0,2' in line 16 of the design file is not a valid doorway: the depth must be more than 0"},
        {"negative offset", {"[OBSTACLES]", "doorway=1,-1,80,10,2", "[ENDSEC]"},
         "'1,-1,80,10,2' in line 16 of the design file is not a valid doorway: the offset must be 0 or more"},
        {"negative undercut", {"[OBSTACLES]", "doorway=1,0,80,10,-2", "[ENDSEC]"},
         "'1,0,80,10,-2' in line 16 of the design file is not a valid doorway: the undercut must be 0 or more"},
        {"wall 0", {"[OBSTACLES]", "doorway=0,0,80,10,2", "[ENDSEC]"},
         "'0,0,80,10,2' in line 16 of the design file is not a valid doorway: the wall is counted from 1 to 100"},
        {"wall not a whole number", {"[OBSTACLES]", "doorway=1.5,0,80,10,2", "[ENDSEC]"},
         "'1.5,0,80,10,2' in line 16 of the design file is not a valid doorway: the wall '1.5' is not a whole number"},
        {"four fields", {"[OBSTACLES]", "doorway=1,0,80,10", "[ENDSEC]"},
         "'1,0,80,10' in line 16 of the design file is not a valid doorway: a doorway is "
         "WALL,OFFSET,WIDTH,DEPTH,UNDERCUT"},
        {"infinite", {"[OBSTACLES]", "pipe=10 10 1E999", "[ENDSEC]"},
         "'10 10 1E999' in line 16 of the design file is not a valid pipe: '1E999' is not a number"},
        {"the checks against the outline run on reading", {"[OBSTACLES]", "pipe=10 10 2", "pipe=460 10 2", "[ENDSEC]"},
         "Pipe 2 lies outside the floor"},
    };
    for (const Case& c : cases) {
        DesignState d;
        // The design starts with an unrelated pipe. A successful read must replace it, and each
        // successful case holds exactly one pipe line, so the size stays 1. A failed read must
        // leave no features at all.
        d.room.pipes.push_back({1, 1, 1});  // an earlier design's
        EXPECT_EQ(apply_text(d, base + crlf(c.lines)), c.error) << c.name;
        // The outline is read in every case, even when the features section is refused.
        EXPECT_EQ(d.segment_count, 4) << c.name;
        if (c.error == "(no error)") EXPECT_EQ(d.room.pipes.size(), 1u) << c.name;
        else EXPECT_TRUE(d.room.empty()) << c.name;  // nothing half read
    }
}

// The limits: at the limit a design reads, one more is refused naming the line.
TEST(RoomFeaturesFile, Limits) {
    const std::string base = design_text(rectangle_room());
    // The lambda puts n copies of one line between the section header and [ENDSEC].
    auto section = [](const std::string& line, std::size_t n) {
        std::vector<std::string> lines{"[OBSTACLES]"};
        for (std::size_t i = 0; i < n; ++i) lines.push_back(line);
        lines.push_back("[ENDSEC]");
        return crlf(lines);
    };
    DesignState d;
    // Obstacles side by side along the top wall, 5 pixels wide each.
    std::vector<std::string> obstacles{"[OBSTACLES]"};
    // The loop runs to kMaxObstacles inclusive, so it builds one obstacle more than the limit.
    // With 64 obstacles the last one ends at x 325, inside the 450-pixel top wall, so the outline
    // checks pass.
    for (std::size_t i = 0; i <= kMaxObstacles; ++i) {
        const std::string x0 = std::to_string(5 * i), x1 = std::to_string(5 * i + 5);
        obstacles.push_back("obstacle=" + x0 + " 0;" + x1 + " 0;" + x1 + " 5;" + x0 + " 5");
    }
    // end() - 1 drops the extra obstacle, not a section end. The list has no [ENDSEC], and the
    // read still succeeds without it.
    EXPECT_EQ(apply_text(d, base + crlf({obstacles.begin(), obstacles.end() - 1})), "(no error)");
    EXPECT_EQ(d.room.obstacles.size(), kMaxObstacles);
    EXPECT_EQ(apply_text(d, base + crlf(obstacles)),
              "Line 80 of the design file: a design holds at most 64 obstacles");

    EXPECT_EQ(apply_text(d, base + section("doorway=1,0,10,10,0", kMaxDoorways)), "(no error)");
    EXPECT_EQ(apply_text(d, base + section("doorway=1,0,10,10,0", kMaxDoorways + 1)),
              "Line 48 of the design file: a design holds at most 32 doorways");
    EXPECT_EQ(apply_text(d, base + section("pipe=20 20 1", kMaxPipes)), "(no error)");
    EXPECT_EQ(apply_text(d, base + section("pipe=20 20 1", kMaxPipes + 1)),
              "Line 80 of the design file: a design holds at most 64 pipes");

    // Polygons on a circle: 32 corners read, 33 are refused.
    auto polygon = [](std::size_t n) {
        std::string corners;
        for (std::size_t i = 0; i < n; ++i) {
            // The corners are spread evenly over a full turn on a circle of radius 50 about (200,
            // 200). That makes a convex polygon well inside the room, so only the corner count can
            // make the read fail.
            const double a = 6.283185307179586 * static_cast<double>(i) / static_cast<double>(n);
            // format_file_number writes each coordinate as the design file would.
            corners += (i ? ";" : "") + format_file_number(200 + 50 * std::cos(a)) + " " +
                       format_file_number(200 + 50 * std::sin(a));
        }
        return crlf({"[OBSTACLES]", "obstacle=" + corners, "[ENDSEC]"});
    };
    EXPECT_EQ(apply_text(d, base + polygon(kMaxObstacleCorners)), "(no error)");
    EXPECT_EQ(d.room.obstacles.at(0).corners.size(), kMaxObstacleCorners);
    EXPECT_NE(apply_text(d, base + polygon(kMaxObstacleCorners + 1)).find("an obstacle has at most 32 corners"),
              std::string::npos);
}

// The longest numbers the writer gives still make lines the reader takes.
TEST(RoomFeaturesFile, LongestObstacleLineFitsTheReader) {
    RoomFeatures f;
    Obstacle o;
    for (std::size_t i = 0; i < kMaxObstacleCorners; ++i)
        o.corners.push_back({-1.2345678901234567e-100, -9999999.123456789});
    f.obstacles.push_back(o);
    // The expected lines are the header, the one obstacle and [ENDSEC].
    const std::vector<std::string> lines = room_features_lines(f);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_GT(lines[1].size(), 1000u);
    EXPECT_LE(lines[1].size(), kMaxDesignLineLength);
    // read_room_features is given only the lines and no design, so no checks against an outline
    // come into this.
    EXPECT_EQ(read_room_features(lines, 0), f);
}

// The checks against the outline, each naming the item.
TEST(RoomFeaturesCheck, Cases) {
    const DesignState rect = rectangle_room(), l = l_room();
    struct Case {
        const char* name;
        const DesignState* design;
        RoomFeatures f;
        std::string error;
    };
    const Obstacle column = box(100, 100, 130, 130);
    const Case cases[] = {
        {"none, even without an outline", &rect, {}, "(no error)"},
        {"the sample: units against walls and a pipe near one", &rect, sample_features(), "(no error)"},
        {"units standing against each other", &rect, {{box(100, 100, 130, 130), box(130, 100, 160, 130)}, {}, {}},
         "(no error)"},
        {"a unit filling the room's corner of an L", &l, {{box(150, 150, 200, 200)}, {}, {}}, "(no error)"},
        {"outside", &rect, {{box(500, 100, 530, 130)}, {}, {}}, "Obstacle 1 lies outside the floor"},
        {"across a wall", &rect, {{column, box(430, 100, 470, 130)}, {}, {}},
         "Obstacle 2 crosses a wall: it must lie inside the floor"},
        {"in the missing quarter of an L, corners on its walls", &l, {{box(200, 200, 450, 370)}, {}, {}},
         "Obstacle 1 lies outside the floor"},
        {"across the inside corner of an L", &l, {{box(180, 180, 220, 220)}, {}, {}},
         "Obstacle 1 crosses a wall: it must lie inside the floor"},
        {"a bow tie", &rect, {{{{{100, 100}, {130, 130}, {130, 100}, {100, 130}}}}, {}, {}},
         "Obstacle 1 crosses itself"},
        {"a sliver", &rect, {{{{{100, 100}, {130, 100}, {130, 100.0001}}}}, {}, {}}, "Obstacle 1 has no area"},
        {"overlapping", &rect, {{box(10, 10, 20, 20), column, box(120, 120, 140, 140)}, {}, {}},
         "Obstacle 3 overlaps obstacle 2"},
        {"the same one twice", &rect, {{column, column}, {}, {}}, "Obstacle 2 overlaps obstacle 1"},
        {"one inside another", &rect, {{column, box(110, 110, 120, 120)}, {}, {}}, "Obstacle 2 overlaps obstacle 1"},
        {"a doorway the whole wall wide", &rect, {{}, {{2, 0, 370, 10, 2}}, {}}, "(no error)"},
        {"a doorway running past its wall's end", &rect, {{}, {{2, 300, 70.5, 10, 2}}, {}},
         "Doorway 1 is wider than wall 2: its offset and width run past the wall's end"},
        {"a doorway on a wall the outline lacks", &rect, {{}, {{1, 0, 80, 10, 2}, {5, 0, 80, 10, 2}}, {}},
         "Doorway 2 is on wall 5, but the outline has 4 walls"},
        {"a doorway of no width", &rect, {{}, {{1, 0, 0, 10, 2}}, {}}, "Doorway 1 needs a width of more than 0"},
        {"a doorway of no depth", &rect, {{}, {{1, 0, 80, 0, 2}}, {}}, "Doorway 1 needs a depth of more than 0"},
        {"a pipe outside", &rect, {{}, {}, {{10, 10, 2}, {460, 10, 2}}}, "Pipe 2 lies outside the floor"},
        {"a pipe in the missing quarter of an L", &l, {{}, {}, {{300, 300, 2}}}, "Pipe 1 lies outside the floor"},
        {"a pipe through a wall", &rect, {{}, {}, {{449, 10, 4}}},
         "Pipe 1 crosses a wall: it must lie inside the floor"},
        {"a pipe just touching a wall", &rect, {{}, {}, {{448, 10, 4}}}, "(no error)"},
        {"a pipe in an obstacle", &rect, {{column}, {}, {{115, 115, 2}}}, "Pipe 1 is inside obstacle 1"},
        {"a pipe on an obstacle's edge", &rect, {{column}, {}, {{131, 115, 4}}}, "Pipe 1 overlaps obstacle 1"},
        {"a pipe of no size", &rect, {{}, {}, {{10, 10, 0}}}, "Pipe 1 needs a diameter of more than 0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(error_text([&] { check_room_features(*c.design, c.f); }), c.error) << c.name;

    const DesignState none;
    // Without any outline, a non-empty set of features is refused before any item is checked.
    EXPECT_EQ(error_text([&] { check_room_features(none, sample_features()); }),
              "Obstacles, doorways and pipes need a closed outline of at least 3 walls");
    RoomFeatures many;
    many.pipes.assign(kMaxPipes + 1, Pipe{10, 10, 1});
    // The count check states both the limit and the count found.
    EXPECT_EQ(error_text([&] { check_room_features(rect, many); }), "A design holds at most 64 pipes; this one has 65");
}

// An outline drawn but not yet closed is checked as opening closes it: the
// last wall's end joins the first corner.
TEST(RoomFeaturesCheck, OutlineClosedAsOpeningClosesIt) {
    DesignState d = rectangle_room();
    // The fourth segment is still stored but not counted. The check closes the outline from (0,
    // 370) back to (0, 0), so wall 4 is 370 long and a doorway spanning all of it fits.
    d.segment_count = 3;  // the closing wall is added on opening
    RoomFeatures f;
    f.doorways.push_back({4, 0, 370, 10, 2});
    f.pipes.push_back({5, 200, 4});
    EXPECT_EQ(error_text([&] { check_room_features(d, f); }), "(no error)");
    f.doorways[0].wall = 5;
    // Only four walls come from three drawn segments plus the closing one.
    EXPECT_EQ(error_text([&] { check_room_features(d, f); }), "Doorway 1 is on wall 5, but the outline has 4 walls");
}

// A doorway's floor: the opening plus the undercut each side along its wall,
// the depth out of the room, whichever way round the outline runs.
TEST(RoomFeaturesDoorway, FloorRectangleRunsOutOfTheRoom) {
    // Both orders trace the same rectangle, so the floor must point out of the room whichever way
    // the walls run.
    const std::vector<RoomPoint> clockwise{{0, 0}, {450, 0}, {450, 370}, {0, 370}};
    const std::vector<RoomPoint> anticlockwise{{0, 0}, {0, 370}, {450, 370}, {450, 0}};
    struct Case {
        const char* name;
        const std::vector<RoomPoint>* corners;
        Doorway door;
        std::array<RoomPoint, 4> floor;
    };
    const Case cases[] = {
        {"top wall, clockwise", &clockwise, {1, 50, 80, 10, 2}, {{{48, 0}, {132, 0}, {132, -10}, {48, -10}}}},
        {"right wall, clockwise", &clockwise, {2, 100, 60, 12, 0}, {{{450, 100}, {450, 160}, {462, 160}, {462, 100}}}},
        {"bottom wall, anticlockwise", &anticlockwise, {2, 0, 100, 10, 5},
         {{{-5, 370}, {105, 370}, {105, 380}, {-5, 380}}}},
    };
    for (const Case& c : cases) {
        DoorwayFloor f;
        ASSERT_TRUE(doorway_floor(*c.corners, c.door, f)) << c.name;
        for (std::size_t i = 0; i < 4; ++i) {
            // EXPECT_NEAR is used because the corners come from the wall's direction and need not
            // be exact.
            EXPECT_NEAR(f.floor[i].x, c.floor[i].x, 1e-9) << c.name << " corner " << i;
            EXPECT_NEAR(f.floor[i].y, c.floor[i].y, 1e-9) << c.name << " corner " << i;
        }
    }
    DoorwayFloor f;
    // The false cases cover a wall number past the outline, a zero width, and only two corners,
    // which make no closed outline.
    EXPECT_FALSE(doorway_floor(clockwise, {5, 0, 80, 10, 2}, f)) << "a wall the outline lacks";
    EXPECT_FALSE(doorway_floor(clockwise, {1, 0, 0, 10, 2}, f)) << "no width";
    EXPECT_FALSE(doorway_floor({{0, 0}, {10, 0}}, {1, 0, 5, 10, 2}, f)) << "no closed outline";
}

TEST(RoomFeaturesFile, SecondSectionIsSkippedWithAWarning) {
    DesignState d;
    std::vector<std::string> warnings;
    const std::string text =
        design_text(rectangle_room()) +
        crlf({"[OBSTACLES]", "pipe=10 10 2", "[ENDSEC]", "[OBSTACLES]", "pipe=20 20 2", "[ENDSEC]"});
    // The second section yields a returned warning, not an error, so the read succeeds and only
    // the first section's pipe is kept.
    ASSERT_EQ(apply_text(d, text, &warnings), "(no error)");
    EXPECT_EQ(d.room.pipes, (std::vector<Pipe>{{10, 10, 2}}));
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "Warning: line 18 of the design file: a second [OBSTACLES] section is skipped; only the "
                            "first counts"}));
}

// A new outline from the wall table or a template must still hold the
// room's features; else it is refused and the design stays as it was.
TEST(RoomFeaturesCheck, NewOutlineMustHoldThem) {
    DesignState d = rectangle_room();
    d.room = sample_features();
    const Design before = design_value(d);
    // Narrower than the pipes at x 300 and 320.
    EXPECT_EQ(error_text([&] { apply_corners(d, {{0, 0}, {250, 0}, {250, 370}, {0, 370}}); }),
              "The room's obstacles, doorways and pipes do not fit this outline: Pipe 1 lies outside the floor");
    // After the refusal, the whole design compares equal to its state before.
    EXPECT_EQ(design_value(d), before);
    // Deeper: everything still fits.
    EXPECT_EQ(error_text([&] { apply_corners(d, {{0, 0}, {450, 0}, {450, 500}, {0, 500}}); }), "(no error)");
    // Wall 2 now ends 500 down, so the new corners were taken and the features were kept
    // unchanged.
    EXPECT_EQ(d.segments[1].y2, 500);
    EXPECT_EQ(d.room, sample_features());
}

}  // namespace
}  // namespace plk
