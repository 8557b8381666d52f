// The drawings of rooms with obstacles, doorways and pipes: the classic
// walk lays nothing over an obstacle, the installer's drawing shows the
// obstacles and the doorways' openings, and both show the drilled holes their
// cut lists give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "design/length_text.h"
#include "helperlib/common.h"
#include "layout/classic_cut_list.h"
#include "layout/layout_check.h"
#include "layout/layout_run.h"
#include "layout/plan_drawing.h"
#include "layout/plan_inputs.h"
#include "layout/plan_run.h"
#include "plan/cut_list.h"
#include "tests/layout/classic_proof.h"
#include "tests/layout/layout_fixtures.h"

namespace plk {
namespace {

// The point (drawing pixels) lies inside the polygon (millimetres, mapped
// by the frame) and at least `margin` pixels from each of its sides.
bool deep_inside(const std::vector<plan::Pt>& mm, const DrawingFrame& f, double x, double y, double margin) {
    bool in = false;
    for (std::size_t i = 0, n = mm.size(); i < n; ++i) {
        const double ax = f.x_mm(mm[i].x), ay = f.y_mm(mm[i].y);
        const double bx = f.x_mm(mm[(i + 1) % n].x), by = f.y_mm(mm[(i + 1) % n].y);
        if ((ay > y) != (by > y) && x < ax + (y - ay) * (bx - ax) / (by - ay)) in = !in;
        const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
        const double t = len2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / len2, 0.0, 1.0) : 0.0;
        if (std::hypot(x - ax - t * dx, y - ay - t * dy) < margin) return false;
    }
    return in;
}

struct Drawn {
    Bitmap drawing;
    std::vector<LabelRecord> labels;
    int boards = 0;
};

Drawn classic_drawing(DesignState d) {
    Drawn out;
    LayoutRunHooks h;
    h.label_log = &out.labels;
    out.boards = drawlayout(d, out.drawing, h, "").boards;
    return out;
}

// No board line and no label's point inside an obstacle, beyond the
// pixel either side of its walls that rounding may give them.
void expect_obstacles_clear(const DesignState& d, const Bitmap& drawing, const std::vector<LabelRecord>& labels) {
    const DrawingFrame f = checked_layout(d).frame;
    const Color pen = getdwgpencolor();
    const plan::FloorFeatures features = features_mm(d);
    ASSERT_FALSE(features.obstacles.empty());
    for (std::size_t k = 0; k < features.obstacles.size(); ++k) {
        SCOPED_TRACE("obstacle " + std::to_string(k + 1));
        const std::vector<plan::Pt>& o = features.obstacles[k];
        int pixels = 0, board = 0;
        for (int y = 0; y < drawing.height(); ++y)
            for (int x = 0; x < drawing.width(); ++x) {
                if (!deep_inside(o, f, x, y, 2)) continue;
                ++pixels;
                board += drawing.pixel32(x, y) == pen;
            }
        EXPECT_GT(pixels, 0);
        EXPECT_EQ(board, 0);
        for (const LabelRecord& l : labels) EXPECT_FALSE(deep_inside(o, f, l.x, l.y, 0)) << l.text;
    }
}

// Each hole the pieces are drilled with is drawn in the board pen round its
// centre, clear inside; returns how many holes there are.
int expect_holes_drawn(const Bitmap& drawing, const DrawingFrame& f, const std::vector<plan::Piece>& pieces) {
    int holes = 0;
    const Color pen = getdwgpencolor();
    for (const plan::Piece& p : pieces)
        for (const plan::Hole& h : p.holes) {
            ++holes;
            const double rpx = h.d / 2 / kMmPerFoot * f.scale;
            int drawn = 0, inside = 0;
            for (int k = 0; k < 8; ++k) {
                const double ang = k * std::numbers::pi / 4;
                // Within a pixel of the circle, at eight points round it.
                bool hit = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        hit |= drawing.pixel32(static_cast<int>(f.x_mm(h.x) + rpx * std::cos(ang)) + dx,
                                               static_cast<int>(f.y_mm(h.y) + rpx * std::sin(ang)) + dy) == pen;
                drawn += hit;
            }
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    inside += drawing.pixel32(static_cast<int>(f.x_mm(h.x)) + dx, static_cast<int>(f.y_mm(h.y)) + dy) == pen;
            EXPECT_EQ(drawn, 8) << "hole at " << h.x << ", " << h.y;
            if (rpx > 3) {
                EXPECT_EQ(inside, 0) << "hole at " << h.x << ", " << h.y;
            }
        }
    return holes;
}

// A 3 x 2 m room with a 120 mm column in the middle of a cell that the bare
// room lays a whole board in: every corner of the cell is on the floor.
DesignState room_with_column_in_a_cell() {
    const plan::rooms::Outline room{{0, 0}, {3000, 0}, {3000, 2000}, {0, 2000}};
    DesignState d = test::design_of(room);
    const ClassicWalk bare = classic_walk(d);
    const DrawingFrame f = checked_layout(d).frame;
    const WalkPiece* cell = nullptr;
    for (const WalkPiece& p : bare.pieces)
        if (p.row == 1 && p.board > 0 && nearlength(p.right - p.left, bare.geometry.board_px)) cell = &p;
    if (!cell) {
        ADD_FAILURE() << "no whole board in the second row";
        return d;
    }
    const double cx = f.mm_x(midpoint(cell->left, cell->right)), cy = f.mm_y(midpoint(cell->top, cell->bottom));
    const double px_per_mm = d.grid_pixels / d.feet_per_grid / 304.8;
    Obstacle column;
    for (const auto& [dx, dy] : {std::pair{-60, -60}, {60, -60}, {60, 60}, {-60, 60}})
        column.corners.push_back({30 + (cx + dx) * px_per_mm, 30 + (cy + dy) * px_per_mm});
    d.room.obstacles.push_back(column);
    return d;
}

TEST(FeatureDrawing, ClassicWalkLaysNothingOverAnObstacle) {
    struct Case {
        std::string name;
        DesignState design;
    };
    std::vector<Case> cases;
    cases.push_back({"kitchen", test::load_design_fixture("../../../docs/kitchen.pk1")});
    cases.push_back({"column inside one cell", room_with_column_in_a_cell()});
    cases.push_back({"kitchen with an island", test::load_design_fixture("kitchen_island.pk1")});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.design.installer.plan = kClassicPlan;
        const Drawn drawn = classic_drawing(c.design);
        expect_obstacles_clear(c.design, drawn.drawing, drawn.labels);
        test::prove_classic(c.design, c.name);
    }
}

