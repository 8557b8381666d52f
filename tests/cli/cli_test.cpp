// The command line: --version, --help, and the headless layout with its
// options and failures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/cli.h"
#include "cli_fixture.h"
#include "platform/bitmap.h"
#include "platform/bmp.h"
#include "platform/files.h"

namespace plk {
namespace {

TEST_F(Cli, WordsThatNeedNoWindow) {
    struct Case {
        std::vector<std::string> words;
        int status;
        const char* out_part;  // "" when nothing is printed
        const char* err_part;
    } cases[] = {
        {{"--version"}, 0, "Release 1.0.01\n", ""},
        {{"--help"}, 0, "--layout DESIGN.pk1 [--gif PATH | --no-gif] [--no-kerf]", ""},
        {{}, -1, "", ""},
        {{"kitchen.pk1"}, -1, "", ""},
        {{"-platform", "offscreen"}, -1, "", ""},
        {{"--bogus"}, 1, "", "Unknown option --bogus"},
    };
    for (const Case& c : cases) {
        const Outcome o = run(c.words);
        EXPECT_EQ(o.status, c.status) << (c.words.empty() ? "(none)" : c.words[0]);
        if (*c.out_part) {
            EXPECT_NE(o.out.find(c.out_part), std::string::npos) << o.out;
        } else {
            EXPECT_EQ(o.out, "");
        }
        if (*c.err_part) {
            EXPECT_NE(o.err.find(c.err_part), std::string::npos) << o.err;
        }
    }
}

TEST_F(Cli, LayoutPrintsTheFiveLinesAndWritesTheDrawing) {
    const Outcome o = run({"--layout", "rect_10x8.pk1"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    // The estimate worked out in the layout tests: 39 boards with half stagger.
    EXPECT_EQ(o.out.substr(0, o.out.find("Subtotal")), "Area 80.0 sq ft 7.43 m2\nBoards: 39 Cartons: 5\n");
    EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 5);
    EXPECT_NE(o.out.find("Tax: "), std::string::npos);
    EXPECT_NE(o.out.find(" @ 7.500%\nTotal: "), std::string::npos);
    // No canvas picture here: the built-in canvas.
    EXPECT_EQ(gif_size("fdraw.gif"), (std::pair<int, int>{2400, 1700}));
}

TEST_F(Cli, OptionsChooseThePictureAndTheKerf) {
    fs::create_directory("out");
    Outcome o = run({"--layout", "rect_10x8.pk1", "--gif", "out/plan.gif"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(file_exists("out/plan.gif"));
    EXPECT_FALSE(file_exists("fdraw.gif"));

    o = run({"--no-gif", "--layout", "rect_10x8.pk1"});  // --layout must come first
    EXPECT_EQ(o.status, 1);

    o = run({"--layout", "rect_10x8.pk1", "--no-gif"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_FALSE(file_exists("fdraw.gif"));

    // The same room unstaggered (style 0 in the file): every row is 2 whole
    // boards and an end cut: 13 rows * 3 = 39 boards, 5 cartons.
    write_rect("flat.pk1", "47.6377,7.5984,8,23.55,7.5,22,0");
    o = run({"--layout", "flat.pk1", "--no-gif"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("Boards: 39 Cartons: 5\n"), std::string::npos) << o.out;

    // Boards of 48 in (4 ft, 674.995 px) in the 10.00008 ft room with half
    // stagger: whole rows are 4 + 4 ft and an end cut of 338 px (2.003 ft;
    // exactly 2.00008 ft), leaving a left offcut of 1.997 ft, or 1.985 ft
    // after the kerf. Half rows start with half a board, 2 ft: longer than
    // either offcut, so the starter is bought; its two whole boards end on the
    // left wall. With or without kerf: 7 * 3 + 6 * 3 = 39 boards. (With
    // cells of 675 px, rounded up, the starter was 337 px, 1.997 ft, and took
    // the 2.003 ft offcut without the kerf: 33 boards. The real starter is
    // longer than the real offcut.)
    write_rect("four_ft.pk1", "48,7.5984,8,23.55,7.5,22,1");
    o = run({"--layout", "four_ft.pk1", "--no-gif"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("Boards: 39 Cartons: 5\n"), std::string::npos) << o.out;
    o = run({"--layout", "four_ft.pk1", "--no-gif", "--no-kerf"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("Boards: 39 Cartons: 5\n"), std::string::npos) << o.out;
}

TEST_F(Cli, FailuresReportAndWriteNothing) {
    write_rect("zero.pk1", "0,7.5984,8,23.55,7.5,22,1");
    write_rect("nocarton.pk1", "47.6377,7.5984,0,23.55,7.5,22,1");
    write_file_atomic("old.gif", std::string("keep me"));
    struct Case {
        std::vector<std::string> words;
        const char* err_part;
    } cases[] = {
        {{"--layout"}, "--layout needs a design file"},
        {{"--layout", "nosuch.pk1"}, "Cannot open file nosuch.pk1"},
        {{"--layout", "bad_letters.pk1"}, "39O"},
        {{"--layout", "zero.pk1"}, "Board length must be greater than 0 (it is 0 inches)"},
        {{"--layout", "nocarton.pk1"}, "Boards per carton must be at least 1 (it is 0)"},
        {{"--layout", "rect_10x8.pk1", "l_shape.pk1"}, "one design"},
        {{"--layout", "rect_10x8.pk1", "--gif"}, "--gif needs a file name"},
        {{"--layout", "rect_10x8.pk1", "--gif", "x.gif", "--no-gif"}, "cannot be used together"},
        {{"--layout", "rect_10x8.pk1", "--frobnicate"}, "Unknown option --frobnicate"},
        // A scale with nothing to scale is refused, not dropped.
        {{"--layout", "rect_10x8.pk1", "--pdf-scale", "50"}, "--pdf-scale needs --pdf PATH"},
        {{"--layout", "--pdf-scale", "fit", "rect_10x8.pk1", "--gif", "x.gif"}, "--pdf-scale needs --pdf PATH"},
        {{"--layout", "rect_10x8.pk1", "--no-gif", "--pdf-scale", "100"}, "--pdf-scale needs --pdf PATH"},
        {{"--layout", "rect_10x8.pk1", "--gif", "no/such/dir/x.gif"}, "Cannot create file"},
    };
    for (const Case& c : cases) {
        const Outcome o = run(c.words);
        EXPECT_EQ(o.status, 1) << c.err_part;
        EXPECT_EQ(o.out, "") << c.err_part;
        EXPECT_NE(o.err.find(c.err_part), std::string::npos) << o.err;
        EXPECT_FALSE(file_exists("fdraw.gif")) << c.err_part;
        EXPECT_FALSE(file_exists("x.gif")) << c.err_part;
    }
    EXPECT_EQ(slurp("old.gif"), "keep me");
}

TEST_F(Cli, CanvasSizeFromThePictureFile) {
    // A readable picture sizes the canvas; an unreadable one is an error.
    write_bmp("quartel.dll", Bitmap(3000, 1800, 24));
    Outcome o = run({"--layout", "rect_10x8.pk1"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(gif_size("fdraw.gif"), (std::pair<int, int>{3000, 1800}));

    fs::remove("fdraw.gif");
    write_file_atomic("quartel.dll", std::string("not a bitmap"));
    o = run({"--layout", "rect_10x8.pk1"});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("Bitmap image is not valid"), std::string::npos) << o.err;
    EXPECT_FALSE(file_exists("fdraw.gif"));
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

TEST_F(Cli, CanvasPictureFromTheUserDataDirectory) {
    const ScopedEnv xdg("XDG_DATA_HOME", (dir_ / "xdg").string());
    fs::create_directories("xdg/plankora");
    write_bmp("xdg/plankora/quartel.dll", Bitmap(3000, 1800, 24));
    Outcome o = run({"--layout", "rect_10x8.pk1"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(gif_size("fdraw.gif"), (std::pair<int, int>{3000, 1800}));

    // The working directory's picture comes first.
    write_bmp("quartel.dll", Bitmap(2500, 1750, 24));
    o = run({"--layout", "rect_10x8.pk1"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(gif_size("fdraw.gif"), (std::pair<int, int>{2500, 1750}));
}

TEST_F(Cli, DrawingIsNotWrittenOverTheDesignOrAFileTheProgramReads) {
    const ScopedEnv xdg("XDG_DATA_HOME", (dir_ / "xdg").string());
    fs::create_directories("xdg/plankora");
    fs::create_directory("sub");
    write_file_atomic("lcolours.qvp", std::string("samples"));
    write_file_atomic("xdg/plankora/lcolorT.qvp", std::string("tile"));
    write_file_atomic("xdg/plankora/#example1.pk1", slurp("rect_10x8.pk1"));
    fs::create_hard_link("rect_10x8.pk1", "linked.pk1");
    fs::create_symlink("rect_10x8.pk1", "pointer.gif");
    const std::string design = slurp("rect_10x8.pk1");
    struct Case {
        std::vector<std::string> words;
        const char* why;
    } cases[] = {
        {{"--layout", "rect_10x8.pk1", "--gif", "rect_10x8.pk1"}, "the design being laid out"},
        {{"--layout", "rect_10x8.pk1", "--gif", "./sub/../rect_10x8.pk1"}, "the design being laid out"},
        {{"--layout", "rect_10x8.pk1", "--gif", (dir_ / "rect_10x8.pk1").string()}, "the design being laid out"},
        {{"--layout", "rect_10x8.pk1", "--gif", "linked.pk1"}, "the design being laid out"},
        {{"--layout", "rect_10x8.pk1", "--gif", "pointer.gif"}, "the design being laid out"},
        {{"--layout", "linked.pk1", "--gif", "rect_10x8.pk1"}, "the design being laid out"},
        // Absent here, but a picture written there would be read as the canvas.
        {{"--layout", "rect_10x8.pk1", "--gif", "quartel.dll"}, "the support file quartel.dll"},
        {{"--layout", "rect_10x8.pk1", "--gif", "sub/../quartel.dll"}, "the support file quartel.dll"},
        {{"--layout", "rect_10x8.pk1", "--gif", "./lcolours.qvp"}, "the support file lcolours.qvp"},
        {{"--layout", "rect_10x8.pk1", "--gif", "xdg/plankora/lcolorT.qvp"}, "the support file lcolorT.qvp"},
        {{"--layout", "rect_10x8.pk1", "--gif", "xdg/plankora/#example1.pk1"}, "the example design #example1.pk1"},
    };
    for (const Case& c : cases) {
        const Outcome o = run(c.words);
        const std::string& target = c.words.back();
        EXPECT_EQ(o.status, 1) << target;
        EXPECT_EQ(o.out, "") << target;
        EXPECT_NE(o.err.find("The drawing cannot be written to " + target + ": it is " + c.why), std::string::npos)
            << o.err;
        EXPECT_FALSE(file_exists("fdraw.gif")) << target;
    }
    EXPECT_EQ(slurp("rect_10x8.pk1"), design);
    EXPECT_EQ(slurp("xdg/plankora/#example1.pk1"), design);
    EXPECT_EQ(slurp("lcolours.qvp"), "samples");
    EXPECT_EQ(slurp("xdg/plankora/lcolorT.qvp"), "tile");
    EXPECT_FALSE(fs::exists("quartel.dll"));
    EXPECT_TRUE(fs::is_symlink("pointer.gif"));

    // Another design is the user's to replace.
    const Outcome o = run({"--layout", "rect_10x8.pk1", "--gif", "l_shape.pk1"});
    EXPECT_EQ(o.status, 0) << o.err;
}

}  // namespace
}  // namespace plk

namespace plk {
namespace {

TEST_F(Cli, InstallerPlanLinesDrawingAndCutList) {
    const Outcome o = run({"--layout", "rect_10x8.pk1", "--plan", "installer", "--gap", "10mm", "--min-piece", "12in",
                           "--spare", "10", "--cut-list", "cut.csv"});
    ASSERT_EQ(o.status, 0) << o.err;
    std::vector<std::string> lines;
    for (std::size_t at = 0, nl; (nl = o.out.find('\n', at)) != std::string::npos; at = nl + 1)
        lines.push_back(o.out.substr(at, nl - at));
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Area 80.0 sq ft 7.43 m2");
    EXPECT_EQ(lines[1].rfind("Boards: ", 0), 0u);
    EXPECT_EQ(lines[5].rfind("Installer plan: ", 0), 0u) << lines[5];
    EXPECT_NE(lines[5].find("spare (10%), rows along x, gap 0.394\", min piece 12\""), std::string::npos) << lines[5];
    EXPECT_EQ(gif_size("fdraw.gif"), std::make_pair(2400, 1700));
    const std::string csv = slurp("cut.csv");
    EXPECT_EQ(csv.rfind("piece,row,board,x0_mm,y0_mm,x1_mm,y1_mm,length_mm,width_mm,from,offcut,shape\n1,1,", 0), 0u);

    // The classic plan's cut list; no rules set, so its five lines as ever.
    const Outcome c = run({"--layout", "rect_10x8.pk1", "--no-gif", "--cut-list", "classic.csv"});
    ASSERT_EQ(c.status, 0) << c.err;
    EXPECT_EQ(c.out, "Area 80.0 sq ft 7.43 m2\nBoards: 39 Cartons: 5\nSubtotal: 117.75\nTax: 8.83 @ 7.500%\n"
                     "Total: 126.58\n");
    EXPECT_EQ(slurp("classic.csv").rfind("piece,row,board,", 0), 0u);
    // A rule given: the classic plan is checked and says what it breaks.
    const Outcome w = run({"--layout", "rect_10x8.pk1", "--no-gif", "--min-piece", "12in"});
    ASSERT_EQ(w.status, 0) << w.err;
    EXPECT_NE(w.out.find("\nClassic plan: 39 boards, checked against rows along x"), std::string::npos) << w.out;
    EXPECT_NE(w.out.find("\nWarning: "), std::string::npos) << w.out;
}

// --saw-cut sets the width both plans allow at a cut, shown in the design's
// units on their plan lines; 0.15in is the default 3.81 mm; --no-kerf
// allows none.
TEST_F(Cli, SawCutFlag) {
    const struct {
        std::vector<std::string> words;
        const char* shown;
    } cases[] = {
        {{}, "saw cut 0.15\""},
        {{"--saw-cut", "1/8in"}, "saw cut 1/8\""},
        {{"--saw-cut", "3.81mm"}, "saw cut 0.15\""},
        {{"--saw-cut", "0.15in"}, "saw cut 0.15\""},
        {{"--saw-cut", "1cm"}, "saw cut 0.394\""},
        {{"--saw-cut", "1cm", "--no-kerf"}, "saw cut 0\""},
    };
    for (const auto& c : cases) {
        for (const char* plan : {"classic", "installer"}) {
            std::vector<std::string> words = {"--layout", "rect_10x8.pk1", "--no-gif", "--plan", plan, "--spare", "1"};
            words.insert(words.end(), c.words.begin(), c.words.end());
            const Outcome o = run(words);
            ASSERT_EQ(o.status, 0) << o.err;
            const std::size_t line = o.out.find(std::string("\n") + (plan[0] == 'c' ? "Classic" : "Installer") + " plan: ");
            ASSERT_NE(line, std::string::npos) << o.out;
            const std::string text = o.out.substr(line + 1, o.out.find('\n', line + 1) - line - 1);
            EXPECT_NE(text.find(c.shown), std::string::npos) << text;
        }
    }
}

TEST_F(Cli, BadRuleFlagsReportAndWriteNothing) {
    struct Case {
        std::vector<std::string> words;
        const char* err_part;
    } cases[] = {
        {{"--gap", "10"}, "--gap 10: "},
        {{"--min-piece", "-300mm"}, "--min-piece -300mm: "},
        {{"--min-rip", "2parsecs"}, "--min-rip 2parsecs: "},
        {{"--plan", "installer", "--min-offset", "1m"}, "is longer than half a board"},
        {{"--plan", "fancy"}, "--plan must be classic or installer"},
        {{"--direction", "z"}, "--direction must be x, y or auto"},
        {{"--spare", "-1"}, "--spare must be between 0 and 100"},
        {{"--spare", "lots"}, "--spare needs a percentage"},
        {{"--cut-list"}, "--cut-list needs a value"},
        {{"--saw-cut", "3"}, "--saw-cut 3: "},
        {{"--saw-cut", "-3mm"}, "--saw-cut -3mm: "},
        {{"--saw-cut", "3parsecs"}, "--saw-cut 3parsecs: "},
        {{"--saw-cut"}, "--saw-cut needs a value"},
        {{"--saw-cut", "2m"}, "The saw cut of 78.7\" is not shorter than the board"},
        {{"--plan", "installer", "--saw-cut", "2m"}, "The saw cut of 78.7\" is not shorter than the board"},
        {{"--plan", "installer", "--cut-list", "no/such/dir/c.csv"}, "Cannot create file"},
        {{"--cut-list", "rect_10x8.pk1"}, "The cut list cannot be written to rect_10x8.pk1: it is the design"},
        {{"--cut-list", "fdraw.gif"}, "cannot both be written to fdraw.gif"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = {"--layout", "rect_10x8.pk1", "--cut-list", "cut.csv"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        const Outcome o = run(words);
        EXPECT_EQ(o.status, 1) << c.err_part;
        EXPECT_EQ(o.out, "") << c.err_part;
        EXPECT_NE(o.err.find(c.err_part), std::string::npos) << o.err;
        EXPECT_FALSE(file_exists("fdraw.gif")) << c.err_part;
        EXPECT_FALSE(file_exists("cut.csv")) << c.err_part;
    }
}

}  // namespace
}  // namespace plk

namespace plk {
namespace {

TEST_F(Cli, KerfSettingOfTheFileHoldsWithoutTheFlag) {
    // A design saved with the kerf cleared lays out as --no-kerf does; the
    // flag is only a way to clear it, never to set it back.
    const std::string plain = slurp("rect_10x8.pk1");
    write_file_atomic("off.pk1", plain + "[INSTALLER]\r\nkerf,off\r\n[ENDSEC]\r\n");
    auto layout = [&](const std::vector<std::string>& args) {
        Outcome o = run(args);
        EXPECT_EQ(o.status, 0) << o.err;
        return o.out + slurp("c.csv");
    };
    const std::string from_file = layout({"--layout", "off.pk1", "--no-gif", "--plan", "installer", "--cut-list", "c.csv"});
    const std::string from_flag =
        layout({"--layout", "rect_10x8.pk1", "--no-gif", "--plan", "installer", "--cut-list", "c.csv", "--no-kerf"});
    const std::string with_kerf = layout({"--layout", "rect_10x8.pk1", "--no-gif", "--plan", "installer", "--cut-list", "c.csv"});
    EXPECT_EQ(from_file, from_flag);
    EXPECT_NE(from_flag, with_kerf);  // the case shows the kerf
}

}  // namespace
}  // namespace plk
