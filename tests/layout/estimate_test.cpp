// The estimate as a user buys by it: every count the layout reports covers the
// floor (Boards >= ceil(area / board area), Boards > 0), whatever the room,
// the canvas picture, the stagger or the kerf; what it cannot lay out it
// refuses with a message instead of a count.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "layout/layout_run.h"
#include "layout_fixtures.h"
#include "platform/error.h"
#include "platform/files.h"

namespace plk {
namespace {

using test::TempDir;
using Pt = std::pair<double, double>;  // feet

// A closed outline through the points (feet), drawn at px_per_ft design
// pixels per foot on whole pixels, as the mouse would draw it.
DesignState room_ft(const std::vector<Pt>& pts, double px_per_ft = 36) {
    DesignState d;
    reset_design(d);
    d.grid_pixels = 1;
    d.feet_per_grid = 1 / px_per_ft;
    d.layout_bitmap = Bitmap(2400, 1700, 32);
    d.segment_count = static_cast<int>(pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Pt a = pts[i], b = pts[(i + 1) % pts.size()];
        d.segments[i] = OutlineSegment{std::round(a.first * px_per_ft), std::round(a.second * px_per_ft),
                                       std::round(b.first * px_per_ft), std::round(b.second * px_per_ft)};
    }
    return d;
}

std::vector<Pt> rect(double w, double h) { return {{0, 0}, {w, 0}, {w, h}, {0, h}}; }

// A regular polygon of `corners` corners, `across` feet from corner to corner.
std::vector<Pt> regular(int corners, double across, double turn = 0) {
    std::vector<Pt> p;
    for (int i = 0; i < corners; ++i) {
        const double a = turn + 2 * M_PI * i / corners;
        p.push_back({across / 2 * (1 + std::cos(a)), across / 2 * (1 + std::sin(a))});
    }
    return p;
}

// The least number of boards that covers the floor of the summary.
double area_bound(const DesignState& d, const LayoutSummary& s) {
    const double board = d.material.board_length / 12 * d.material.board_width / 12;
    return std::ceil(s.area / board - 1e-9);
}

// Runs the layout; a refusal is returned as its message ("" when accepted).
std::string run(DesignState& d, LayoutSummary& s) {
    try {
        s = drawlayout(d);
        return "";
    } catch (const AppError& e) {
        return e.what();
    }
}

void expect_covers(DesignState& d, const std::string& what) {
    LayoutSummary s;
    const std::string refused = run(d, s);
    ASSERT_EQ(refused, "") << what;
    EXPECT_GT(s.area, 0) << what;
    EXPECT_GT(s.boards, 0) << what;
    EXPECT_GE(s.boards, area_bound(d, s)) << what << ": area " << s.area;
}

TEST(Estimate, SmallAndNarrowRoomsGetBoards) {
    // Rooms whose cells all have their corners outside, though floor passes
    // between them: they reported 0 boards.
    struct Case {
        const char* name;
        std::vector<Pt> outline;
        int stagger;
    } cases[] = {
        {"hexagon of 12 sq ft, 4 ft across", regular(6, 4.3), 0},
        {"hexagon on its side", regular(6, 4.3, M_PI / 6), 0},
        {"diamond 2 ft", regular(4, 2), 0},
        {"diamond 3 ft, half stagger", regular(4, 3), 1},
        {"diamond 4 ft, third stagger", regular(4, 4), 2},
        {"octagon 3 ft, smaller than a board", regular(8, 3, M_PI / 8), 1},
        {"octagon 0.5 ft", regular(8, 0.5), 0},
        {"room 1 x 1 ft", rect(1, 1), 1},
        {"room 0.3 x 0.2 ft", rect(0.3, 0.2), 0},
    };
    for (const Case& c : cases) {
        DesignState d = room_ft(c.outline, 360);
        d.style.stagger_style = c.stagger;
        derive_stagger(d.style);
        expect_covers(d, c.name);
    }
}

TEST(Estimate, CanvasPictureSizeDoesNotChangeTheCount) {
    // The layout is drawn on 2400 x 1700 at least; a small canvas picture
    // once cut the drawing off (38 boards at 1000 x 700, 35 at 400 x 300).
    TempDir tmp;
    for (const char* name : {"rect_10x8.pk1", "l_shape.pk1", "slanted.pk1"}) {
        DesignState big = test::load_design_fixture(name);
        const LayoutSummary want = drawlayout(big);
        for (const auto& [w, h] : {std::pair{1000, 700}, std::pair{400, 300}, std::pair{3000, 1800}}) {
            SCOPED_TRACE(std::string(name) + " on " + std::to_string(w) + " x " + std::to_string(h));
            DesignState d = test::load_design_fixture(name);
            d.layout_bitmap = Bitmap(w, h, 32);
            d.grid_bitmap = Bitmap(w, h, 32);
            const LayoutSummary s = drawlayout(d, {}, tmp.file("fdraw.gif"));
            EXPECT_EQ(s.lines, want.lines);
            EXPECT_EQ(s.drawing.width(), std::max(w, 2400));
            EXPECT_EQ(s.drawing.height(), std::max(h, 1700));
            // The view's canvas is not touched, and the picture is the drawing.
            EXPECT_EQ(d.layout_bitmap.width(), w);
            EXPECT_EQ(d.layout_bitmap.pixel(w / 2, h / 2), kWhite);
            EXPECT_GT(read_file_bytes(tmp.file("fdraw.gif")).size(), 10u);
        }
    }
}

TEST(Estimate, LargeFloorsDoNotDrift) {
    // Cells rounded up to whole pixels drifted: a 250 ft square got 21,350
    // boards where its area needs 24,864, and a 9.98 x 6.01 m floor with
    // 1285 x 192 mm boards 31 rows (248 boards) where it needs 32 (249).
    struct Case {
        const char* name;
        std::vector<Pt> outline;
        double length_in, width_in;
        int min_rows;
    } cases[] = {
        {"250 ft square", rect(250, 250), 47.6377, 7.5984, 0},
        {"9.98 x 6.01 m", rect(9980 / 304.8, 6010 / 304.8), 1285 / 25.4, 192 / 25.4, 32},
        {"100 x 37 ft", rect(100, 37), 47.6377, 7.5984, 0},
        {"600 x 20 ft", rect(600, 20), 47.6377, 7.5984, 0},
    };
    for (const Case& c : cases) {
        for (int stagger : {0, 1, 2}) {
            SCOPED_TRACE(std::string(c.name) + " stagger " + std::to_string(stagger));
            DesignState d = room_ft(c.outline, 36);
            d.material.board_length = c.length_in;
            d.material.board_width = c.width_in;
            d.style.stagger_style = stagger;
            derive_stagger(d.style);
            std::vector<LabelRecord> labels;
            LayoutRunHooks h;
            h.label_log = &labels;
            const LayoutSummary s = drawlayout(d, h);
            EXPECT_GE(s.boards, area_bound(d, s));
            if (c.min_rows > 0) {
                // One row per distinct label height at least.
                std::vector<int> ys;
                for (const auto& l : labels)
                    if (std::find(ys.begin(), ys.end(), l.y) == ys.end()) ys.push_back(l.y);
                EXPECT_GE(static_cast<int>(ys.size()), c.min_rows);
                EXPECT_GE(s.boards, 249);
            }
        }
    }
}

TEST(Estimate, WhatTheDrawingCannotResolveIsRefused) {
    // A board under 2 pixels even on the largest drawing, or an outline
    // thinner than that, is refused with a message naming the size, never
    // reported as 0 boards.
    struct Case {
        const char* name;
        std::vector<Pt> outline;
        double px_per_ft;
    } cases[] = {
        {"1 in x 2778 ft", rect(1.0 / 12, 2778), 12},
        {"555,000 x 8 ft", rect(555000, 8), 12},
        {"8 ft x 287,500 ft (2.3 million sq ft)", rect(8, 287500), 12},
    };
    for (const Case& c : cases) {
        DesignState d = room_ft(c.outline, c.px_per_ft);
        LayoutSummary s;
        const std::string refused = run(d, s);
        EXPECT_NE(refused.find("too small to lay out on a drawing of this floor"), std::string::npos)
            << c.name << ": " << refused;
        EXPECT_NE(refused.find("47.6377 x 7.5984 inches"), std::string::npos) << refused;
        EXPECT_NE(refused.find("beyond the 16000 pixels a side"), std::string::npos) << refused;
        EXPECT_FALSE(s.ran) << c.name;
    }
    // Thin rooms the drawing can resolve are laid out.
    for (const auto& outline : {rect(1.0 / 12, 100), rect(100, 1.0 / 12), rect(0.5, 300), rect(300, 0.5)}) {
        DesignState d = room_ft(outline, 12);
        expect_covers(d, "thin room " + std::to_string(outline[2].first) + " x " + std::to_string(outline[2].second));
    }
}

TEST(Estimate, SmallBoardsGetALargerDrawing) {
    // On the usual 2400-pixel drawing a board of 7.6 in would be under 2
    // pixels in these floors: the drawing grows until it is 3 pixels, and the
    // floor is laid out and covered.
    struct Case {
        const char* name;
        std::vector<Pt> outline;
        int min_width;  // the drawing at least this wide
    } cases[] = {
        // 2050 / 833 = 2.46 px per foot gives 1.56 px across a board.
        {"833 ft square", rect(833, 833), 2400},
        // 656 x 6.6 ft (200 x 2 m): 3.12 px per foot, 1.98 px across.
        {"200 x 2 m hall", rect(656.168, 6.5617), 2400},
        // 1640.4 ft (500 m): 1.25 px per foot, 0.79 px across; the drawing
        // is almost 4 times as wide.
        {"500 m x 2 m hall", rect(1640.42, 6.5617), 9000},
    };
    for (const Case& c : cases) {
        DesignState d = room_ft(c.outline, 12);
        const DrawingFrame f = drawing_frame(d);
        EXPECT_TRUE(f.fits) << c.name;
        EXPECT_GT(f.width, c.min_width) << c.name;
        EXPECT_GE(d.material.board_width / 12 * f.scale, 3.0) << c.name;
        EXPECT_LE(d.material.board_width / 12 * f.scale, 3.001) << c.name;
        // The outline is centred in the wider drawing area.
        EXPECT_NEAR(f.left_margin * 2 + f.width_ft * f.scale, f.area_width, 2) << c.name;
        expect_covers(d, c.name);
    }
    // A floor the usual drawing shows is drawn as ever.
    DesignState d = room_ft(rect(20, 30), 12);
    const DrawingFrame f = drawing_frame(d);
    EXPECT_EQ(f.width, kMinDrawingWidth);
    EXPECT_EQ(f.height, kMinDrawingHeight);
    EXPECT_EQ(f.area_width, kDrawingAreaWidth);
}

TEST(Estimate, OutlinesEnclosingNoAreaAreRefused) {
    TempDir tmp;
    struct Case {
        const char* name;
        std::vector<Pt> outline;
    } cases[] = {
        {"one sloped wall", {{0, 0}, {10, 6}}},
        {"two open walls", {{0, 0}, {10, 0}, {10, 8}}},
        {"there and back", {{0, 0}, {10, 8}, {0, 0}, {10, 8}}},
    };
    for (const Case& c : cases) {
        DesignState d = room_ft({}, 36);
        d.segment_count = static_cast<int>(c.outline.size()) - 1;  // open: no closing wall
        for (std::size_t i = 0; i + 1 < c.outline.size(); ++i)
            d.segments[i] = OutlineSegment{c.outline[i].first * 36, c.outline[i].second * 36,
                                           c.outline[i + 1].first * 36, c.outline[i + 1].second * 36};
        std::vector<std::string> memo;
        LayoutRunHooks h;
        h.memo_add = [&](const std::string& line) { memo.push_back(line); };
        try {
            drawlayout(d, h, tmp.file("fdraw.gif"));
            ADD_FAILURE() << c.name << ": not refused";
        } catch (const AppError& e) {
            EXPECT_STREQ(e.what(), "The outline encloses no area and cannot be laid out") << c.name;
        }
        EXPECT_TRUE(memo.empty());
        EXPECT_FALSE(file_exists(tmp.file("fdraw.gif")));
    }
}

TEST(Estimate, OverflowingMoneyIsRefusedBeforeAnythingIsDrawn) {
    TempDir tmp;
    struct Case {
        const char* name;
        double price, tax;
    } cases[] = {
        {"price near the largest double", DBL_MAX / 2, 7.5},
        {"largest price", DBL_MAX, 7.5},
        {"price of 1e300 (a 300-digit subtotal)", 1e300, 7.5},
        {"tax near the largest double", 23.55, DBL_MAX},
        {"tax percent of 1e300 with no price", 0, 1e300},
        {"price not a number", NAN, 7.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignState d = test::load_design_fixture("rect_10x8.pk1");
        d.material.price_per_carton = c.price;
        d.material.tax_percent = c.tax;
        d.layout_bitmap.set_pixel(5, 5, kBlack);
        std::vector<std::string> memo;
        LayoutRunHooks h;
        h.memo_add = [&](const std::string& line) { memo.push_back(line); };
        try {
            drawlayout(d, h, tmp.file("fdraw.gif"));
            ADD_FAILURE() << "not refused";
        } catch (const AppError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Floating point overflow", 0), 0u) << e.what();
        }
        EXPECT_THROW(check_layout_design(d), AppError);
        EXPECT_TRUE(memo.empty());
        EXPECT_FALSE(file_exists(tmp.file("fdraw.gif")));
        EXPECT_EQ(d.layout_bitmap.pixel(5, 5), kBlack);
        EXPECT_EQ(d.edit_mode, 2);  // as read
    }
    // Large but showable prices still lay out.
    DesignState d = test::load_design_fixture("rect_10x8.pk1");
    d.material.price_per_carton = 1e6;
    EXPECT_EQ(drawlayout(d).boards, 39);
}

// Random rooms: rectangles from 1 to 1000 ft, convex and non-convex polygons,
// thin rooms and rooms smaller than a board, with every stagger and kerf and a
// few board sizes. A count below the area bound is a wrong estimate; a room
// the drawing cannot resolve must be refused by name.
TEST(Estimate, PropertyEveryAcceptedCountCoversTheFloor) {
    std::mt19937 rng(20240614);
    auto uni = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    auto log_uni = [&](double a, double b) { return std::exp(uni(std::log(a), std::log(b))); };
    const std::pair<double, double> boards[] = {{47.6377, 7.5984}, {48, 7.5}, {1285 / 25.4, 192 / 25.4}, {24, 4}, {72, 9}};

    int accepted = 0, refused_small = 0;
    for (int i = 0; i < 60; ++i) {
        std::vector<Pt> outline;
        std::string kind;
        switch (i % 5) {
            case 0:
                kind = "rectangle";
                outline = rect(log_uni(1, 1000), log_uni(1, 1000));
                break;
            case 1:
            case 2: {
                // Convex (every corner on an ellipse) or star-shaped non-convex.
                const bool convex = i % 5 == 1;
                kind = convex ? "convex" : "non-convex";
                const int n = 3 + static_cast<int>(uni(0, convex ? 10 : 20));
                const double rx = log_uni(0.5, 200), ry = log_uni(0.5, 200);
                std::vector<double> angles;
                for (int k = 0; k < n; ++k) angles.push_back(uni(0, 2 * M_PI));
                std::sort(angles.begin(), angles.end());
                for (double a : angles) {
                    const double r = convex ? 1 : uni(0.25, 1);
                    outline.push_back({rx * (1 + r * std::cos(a)), ry * (1 + r * std::sin(a))});
                }
                break;
            }
            case 3:
                kind = "thin";
                outline = uni(0, 1) < 0.5 ? rect(log_uni(0.1, 2), log_uni(10, 500)) : rect(log_uni(10, 500), log_uni(0.1, 2));
                break;
            default:
                kind = "smaller than a board";
                outline = uni(0, 1) < 0.5 ? rect(log_uni(0.2, 3.5), log_uni(0.1, 0.6))
                                          : regular(3 + static_cast<int>(uni(0, 6)), log_uni(0.3, 3.5), uni(0, 1));
        }
        // Fine enough to draw the thinnest rooms; coarse enough for the largest.
        double extent = 0;
        for (const Pt& p : outline) extent = std::max({extent, p.first, p.second});
        const double px_per_ft = std::min(360.0, 1e6 / extent);
        DesignState d = room_ft(outline, px_per_ft);
        const auto [len, wid] = boards[static_cast<std::size_t>(uni(0, 5))];
        d.material.board_length = len;
        d.material.board_width = wid;
        d.style.stagger_style = static_cast<int>(uni(0, 3));
        d.style.kerf = uni(0, 1) < 0.5;
        derive_stagger(d.style);
        const std::string what = "case " + std::to_string(i) + " (" + kind + "), board " + std::to_string(len) + " x " +
                                 std::to_string(wid) + ", stagger " + std::to_string(d.style.stagger_style) +
                                 ", kerf " + std::to_string(d.style.kerf);

        LayoutSummary s;
        const std::string refused = run(d, s);
        if (!refused.empty()) {
            // Only the sizes the drawing cannot resolve, and outlines that
            // rounding to whole pixels left without area, may be refused.
            const bool known = refused.find("too small to lay out") != std::string::npos ||
                               refused.find("encloses no area") != std::string::npos ||
                               refused.find("no width") != std::string::npos ||
                               refused.find("no height") != std::string::npos;
            EXPECT_TRUE(known) << what << ": " << refused;
            refused_small += known;
            continue;
        }
        ++accepted;
        EXPECT_GT(s.boards, 0) << what;
        EXPECT_GE(s.boards, area_bound(d, s)) << what << ": area " << s.area;
    }
    // Most rooms are laid out; the property is not met by refusing them.
    EXPECT_GT(accepted, 45);
    RecordProperty("refused", refused_small);
}

}  // namespace
}  // namespace plk
