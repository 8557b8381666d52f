// The two layout commands against a fake main window.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "commands/layout_commands.h"
#include "commands/plan_commands.h"
#include "design/installer_settings.h"
#include "layout/layout_run.h"
#include "tests/layout/layout_fixtures.h"
#include "platform/error.h"
#include "platform/files.h"

namespace plk {
namespace {

using test::ChangeDir;
using test::load_design_fixture;
using test::TempDir;

std::string slurp_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

class FakeHost : public LayoutHost {
public:
    Bitmap surface{400, 300, 32};
    std::vector<std::string> memo;
    std::vector<std::string> events;
    int wait_depth = 0;
    int progress_pos = -1;
    bool view_drawing = false;

    Bitmap& panel_surface() override { return surface; }
    void panel_changed() override {}
    int scroll_x() const override { return 0; }
    int scroll_y() const override { return 0; }
    void set_scroll_max(int, int) override {}
    void pump_messages() override {}
    void set_wait_cursor(bool on) override { wait_depth += on ? 1 : -1; }
    void show_dimlabel(bool visible) override { events.push_back(visible ? "dimlabel on" : "dimlabel off"); }
    void set_dimlabel_text(const std::string&) override {}
    void enable_layout(bool) override {}
    void set_status_text(const std::string&) override {}
    void memo_clear() override {
        memo.clear();
        events.push_back("memo clear");
    }
    void memo_add(const std::string& line) override { memo.push_back(line); }
    void show_memo(bool visible) override { events.push_back(visible ? "memo shown" : "memo hidden"); }
    int progress() const override { return progress_pos; }
    void set_progress(int position) override { progress_pos = position; }
    void show_progress(bool visible) override { events.push_back(visible ? "progress on" : "progress off"); }
    void enable_view_drawing(bool enabled) override { view_drawing = enabled; }
};

// A working directory with the texture pictures the program ships.
class LayoutCommands : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* f : {"lcolours.qvp", "lcolorT.qvp"})
            std::filesystem::copy_file(std::string(PLK_BIN_DIR) + "/" + f, tmp_.file(f));
        cd_ = std::make_unique<ChangeDir>(tmp_.path());
        // The picture viewer is not started from a test.
        const char* path = std::getenv("PATH");
        old_path_ = path ? path : "";
        ::setenv("PATH", "/nonexistent", 1);
    }
    void TearDown() override {
        ::setenv("PATH", old_path_.c_str(), 1);
        cd_.reset();
    }
    TempDir tmp_;
    std::unique_ptr<ChangeDir> cd_;
    std::string old_path_;
};

TEST_F(LayoutCommands, LayoutShowsTheEstimateAndTheTexture) {
    DesignState d = load_design_fixture("rect_10x8.pk1");
    FakeHost host;
    idm_layout_command(d, host);
    ASSERT_EQ(host.memo.size(), 5u);
    EXPECT_EQ(host.memo[1], "Boards: 39 Cartons: 5");
    EXPECT_FALSE(file_exists("fdraw.gif"));
    EXPECT_TRUE(host.view_drawing);
    EXPECT_EQ(host.wait_depth, 0);
    EXPECT_EQ(host.events.front(), "memo clear");
    EXPECT_NE(std::find(host.events.begin(), host.events.end(), "dimlabel off"), host.events.end());
    // The view holds the texture now, in design pixels: the outline's inside
    // is no longer white up to its first corner, and outside it still is.
    EXPECT_NE(d.layout_bitmap.pixel(200, 200), kWhite);
    EXPECT_NE(d.layout_bitmap.pixel(32, 32), kWhite);
    EXPECT_EQ(d.layout_bitmap.pixel(26, 26), kWhite);

    // Twice gives the same five lines.
    const std::vector<std::string> first = host.memo;
    idm_layout_command(d, host);
    EXPECT_EQ(host.memo, first);
}

TEST_F(LayoutCommands, ViewDrawingSavesThePicture) {
    DesignState d = load_design_fixture("l_shape.pk1");
    FakeHost host;
    idm_pricecalc_command(d, host);
    EXPECT_EQ(host.memo.size(), 5u);
    EXPECT_TRUE(file_exists("fdraw.gif"));
    EXPECT_EQ(host.wait_depth, 0);
}

