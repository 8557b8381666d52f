// The board texture: sample cell, joints, tile size, clip, staggered rows;
// both plans' textured views against their cut lists.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "design/outline.h"
#include "layout/plan_inputs.h"
#include "layout/plan_run.h"
#include "layout/texture_fill.h"
#include "layout_fixtures.h"
#include "plan/installer_plan.h"
#include "tests/layout/classic_proof.h"
#include "platform/bmp.h"
#include "platform/error.h"
#include "platform/files.h"

namespace plk {
namespace {

using test::set_outline;
using test::TempDir;

Color sample_color(int i) { return rgb(7 * i, 250 - 6 * i, 100 + i); }

// A sheet of 36 plain-coloured samples (each 78 x 45 block one colour) and a
// white tile of 78 x 46, so a board of 26 x 15.3334 in is stretched 1:1.
struct TexturePictures {
    TempDir dir;
    std::string sheet = dir.file("lcolours.qvp");
    std::string tile = dir.file("lcolorT.qvp");
    TexturePictures(int sheet_w = 312, int sheet_h = 405) {
        Bitmap s(sheet_w, sheet_h, 24);
        for (int y = 0; y < sheet_h; ++y)
            for (int x = 0; x < sheet_w; ++x) s.set_pixel(x, y, sample_color(1 + (y / 45) * 4 + x / 78));
        write_bmp(sheet, s);
        write_bmp(tile, Bitmap(78, 46, 24));
    }
};

DesignState textured_room(int sample, int stagger_on, int divisor) {
    DesignState d;
    reset_design(d);
    d.layout_bitmap = Bitmap(600, 400, 32);
    set_outline(d, {{30, 30}, {390, 30}, {390, 318}, {30, 318}});
    d.material.board_length = 26;       // 78 px
    d.material.board_width = 15.3334;  // 46 px
    d.material.sample_index = sample;
    d.style.stagger_on = stagger_on;
    d.style.stagger_divisor = divisor;
    return d;
}

TEST(TextureFill, SampleCellOrigins) {
    struct Case {
        int index;
        Point origin;
    } cases[] = {{1, {0, 0}}, {4, {234, 0}}, {5, {0, 45}}, {22, {78, 225}}, {36, {234, 360}},
                 {0, {0, 0}}, {-7, {0, 0}}, {37, {234, 360}}, {1000000, {234, 360}}};
    for (const Case& c : cases) EXPECT_EQ(sample_cell_origin(c.index), c.origin) << c.index;
}

TEST(TextureFill, PaintsTheChosenSampleInsideTheOutlineOnly) {
    TexturePictures pics;
    for (int sample : {4, 5, 22, 0, 99}) {
        SCOPED_TRACE(sample);
        DesignState d = textured_room(sample, 0, 2);
        fillboards(d, pics.sheet, pics.tile);
        const int shown = std::clamp(sample, 1, 36);
        // The first tile lies at (390 - 78, 30).
        EXPECT_EQ(d.layout_bitmap.pixel(322, 40), sample_color(shown));
        EXPECT_EQ(d.layout_bitmap.pixel(200, 200), sample_color(shown));
        // Dark joints along each tile's top and left edge.
        EXPECT_EQ(d.layout_bitmap.pixel(312, 40), kBlack);
        EXPECT_EQ(d.layout_bitmap.pixel(322, 30), kBlack);
        // Outside the outline nothing changes.
        EXPECT_EQ(d.layout_bitmap.pixel(20, 20), kWhite);
        EXPECT_EQ(d.layout_bitmap.pixel(395, 40), kWhite);
        EXPECT_EQ(d.layout_bitmap.pixel(200, 330), kWhite);
        // The fill reaches the outline's far corner, in design-canvas pixels.
        EXPECT_NE(d.layout_bitmap.pixel(388, 316), kWhite);
    }
}

TEST(TextureFill, RowsStaggerLikeTheWalk) {
    // The left joint of the first tile of rows 2 and 3 (y 86 and 132).
    struct Case {
        int on, divisor;
        int row2_joint, row3_joint;
    } cases[] = {{0, 2, 312, 312}, {1, 2, 351, 312}, {1, 3, 364, 338}};
    TexturePictures pics;
    for (const Case& c : cases) {
        DesignState d = textured_room(1, c.on, c.divisor);
        fillboards(d, pics.sheet, pics.tile);
        EXPECT_EQ(d.layout_bitmap.pixel(c.row2_joint, 90), kBlack) << c.on << "/" << c.divisor;
        EXPECT_EQ(d.layout_bitmap.pixel(c.row3_joint, 140), kBlack) << c.on << "/" << c.divisor;
        EXPECT_NE(d.layout_bitmap.pixel(c.row2_joint + 5, 90), kBlack);
    }
}

TEST(TextureFill, NoGapAtTheCanvasLeftEdge) {
    // An outline from x 10: the staggered rows' last tile starts left of x 0
    // (at -39 with halves, -13 or -65 with thirds) but still reaches into the
    // outline. It is drawn (the clip keeps it inside); the fill used to stop
    // there and leave the floor white up to x 39.
    TexturePictures pics;
    for (const auto& [on, divisor] : {std::pair{1, 2}, std::pair{1, 3}, std::pair{0, 2}}) {
        DesignState d = textured_room(1, on, divisor);
        set_outline(d, {{10, 30}, {390, 30}, {390, 318}, {10, 318}});
        fillboards(d, pics.sheet, pics.tile);
        for (int y = 35; y < 318; y += 23) {
            for (int x : {11, 20, 35}) {
                const Color c = d.layout_bitmap.pixel(x, y);
                EXPECT_TRUE(c == sample_color(1) || c == kBlack) << on << "/" << divisor << " at " << x << "," << y;
            }
        }
        EXPECT_EQ(d.layout_bitmap.pixel(5, 100), kWhite);  // outside stays white
    }
}

TEST(TextureFill, SmallSheetOrOddIndexNeverReadsOutside) {
    TexturePictures pics(100, 50);  // only samples 1 and part of 2
    for (int sample : {36, 7, -3}) {
        DesignState d = textured_room(sample, 1, 2);
        EXPECT_NO_THROW(fillboards(d, pics.sheet, pics.tile));
    }
}

TEST(TextureFill, TinyBoardsStillFinish) {
    // A board under a third of an inch is less than a pixel: one-pixel tiles.
    TexturePictures pics;
    DesignState d = textured_room(3, 1, 3);
    d.material.board_length = 0.1;
    d.material.board_width = 0.1;
    fillboards(d, pics.sheet, pics.tile);
    EXPECT_EQ(d.layout_bitmap.pixel(20, 20), kWhite);
}

TEST(TextureFill, MissingPicturesAreNamed) {
    TexturePictures pics;
    DesignState d = textured_room(1, 1, 2);
    for (const auto& [sheet, tile, name] :
         {std::tuple{pics.dir.file("none.qvp"), pics.tile, "none.qvp"},
          std::tuple{pics.sheet, pics.dir.file("lcolorT_missing.qvp"), "lcolorT_missing.qvp"}}) {
        try {
            fillboards(d, sheet, tile);
            ADD_FAILURE() << "no error";
        } catch (const AppError& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
    // Without an outline nothing is read at all.
    d.segment_count = 0;
    EXPECT_NO_THROW(fillboards(d, pics.dir.file("none.qvp"), pics.dir.file("none.qvp")));
}

// A sample sheet or tile that claims a huge picture is refused from its
// header, before anything is decoded; one at the limit is taken.
TEST(TextureFill, OversizedPicturesAreRefusedBeforeDecoding) {
    TexturePictures pics;
    DesignState d = textured_room(1, 1, 2);
    // An RLE8 picture of 20000 x 20000 in a few hundred bytes: the stream
    // ends at once, leaving every pixel at index 0.
    std::vector<std::uint8_t> bomb(14 + 40 + 8 + 2, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bomb[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    bomb[0] = 'B';
    bomb[1] = 'M';
    put32(10, 14 + 40 + 8);
    put32(14, 40);
    put32(18, 20000);
    put32(22, 20000);
    bomb[26] = 1;
    bomb[28] = 8;
    put32(30, 1);
    put32(46, 2);
    bomb[bomb.size() - 1] = 1;  // end of the picture
    const std::string bomb_path = pics.dir.file("bomb.qvp");
    write_file_atomic(bomb_path, bomb);
    const std::string large = pics.dir.file("large.qvp");
    write_bmp(large, Bitmap(kMaxSamplePictureSide + 1, 2, 24));
    for (const auto& [sheet, tile] : {std::pair{bomb_path, pics.tile}, std::pair{pics.sheet, bomb_path},
                                      std::pair{large, pics.tile}, std::pair{pics.sheet, large}}) {
        try {
            fillboards(d, sheet, tile);
            ADD_FAILURE() << "no error";
        } catch (const AppError& e) {
            EXPECT_NE(std::string(e.what()).find("Bitmap image"), std::string::npos) << e.what();
        }
    }
    // At the limit of a side.
    write_bmp(large, Bitmap(kMaxSamplePictureSide, 2, 24));
    EXPECT_NO_THROW(fillboards(d, large, pics.tile));
}

// The textured views and the cut lists -------------------------------------

// The design with every canvas coordinate and the grid `zoom` times larger:
// the same room in millimetres, drawn `zoom` times finer.
DesignState zoomed(DesignState d, int zoom) {
    d.grid_pixels *= zoom;
    for (int i = 0; i < d.segment_count; ++i) {
        OutlineSegment& s = d.segments[static_cast<std::size_t>(i)];
        s = OutlineSegment{s.x1 * zoom, s.y1 * zoom, s.x2 * zoom, s.y2 * zoom};
    }
    const OutlineBox b = outline_box(d);
    d.layout_bitmap = Bitmap(trunc_px(b.max_x) + 20, trunc_px(b.max_y) + 20, 32);
    return d;
}

// Whether the point (mm) lies on the piece: in its rectangle, and in its
// shape where it has one (even-odd rule).
bool on_piece(const plan::Piece& p, double x, double y) {
    if (x < p.x0 || x > p.x1 || y < p.y0 || y > p.y1) return false;
    if (p.shape.empty()) return true;
    bool in = false;
    for (std::size_t i = 0, j = p.shape.size() - 1; i < p.shape.size(); j = i++) {
        const plan::Pt &a = p.shape[i], &b = p.shape[j];
        if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y)) in = !in;
    }
    return in;
}

// What a textured view shows against the pieces of its cut list, on the
// design canvas: pixels painted where no piece lies or bare where one does
// (away from any piece's edge or a wall by more than a pixel), joint pixels
// more than a pixel from the edge of the piece they lie on, and joints
// between touching pieces the view does not show within a pixel. A view
// clipped to the outline's whole pixels rather than to each piece
// (`outline_clip`) is not asked about joint pixels next to a wall.
struct ViewCheck {
    std::vector<std::string> faults;
    int joints = 0;  // joints between touching pieces looked at
};

constexpr Color kBare = rgb(255, 0, 255);

ViewCheck check_view(const DesignState& d, const std::vector<plan::Piece>& pieces, bool outline_clip) {
    ViewCheck out;
    const Bitmap& view = d.layout_bitmap;
    const OutlineBox b = outline_box(d);
    const double ppm = d.grid_pixels / d.feet_per_grid / kMmPerFoot;
    auto px_x = [&](double mm) { return b.min_x + mm * ppm; };
    auto px_y = [&](double mm) { return b.min_y + mm * ppm; };
    const int w = view.width(), h = view.height();
    // Pixels whose centre lies on a piece.
    std::vector<std::uint8_t> covered(static_cast<std::size_t>(w) * h, 0);
    auto at = [&](int x, int y) -> std::uint8_t& { return covered[static_cast<std::size_t>(y) * w + x]; };
    for (const plan::Piece& p : pieces)
        for (int y = std::max(0, trunc_px(px_y(p.y0)) - 1); y <= std::min(h - 1, trunc_px(px_y(p.y1)) + 1); ++y)
            for (int x = std::max(0, trunc_px(px_x(p.x0)) - 1); x <= std::min(w - 1, trunc_px(px_x(p.x1)) + 1); ++x)
                if (on_piece(p, (x + 0.5 - b.min_x) / ppm, (y + 0.5 - b.min_y) / ppm)) at(x, y) = 1;
    auto fault = [&](const std::string& what) {
        if (out.faults.size() < 8) out.faults.push_back(what);
    };
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x) {
            int around = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) around += at(x + dx, y + dy);
            const bool painted = view.pixel32(x, y) != kBare;
            if ((around == 9 && !painted) || (around == 0 && painted))
                fault((painted ? "painted off the pieces at " : "bare on a piece at ") + std::to_string(x) + "," +
                      std::to_string(y));
            if (view.pixel32(x, y) != kBlack || (outline_clip && around < 9)) continue;
            // A joint: along a piece's left or top edge.
            bool edge = false;
            for (const plan::Piece& p : pieces) {
                const double x0 = px_x(p.x0), y0 = px_y(p.y0), x1 = px_x(p.x1), y1 = px_y(p.y1);
                if (x < x0 - 1 || x > x1 + 1 || y < y0 - 1 || y > y1 + 1) continue;
                if (std::fabs(x - trunc_px(x0)) <= 1 || std::fabs(y - trunc_px(y0)) <= 1) edge = true;
            }
            if (!edge) fault("a joint off the pieces' edges at " + std::to_string(x) + "," + std::to_string(y));
        }
    // Every joint between two touching pieces shows within a pixel, looked
    // at halfway along the part they share.
    auto joint_shown = [&](bool across_x, double at_mm, double mid_mm) {
        for (int k = -1; k <= 1; ++k) {
            const int x = across_x ? trunc_px(px_x(at_mm)) + k : trunc_px(px_x(mid_mm));
            const int y = across_x ? trunc_px(px_y(mid_mm)) : trunc_px(px_y(at_mm)) + k;
            if (x >= 0 && y >= 0 && x < w && y < h && view.pixel32(x, y) == kBlack) return true;
        }
        return false;
    };
    const double px = 1 / ppm;  // a pixel in mm
    for (const plan::Piece& p : pieces)
        for (const plan::Piece& q : pieces) {
            if (std::fabs(p.x0 - q.x1) < 0.01) {  // q ends where p starts, along x
                const double mid = (std::max(p.y0, q.y0) + std::min(p.y1, q.y1)) / 2;
                if (std::min(p.y1, q.y1) - std::max(p.y0, q.y0) < 4 * px || !on_piece(p, p.x0 + 2 * px, mid) ||
                    !on_piece(q, q.x1 - 2 * px, mid))
                    continue;
                ++out.joints;
                if (!joint_shown(true, p.x0, mid))
                    fault("no joint between pieces " + std::to_string(q.number) + " and " + std::to_string(p.number));
            }
            if (std::fabs(p.y0 - q.y1) < 0.01) {  // q lies above p
                const double mid = (std::max(p.x0, q.x0) + std::min(p.x1, q.x1)) / 2;
                if (std::min(p.x1, q.x1) - std::max(p.x0, q.x0) < 4 * px || !on_piece(p, mid, p.y0 + 2 * px) ||
                    !on_piece(q, mid, q.y1 - 2 * px))
                    continue;
                ++out.joints;
                if (!joint_shown(false, p.y0, mid))
                    fault("no joint between pieces " + std::to_string(q.number) + " and " + std::to_string(p.number));
            }
        }
    return out;
}

// A sheet of one colour and a tile larger than a board on any canvas here, in
// another: the texture is those two colours and black joints one pixel wide
// along each tile's top and left edge.
struct PlainPictures {
    TempDir dir;
    std::string sheet = dir.file("lcolours.qvp");
    std::string tile = dir.file("lcolorT.qvp");
    PlainPictures() {
        Bitmap s(312, 405, 24);
        s.fill(rgb(200, 150, 90));
        write_bmp(sheet, s);
        Bitmap t(1200, 300, 24);
        t.fill(rgb(170, 120, 60));
        write_bmp(tile, t);
    }
};

// Both plans' textured views show the pieces of their cut lists: the floor
// each piece covers (notches, angle cuts and the installer plan's wall gap
// included) and its joints, within a pixel, at the usual zoom and three
// times finer; the classic texture of the whole floor (fillboards) lies on
// the same grid.
TEST(TextureFill, ViewsShowTheCutListsPieces) {
    PlainPictures pics;
    std::vector<std::pair<std::string, DesignState>> designs;
    designs.push_back({"T room", test::load_design_fixture("../../../docs/room_t.pk1")});
    designs.push_back({"4 x 5 m room", test::load_design_fixture("../../../docs/room_4x5m.pk1")});
    designs.push_back({"typed L", test::design_of(plan::rooms::l_shape(6976.6, 5232.4, 2997.2, 3225.8))});
    plan::rooms::Gen g(4242);
    designs.push_back({"stepped", test::design_of(plan::rooms::stepped(g, 5200, 4100, 5, 4, 2), 2)});
    designs.push_back({"slanted", test::load_design_fixture("slanted.pk1")});
    designs.push_back({"slanted step", test::design_of(plan::rooms::slanted_stepped(g, 4700, 3900), 0, false)});
    for (auto& [name, design] : designs) {
        for (const int zoom : {1, 3}) {
            const std::vector<plan::Piece> classic = chosen_plan_pieces(zoomed(design, zoom));
            for (const int view : {0, 1, 2}) {
                static const char* const kViews[] = {"classic", "classic whole floor", "installer"};
                SCOPED_TRACE(name + ", zoom " + std::to_string(zoom) + ", " + kViews[view]);
                DesignState d = zoomed(design, zoom);
                d.layout_bitmap.fill(kBare);
                std::vector<plan::Piece> pieces;
                if (view == 2) {
                    d.installer.plan = kInstallerPlan;
                    const plan::PlanResult plan =
                        plan::make_plan(outline_mm(d), design_board(d), design_rules(d), design_length_format(d));
                    pieces = plan.pieces;
                    fill_plan_boards(d, plan, pics.sheet, pics.tile);
                } else {
                    pieces = classic;
                    if (view == 0) fill_classic_boards(d, pieces, pics.sheet, pics.tile);
                    if (view == 1) fillboards(d, pics.sheet, pics.tile);
                }
                ASSERT_FALSE(pieces.empty());
                const ViewCheck c = check_view(d, pieces, view == 1);
                EXPECT_TRUE(c.faults.empty()) << test::join(c.faults);
                EXPECT_GT(c.joints, 20);
            }
        }
    }
}

}  // namespace
}  // namespace plk