TEST(FeatureDrawing, ColumnCellIsCutRoundTheColumn) {
    DesignState d = room_with_column_in_a_cell();
    ASSERT_EQ(d.room.obstacles.size(), 1u);
    DesignState bare = d;
    bare.room = {};
    // The column takes no board away and adds none: its cell still takes one.
    EXPECT_EQ(classic_drawing(d).boards, classic_drawing(bare).boards);
    // Its cell is cut across through the column: two notched pieces.
    const ClassicCutList list = test::prove_classic(d, "column", false);
    const plan::FloorFeatures features = features_mm(d);
    const std::vector<plan::Pt>& col = features.obstacles.at(0);
    int notched = 0;
    for (const plan::Piece& p : list.pieces)
        notched += !p.shape.empty() && p.y0 < col[0].y && p.y1 > col[2].y;
    EXPECT_EQ(notched, 2);
}

// What a classic label says: the new board it names ("#12 …"), its length
// in millimetres, and the offcut tags in its last brackets.
struct DrawnLabel {
    int board = 0;
    double mm = -1;
    std::vector<std::string> tags;
};

DrawnLabel read_drawn_label(const std::string& text) {
    DrawnLabel s;
    if (!text.empty() && text[0] == '#') s.board = std::atoi(text.c_str() + (text.size() > 1 && text[1] == ' ' ? 2 : 1));
    const std::size_t len = text.find("Len: ");
    if (len != std::string::npos) s.mm = std::atof(text.c_str() + len + 5);
    const std::size_t open = text.rfind('('), close = text.rfind(')');
    if (open != std::string::npos && close != std::string::npos && close > open) {
        std::string inner = text.substr(open + 1, close - open - 1);
        for (std::size_t at = 0; at <= inner.size();) {
            const std::size_t comma = inner.find(", ", at);
            s.tags.push_back(inner.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
            if (comma == std::string::npos) break;
            at = comma + 2;
        }
    }
    return s;
}

// A cell an obstacle parts in several pieces: the drawing labels each piece
// of the cut list there, on the piece, with what the list says of it (its
// board, its length, the offcut it is cut from and the one it leaves), so
// the offcut tags on the drawing lead from piece to piece as the list does;
// its edges along the row's lines are drawn. The kitchen's row 10 cell runs from the left wall's side of the column
// into the island: its piece between the two used to carry no label, and the
// piece before the column the board's number with the offcut the list gives
// the last piece.
TEST(FeatureDrawing, EveryPieceOfACellAnObstacleSplitsIsLabelledAsTheCutListSays) {
    struct Case {
        std::string name;
        DesignState design;
        int split_cells;  // at least
    };
    std::vector<Case> cases;
    cases.push_back({"kitchen with an island", test::load_design_fixture("kitchen_island.pk1"), 1});
    cases.push_back({"kitchen", test::load_design_fixture("../../../docs/kitchen.pk1"), 1});
    cases.push_back({"column inside one cell", room_with_column_in_a_cell(), 1});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.design.installer.plan = kClassicPlan;
        std::vector<LabelRecord> labels;
        std::vector<WalkPiece> walked;
        LayoutRunHooks h;
        h.label_log = &labels;
        h.piece_log = &walked;
        const LayoutSummary s = drawlayout(c.design, h);
        const ClassicCutList list = classic_cut_list(c.design, walked, s.boards);
        ASSERT_EQ(list.cells.size(), list.pieces.size());
        const DrawingFrame f = checked_layout(c.design).frame;
        const double px = kMmPerFoot / f.scale;  // a drawing pixel in mm
        int split = 0, checked = 0;
        for (std::size_t first = 0, end = 0; first < list.pieces.size(); first = end) {
            for (end = first + 1; end < list.pieces.size() && list.cells[end] == list.cells[first];) ++end;
            if (end - first < 2) continue;
            ++split;
            for (std::size_t i = first; i < end; ++i) {
                const plan::Piece& p = list.pieces[i];
                SCOPED_TRACE("piece " + std::to_string(p.number));
                const std::vector<plan::Pt> shape =
                    p.shape.empty() ? std::vector<plan::Pt>{{p.x1, p.y0}, {p.x0, p.y0}, {p.x0, p.y1}, {p.x1, p.y1}}
                                    : p.shape;
                std::vector<const LabelRecord*> on;
                for (const LabelRecord& l : labels)
                    if (deep_inside(shape, f, l.x, l.y, 0)) on.push_back(&l);
                ASSERT_EQ(on.size(), 1u);
                const DrawnLabel says = read_drawn_label(on[0]->text);
                SCOPED_TRACE(on[0]->text);
                EXPECT_NEAR(says.mm, p.length, px + 0.5);
                if (p.from == "new") {
                    EXPECT_EQ(says.board, p.board);
                    if (!p.offcut.empty()) {
                        EXPECT_EQ(says.tags, std::vector<std::string>{p.offcut});
                    }
                } else {
                    EXPECT_EQ(says.board, 0);
                    ASSERT_FALSE(says.tags.empty());
                    EXPECT_EQ(says.tags[0], p.from);
                    if (!p.offcut.empty()) {
                        EXPECT_EQ(says.tags, (std::vector<std::string>{p.from, p.offcut}));
                    }
                }
                // Its edges along the row's lines are drawn (within a pixel).
                const double mx = f.x_mm(midpoint(p.x0, p.x1));
                for (const double y : {p.y0, p.y1}) {
                    int drawn = 0;
                    for (int dy = -1; dy <= 1; ++dy)
                        drawn += s.drawing.pixel32(static_cast<int>(mx), static_cast<int>(f.y_mm(y)) + dy) != kWhite;
                    EXPECT_GT(drawn, 0) << "edge at y " << y;
                }
                ++checked;
            }
        }
        EXPECT_GE(split, c.split_cells);
        EXPECT_GE(checked, 2 * c.split_cells);
    }
}