TEST_F(LayoutCommands, RefusedRunStopsTheCommandCleanly) {
    DesignState d = load_design_fixture("rect_10x8.pk1");
    d.material.units_per_carton = 0;
    FakeHost host;
    EXPECT_THROW(idm_pricecalc_command(d, host), AppError);
    EXPECT_TRUE(host.memo.empty());
    EXPECT_EQ(host.wait_depth, 0);
    EXPECT_FALSE(host.view_drawing);
    EXPECT_FALSE(file_exists("fdraw.gif"));
}

TEST_F(LayoutCommands, WithoutWallsNoDrawingIsOfferedOrShown) {
    // A picture left in the folder by another design.
    write_file_atomic("fdraw.gif", std::string("another design's picture"));
    // The viewer would record that it was started.
    write_file_atomic("imgview.exe", std::string("#!/bin/sh\necho started > viewer_ran\n"));
    std::filesystem::permissions("imgview.exe", std::filesystem::perms::owner_all);
    ::setenv("PATH", tmp_.path().c_str(), 1);

    DesignState d = load_design_fixture("rect_10x8.pk1");
    d.segment_count = 0;  // a click in place: the chain ended with no wall
    FakeHost host;
    host.view_drawing = true;
    idm_layout_command(d, host);
    EXPECT_FALSE(host.view_drawing);
    EXPECT_TRUE(host.memo.empty());

    idm_pricecalc_command(d, host);
    EXPECT_FALSE(file_exists("viewer_ran"));
    EXPECT_EQ(slurp_file("fdraw.gif"), "another design's picture");
    EXPECT_EQ(host.wait_depth, 0);

    // With walls the viewer is started on the picture just written.
    d = load_design_fixture("rect_10x8.pk1");
    idm_pricecalc_command(d, host);
    EXPECT_TRUE(file_exists("viewer_ran"));
    EXPECT_EQ(slurp_file("fdraw.gif").substr(0, 4), "GIF8");
}

TEST_F(LayoutCommands, FailedPictureWriteFinishesTheRunFirst) {
    // fdraw.gif cannot be made: a folder of that name stands in its way.
    std::filesystem::create_directory("fdraw.gif");
    DesignState d = load_design_fixture("rect_10x8.pk1");
    FakeHost host;
    try {
        idm_pricecalc_command(d, host);
        ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
        EXPECT_NE(std::string(e.what()).find("fdraw.gif"), std::string::npos) << e.what();
    }
    // All five lines, the textured view with design-pixel vertices, the
    // cursor and progress bar back, the run finished.
    ASSERT_EQ(host.memo.size(), 5u);
    EXPECT_EQ(host.memo[1], "Boards: 39 Cartons: 5");
    EXPECT_NE(d.layout_bitmap.pixel(200, 200), kWhite);
    EXPECT_NE(d.layout_bitmap.pixel(32, 32), kWhite);
    EXPECT_EQ(d.layout_bitmap.pixel(26, 26), kWhite);
    EXPECT_EQ(host.wait_depth, 0);
    const auto shown = std::find(host.events.begin(), host.events.end(), "memo shown");
    ASSERT_NE(shown, host.events.end());
    EXPECT_NE(std::find(shown, host.events.end(), "dimlabel off"), host.events.end());  // restored after
    EXPECT_EQ(d.edit_mode, 2);
}

