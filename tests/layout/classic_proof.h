#pragma once
// A design made from a room in millimetres, and the proof of its classic cut
// list from the CSV alone, shared by the plan tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "commands/file_commands.h"
#include "design/design_state.h"
#include "layout/classic_cut_list.h"
#include "layout/layout_run.h"
#include "layout/plan_run.h"
#include "plan/cut_list.h"
#include "plan/piece_shape.h"
#include "testing/rooms.h"
#include "tests/plan/cut_list_checker.h"

namespace plk::test {

// A metric design whose outline is the room (millimetres) from (30, 30), with
// 1285 x 192 mm boards, on the built-in 2400 x 1700 canvases or (`canvases`
// false) none, which leaves the drawing its least size as well.
inline DesignState design_of(const plan::rooms::Outline& room, int stagger_style = 1, bool kerf = true,
                             bool canvases = true) {
    DesignState d;
    reset_design(d);
    d.unit_system = kMetric;
    d.material.board_length = 1285 / 25.4;
    d.material.board_width = 192 / 25.4;
    d.style.stagger_style = stagger_style;
    d.style.kerf = kerf ? 1 : 0;
    derive_stagger(d.style);
    if (canvases) {
        d.grid_bitmap = Bitmap(2400, 1700, 32);
        d.layout_bitmap = Bitmap(2400, 1700, 32);
    }
    const double px_per_mm = d.grid_pixels / d.feet_per_grid / 304.8;
    d.segment_count = static_cast<int>(room.size());
    for (std::size_t i = 0; i < room.size(); ++i) {
        const plan::Pt& a = room[i];
        const plan::Pt& b = room[(i + 1) % room.size()];
        d.segments[i] = OutlineSegment{30 + a.x * px_per_mm, 30 + a.y * px_per_mm, 30 + b.x * px_per_mm,
                                       30 + b.y * px_per_mm};
    }
    return d;
}

inline std::string join(const std::vector<std::string>& v) {
    std::string s;
    for (std::size_t i = 0; i < v.size() && i < 6; ++i) s += "\n  " + v[i];
    return s;
}
// The classic plan's cut list proved from the CSV alone, shapes included:
// the exact board, no expansion gap (the classic plan leaves none), no slack;
// every piece on the floor and their area the floor's. The laying rules
// and a board's factory ends are not checked (the classic walk keeps
// neither). The boards are the drawing's count (the Boards figure) and those
// the list says it needs beyond it, numbered 1.. without a gap. Export Cut
// List's run, made without the drawing, and the full run give the same list
// (`runs` false leaves these two out: the list from the walk alone). Returns
// the list.
inline ClassicCutList prove_classic(const DesignState& design, const std::string& what, bool runs = true) {
    SCOPED_TRACE(what);
    DesignState d = design;
    const ClassicWalk w = classic_walk(d);
    const ClassicCutList list = classic_cut_list(d, w.pieces, w.boards);
    if (runs) {
        const ChosenPlanRun r = run_chosen_plan(d);
        EXPECT_TRUE(r.ran);
        EXPECT_EQ(plan::cut_list_csv(chosen_plan_pieces(d)), plan::cut_list_csv(r.pieces));
        EXPECT_EQ(plan::cut_list_csv(list.pieces), plan::cut_list_csv(r.pieces));
        EXPECT_EQ(r.lines.at(1).rfind("Boards: " + std::to_string(w.boards) + " ", 0), 0u) << r.lines.at(1);
    }

    std::set<int> numbers;
    for (const plan::Piece& p : list.pieces) numbers.insert(p.board);
    EXPECT_EQ(static_cast<int>(numbers.size()), list.boards);
    EXPECT_EQ(list.boards, w.boards + list.more_boards);

    const plan::Board board = design_board(d);
    plan::Rules rules;
    rules.gap = 0;
    const plan::FloorFeatures features = features_mm(d);
    const plan::testing::CutListReport rep = plan::testing::check_cut_list(
        plan::cut_list_csv(list.pieces), outline_mm(d), features, board, rules, w.boards + list.more_boards, 0,
        design_rules(d).gap);
    std::vector<std::string> faults;
    for (const std::string& f : rep.faults)
        if (f.find("same factory end") == std::string::npos) faults.push_back(f);
    EXPECT_TRUE(faults.empty()) << join(faults);
    EXPECT_TRUE(rep.off_floor.empty()) << join(rep.off_floor);

    const plan::FloorShape floor = features.obstacles.empty() && features.doorways.empty()
                                       ? plan::FloorShape(outline_mm(d), 0)
                                       : plan::FloorShape(outline_mm(d), 0, features.obstacles, features.doorways);
    double area = 0;
    for (const plan::Piece& p : list.pieces) {
        EXPECT_LE(p.length, board.length + 1e-3) << "piece " << p.number;
        EXPECT_LE(p.width, board.width + 1e-3) << "piece " << p.number;
        if (p.shape.empty()) {
            EXPECT_TRUE(floor.covers(p.x0, p.y0, p.x1, p.y1)) << "piece " << p.number;
            area += p.length * p.width;
            continue;
        }
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        for (const plan::Pt& q : p.shape) {
            x0 = std::min(x0, q.x);
            y0 = std::min(y0, q.y);
            x1 = std::max(x1, q.x);
            y1 = std::max(y1, q.y);
        }
        EXPECT_NEAR(x0, p.x0, 1e-9);
        EXPECT_NEAR(y0, p.y0, 1e-9);
        EXPECT_NEAR(x1, p.x1, 1e-9);
        EXPECT_NEAR(y1, p.y1, 1e-9);
        double on_floor = 0;
        for (const plan::Polygon& q : floor.clip(p.x0, p.y0, p.x1, p.y1)) on_floor += plan::polygon_area(q);
        const double a = plan::polygon_area(p.shape);
        EXPECT_LT(a, p.length * p.width) << "piece " << p.number;
        EXPECT_LE(a, on_floor + 1e-3) << "piece " << p.number;
        area += a;
    }
    EXPECT_NEAR(area, floor.area(), floor.area() * 1e-3);
    return list;
}


}  // namespace plk::test