TEST(FeatureDrawing, InstallerDrawingShowsObstaclesDoorwaysAndHoles) {
    DesignState d = test::load_design_fixture("../../../docs/kitchen.pk1");
    d.installer.plan = kInstallerPlan;
    const ChosenPlanRun r = run_chosen_plan(d, {}, true);
    Bitmap drawing;
    std::vector<LabelRecord> labels;
    draw_plan(d, r.plan.pieces, design_board(d), drawing, &labels);
    const DrawingFrame f = checked_layout(d).frame;
    const plan::FloorFeatures features = features_mm(d);
    auto pixel = [&](double xmm, double ymm) {
        return drawing.pixel32(static_cast<int>(f.x_mm(xmm)), static_cast<int>(f.y_mm(ymm)));
    };
    // Each obstacle's sides on the floor are walls: pure red at the middle
    // of each side (the units' sides against the room's walls are not).
    const std::vector<plan::Pt> outline = outline_mm(d);
    int sides = 0;
    for (const std::vector<plan::Pt>& o : features.obstacles)
        for (std::size_t i = 0; i < o.size(); ++i) {
            const plan::Pt& a = o[i];
            const plan::Pt& b = o[(i + 1) % o.size()];
            const double mx = midpoint(a.x, b.x), my = midpoint(a.y, b.y);
            if (!deep_inside(outline, f, f.x_mm(mx), f.y_mm(my), 2)) continue;
            ++sides;
            EXPECT_EQ(pixel(mx, my), kPureRed) << "obstacle side " << i;
        }
    EXPECT_EQ(sides, 10);
    expect_obstacles_clear(d, drawing, labels);

    // The doorway's opening: the floor beyond the wall is drawn with walls
    // round it and the pieces that reach into it.
    ASSERT_EQ(features.doorways.size(), 1u);
    const plan::FloorDoorway& door = features.doorways[0];
    const plan::Pt& a = outline[door.wall];
    const plan::Pt& b = outline[(door.wall + 1) % outline.size()];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    const double ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
    // The outward normal of a clockwise (y down) outline: the wall's left.
    double nx = uy, ny = -ux;
    const double t = door.offset + door.width / 2;
    const double mx = a.x + ux * t, my = a.y + uy * t;
    double area = 0;
    for (std::size_t i = 0; i < outline.size(); ++i)
        area += outline[i].x * outline[(i + 1) % outline.size()].y - outline[(i + 1) % outline.size()].x * outline[i].y;
    if (area < 0) nx = -nx, ny = -ny;
    EXPECT_EQ(pixel(mx + nx * door.depth, my + ny * door.depth), kPureRed) << "the opening's far side";
    bool reaches = false;
    for (const plan::Piece& p : r.plan.pieces)
        reaches |= std::min(p.x0, p.x1) <= mx + nx * door.depth / 2 && std::max(p.x0, p.x1) >= mx + nx * door.depth / 2 &&
                   p.y0 <= my + ny * door.depth / 2 && p.y1 >= my + ny * door.depth / 2;
    EXPECT_TRUE(reaches);

    EXPECT_GE(expect_holes_drawn(drawing, f, r.plan.pieces), 1);
}