// Layout and View Drawing go one way for every plan: the summary of the
// chosen plan, its texture in the view, the drawing saved by View Drawing
// only; a picture that cannot be written is told (PictureWriteError) once
// the run is finished and the view is back.
TEST_F(LayoutCommands, EveryPlanGoesTheSameWay) {
    struct Case {
        const char* name;
        std::int32_t plan;
        bool rules;
        std::size_t lines;       // at least
        const char* sixth_line;  // its start; "" when there are only the five
    } cases[] = {{"classic", kClassicPlan, false, 5, ""},
                 {"classic with rules", kClassicPlan, true, 7, "Classic plan: 39 boards, checked against "},
                 {"installer", kInstallerPlan, false, 6, "Installer plan: "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto design = [&c] {
            DesignState d = load_design_fixture("rect_10x8.pk1");
            d.installer.plan = c.plan;
            if (c.rules) d.installer.min_piece_mm = 304.8;
            return d;
        };
        auto check_run = [&c](const DesignState& d, const FakeHost& host) {
            ASSERT_GE(host.memo.size(), c.lines);
            EXPECT_EQ(host.memo[0], "Area 80.0 sq ft 7.43 m2");
            if (c.lines == 5) {
                EXPECT_EQ(host.memo.size(), 5u);
            } else {
                EXPECT_EQ(host.memo[5].rfind(c.sixth_line, 0), 0u) << host.memo[5];
            }
            EXPECT_NE(d.layout_bitmap.pixel(200, 200), kWhite);  // the texture
            // The texture lies in design pixels, not the drawing's: inside up to
            // the outline's first corner, white outside it.
            EXPECT_NE(d.layout_bitmap.pixel(32, 32), kWhite);
            EXPECT_EQ(d.layout_bitmap.pixel(26, 26), kWhite);
            EXPECT_TRUE(host.view_drawing);
            EXPECT_EQ(host.wait_depth, 0);
            EXPECT_EQ(d.edit_mode, 2);
        };

        DesignState d = design();
        FakeHost host;
        idm_layout_command(d, host);
        check_run(d, host);
        EXPECT_FALSE(file_exists("fdraw.gif"));

        d = design();
        host = FakeHost();
        idm_pricecalc_command(d, host);
        check_run(d, host);
        EXPECT_EQ(slurp_file("fdraw.gif").substr(0, 4), "GIF8");
        std::filesystem::remove("fdraw.gif");

        std::filesystem::create_directory("fdraw.gif");  // in the picture's way
        d = design();
        host = FakeHost();
        try {
            idm_pricecalc_command(d, host);
            ADD_FAILURE() << "no error";
        } catch (const PictureWriteError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot create file fdraw.gif");
        }
        check_run(d, host);
        std::filesystem::remove("fdraw.gif");
    }
}

TEST_F(LayoutCommands, ExportCutListLeavesTheDesignAlone) {
    DesignState d = load_design_fixture("rect_10x8.pk1");
    d.edit_mode = 1;
    d.layout_bitmap.set_pixel(5, 5, kBlack);
    export_cut_list(d, "cut.csv");
    const std::string csv = slurp_file("cut.csv");
    EXPECT_EQ(csv.rfind("piece,row,board,x0_mm,y0_mm,x1_mm,y1_mm,length_mm,width_mm,from,offcut,shape\n1,1,1,", 0), 0u);
    EXPECT_EQ(d.edit_mode, 1);
    EXPECT_EQ(d.layout_bitmap.pixel(5, 5), kBlack);
    EXPECT_EQ(d.layout_bitmap.pixel(6, 6), kWhite);

    // Refused: the file stays as it was.
    d.material.units_per_carton = 0;
    EXPECT_THROW(export_cut_list(d, "cut.csv"), AppError);
    d.segment_count = 0;
    EXPECT_THROW(export_cut_list(d, "cut.csv"), AppError);
    EXPECT_EQ(slurp_file("cut.csv"), csv);
}

TEST_F(LayoutCommands, TheViewIsNeverTheNumberedDrawing) {
    // The run draws on a drawing of its own: the view keeps the grid and the
    // texture, whatever size the design canvas has.
    DesignState d = load_design_fixture("rect_10x8.pk1");
    d.grid_bitmap = Bitmap(1000, 700, 32);
    d.layout_bitmap = Bitmap(1000, 700, 32);
    FakeHost host;
    idm_layout_command(d, host);
    EXPECT_EQ(host.memo[1], "Boards: 39 Cartons: 5");
    EXPECT_EQ(d.layout_bitmap.width(), 1000);
    for (int y = 0; y < 700; y += 7)
        for (int x = 0; x < 1000; x += 7) ASSERT_NE(d.layout_bitmap.pixel(x, y), kLabelColor) << x << "," << y;
}

TEST_F(LayoutCommands, MissingSampleSheetIsNamed) {
    std::filesystem::remove("lcolours.qvp");
    DesignState d = load_design_fixture("rect_10x8.pk1");
    FakeHost host;
    try {
        idm_layout_command(d, host);
        ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
        EXPECT_NE(std::string(e.what()).find("lcolours.qvp"), std::string::npos) << e.what();
    }
    EXPECT_EQ(host.memo.size(), 5u);  // the run itself was done
    EXPECT_EQ(host.wait_depth, 0);
}

}  // namespace
}  // namespace plk