// The classic drawing shows the holes its cut list drills, as the installer's does.
TEST(FeatureDrawing, ClassicDrawingShowsTheDrilledHoles) {
    DesignState d = test::load_design_fixture("../../../docs/kitchen.pk1");
    d.installer.plan = kClassicPlan;
    const ChosenPlanRun r = run_chosen_plan(d, {}, true);
    ASSERT_TRUE(r.ran);
    EXPECT_GE(expect_holes_drawn(r.drawing, checked_layout(d).frame, r.pieces), 2);
}

TEST(FeatureDrawing, InstallerDrawingOfABareRoomHasOnlyItsOutline) {
    // Without features the walls are the outline alone: nothing red inside.
    const plan::rooms::Outline room{{0, 0}, {3000, 0}, {3000, 2000}, {0, 2000}};
    DesignState d = test::design_of(room);
    d.installer.plan = kInstallerPlan;
    const ChosenPlanRun r = run_chosen_plan(d, {}, true);
    Bitmap drawing;
    draw_plan(d, r.plan.pieces, design_board(d), drawing);
    const DrawingFrame f = checked_layout(d).frame;
    int red = 0;
    for (int y = static_cast<int>(f.y_mm(0)) + 2; y < static_cast<int>(f.y_mm(2000)) - 1; ++y)
        for (int x = static_cast<int>(f.x_mm(0)) + 2; x < static_cast<int>(f.x_mm(3000)) - 1; ++x)
            red += drawing.pixel32(x, y) == kPureRed;
    EXPECT_EQ(red, 0);
}

}  // namespace
}  // namespace plk
