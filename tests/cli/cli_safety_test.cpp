// What a headless run must never do: replace a device, a pipe or a file the
// program reads, leave some outputs of a failed run behind, take an option
// for a flag's value, pass over a slip in the rules section, lay out an
// outline that crosses itself, or fill gigabytes for a tiny picture.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "cli_fixture.h"
#include "platform/error.h"
#include "platform/files.h"

namespace plk {
namespace {

using Corners = std::vector<std::pair<double, double>>;

// The 10 x 8 ft room, in design pixels (36 to the foot).
const Corners kRoom = {{30, 30}, {390, 30}, {390, 318}, {30, 318}};
// Two triangles meeting in the middle: wall 1 crosses wall 3.
const Corners kBowTie = {{0, 0}, {360, 288}, {360, 0}, {0, 288}};

// The PDF painter of the window build, stood in for: a few bytes.
std::vector<std::uint8_t> fake_pdf(const LayoutReport&) { return {'%', 'P', 'D', 'F'}; }

// Files whose names start with ".plk" (the temporary files) under `dir`.
int temporaries_in(const fs::path& dir) {
    int n = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        n += e.path().filename().string().rfind(".plk", 0) == 0;
    return n;
}

bool is_fifo(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

class CliSafety : public Cli {};

TEST_F(CliSafety, AnOutputThatIsNotARegularFileIsRefused) {
    ASSERT_EQ(::mkfifo("pipe", 0644), 0);
    fs::create_symlink("pipe", "link.gif");
    fs::create_directory("adir");
    // A device node of our own (the null device's numbers): root can make
    // one; the real /dev/null is left out of a test that could replace it.
    const bool device = ::mknod("null", S_IFCHR | 0666, makedev(1, 3)) == 0;
    struct Case {
        std::vector<std::string> words;
        std::string target;
        const char* error;
    } cases[] = {
        {{"--gif", "pipe"}, "pipe", "pipe is not a regular file"},
        {{"--no-gif", "--cut-list", "pipe"}, "pipe", "pipe is not a regular file"},
        {{"--no-gif", "--pdf", "pipe"}, "pipe", "pipe is not a regular file"},
        {{"--gif", "link.gif"}, "pipe", "link.gif is not a regular file"},
        {{"--gif", "null"}, "null", "null is not a regular file"},
        {{"--no-gif", "--cut-list", "null"}, "null", "null is not a regular file"},
        {{"--gif", "adir"}, "adir", "Cannot create file adir"},
    };
    for (const Case& c : cases) {
        if (c.target == "null" && !device) continue;
        std::vector<std::string> words = {"--layout", "rect_10x8.pk1"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        const Outcome o = run(words, fake_pdf);
        EXPECT_EQ(o.status, 1) << c.error;
        EXPECT_EQ(o.out, "") << c.error;
        EXPECT_NE(o.err.find(c.error), std::string::npos) << o.err;
        EXPECT_FALSE(file_exists("fdraw.gif")) << c.error;
    }
    EXPECT_TRUE(is_fifo("pipe"));
    EXPECT_TRUE(fs::is_symlink("link.gif"));
    EXPECT_TRUE(fs::is_directory("adir"));
    if (device) {
        EXPECT_TRUE(fs::is_character_file("null"));
    }
    EXPECT_EQ(temporaries_in(dir_), 0);
}

TEST_F(CliSafety, AFailedRunLeavesEveryOutputAsItWas) {
    fs::create_directory("adir");
    write_design("bowtie.pk1", kBowTie);
    auto refuse_pdf = [](const LayoutReport&) -> std::vector<std::uint8_t> { throw AppError("no PDF today"); };
    struct Case {
        std::vector<std::string> words;
        bool pdf_fails;
        const char* error;
    } cases[] = {
        // The drawing's folder is found out before anything is worked out.
        {{"rect_10x8.pk1", "--cut-list", "c.csv", "--gif", "adir"}, false, "Cannot create file adir"},
        {{"rect_10x8.pk1", "--pdf", "adir", "--cut-list", "c1.csv", "--gif", "g1.gif"}, false,
         "Cannot create file adir"},
        // Only when it is written: the cut list is ready by then.
        {{"rect_10x8.pk1", "--cut-list", "c.csv", "--gif", "no/such/dir/g.gif"}, false, "Cannot create file no/"},
        {{"rect_10x8.pk1", "--cut-list", "c.csv", "--gif", "g1.gif", "--pdf", "p.pdf"}, true, "no PDF today"},
        {{"bowtie.pk1", "--cut-list", "c.csv", "--gif", "g1.gif"}, false, "crosses itself"},
    };
    for (const Case& c : cases) {
        write_file_atomic("c.csv", std::string("old cut list"));
        std::vector<std::string> words = {"--layout"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        const Outcome o = c.pdf_fails ? run(words, refuse_pdf) : run(words, fake_pdf);
        EXPECT_EQ(o.status, 1) << c.error;
        EXPECT_EQ(o.out, "") << c.error;
        EXPECT_NE(o.err.find(c.error), std::string::npos) << o.err;
        EXPECT_EQ(slurp("c.csv"), "old cut list") << c.error;
        for (const char* absent : {"c1.csv", "g1.gif", "p.pdf", "fdraw.gif"}) EXPECT_FALSE(fs::exists(absent)) << c.error;
        EXPECT_EQ(temporaries_in(dir_), 0) << c.error;
    }
    // All three together when nothing fails.
    const Outcome o = run({"--layout", "rect_10x8.pk1", "--cut-list", "c.csv", "--gif", "g1.gif", "--pdf", "p.pdf"},
                          fake_pdf);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(slurp("c.csv").rfind("piece,row,board,", 0), 0u);
    EXPECT_EQ(gif_size("g1.gif"), std::make_pair(2400, 1700));
    EXPECT_EQ(slurp("p.pdf"), "%PDF");
}

TEST_F(CliSafety, ThePdfIsGuardedLikeTheDrawing) {
    write_file_atomic("lcolours.qvp", std::string("samples"));
    struct Case {
        const char* target;
        const char* why;
    } cases[] = {
        {"quartel.dll", "the support file quartel.dll that quartel reads"},
        {"./lcolours.qvp", "the support file lcolours.qvp that quartel reads"},
        {"rect_10x8.pk1", "the design being laid out"},
    };
    const std::string design = slurp("rect_10x8.pk1");
    for (const Case& c : cases) {
        const Outcome o = run({"--layout", "rect_10x8.pk1", "--no-gif", "--pdf", c.target}, fake_pdf);
        EXPECT_EQ(o.status, 1) << c.target;
        EXPECT_NE(o.err.find(std::string("The PDF cannot be written to ") + c.target + ": it is " + c.why),
                  std::string::npos)
            << o.err;
    }
    EXPECT_FALSE(fs::exists("quartel.dll"));
    EXPECT_EQ(slurp("lcolours.qvp"), "samples");
    EXPECT_EQ(slurp("rect_10x8.pk1"), design);
}

TEST_F(CliSafety, AFlagValueIsNeverTheNextOption) {
    struct Case {
        std::vector<std::string> words;
        const char* error;
    } cases[] = {
        {{"--cut-list", "--no-kerf"}, "--cut-list needs a value"},
        {{"--gap", "--plan", "installer"}, "--gap needs a value"},
        {{"--plan", "--gap", "10mm"}, "--plan needs a value"},
        {{"--gif", "--no-gif"}, "--gif needs a file name"},
        {{"--pdf", "--cut-list", "c.csv"}, "--pdf needs a file name"},
        {{"--saw-cut", "--"}, "--saw-cut needs a value"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = {"--layout", "rect_10x8.pk1"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        const Outcome o = run(words, fake_pdf);
        EXPECT_EQ(o.status, 1) << c.error;
        EXPECT_EQ(o.err, std::string(c.error) + "\n");
    }
    for (const char* name : {"--no-kerf", "--plan", "fdraw.gif", "c.csv"}) EXPECT_FALSE(fs::exists(name)) << name;
    // A file really named like an option is given with its folder.
    const Outcome o = run({"--layout", "rect_10x8.pk1", "--no-gif", "--cut-list", "./--no-kerf"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(slurp("--no-kerf").rfind("piece,row,board,", 0), 0u);
}

TEST_F(CliSafety, TooLargeALengthIsNamedAsGiven) {
    const std::string nines(308, '9');
    const Outcome o = run({"--layout", "rect_10x8.pk1", "--no-gif", "--min-offset", nines + "mm"});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "--min-offset " + nines + "mm: the length is too large (at most 10 km)\n");
    // Up to the limit the value is a rule (refused here as longer than half a board).
    const Outcome k = run({"--layout", "rect_10x8.pk1", "--no-gif", "--plan", "installer", "--min-offset", "10000m"});
    EXPECT_EQ(k.status, 1);
    EXPECT_NE(k.err.find("A minimum joint offset of 3.94e+05\" is longer than half a board"), std::string::npos)
        << k.err;
    EXPECT_EQ(k.err.find("inf"), std::string::npos) << k.err;
}

TEST_F(CliSafety, RulesSectionKeysIgnoreCaseAndSlipsAreWarned) {
    const std::string intro = "[INSTALLER]\r\nplan,installer\r\n";
    struct Case {
        const char* name;
        std::string lines;
        const char* gap;      // in the plan line
        const char* warning;  // on standard error; "" for none
    } cases[] = {
        {"upper case", "GAP_MM,50\r\n", "gap 50 mm", ""},
        {"blanks around", " gap_mm ,50\r\n", "gap 50 mm", ""},
        {"mixed case", "Gap_Mm,50\r\n", "gap 50 mm", ""},
        {"one letter short", "gap_m,50\r\n", "gap 10 mm",
         "Warning: line 17 of the design file: the installer key 'gap_m' is not known (did you mean gap_mm?); it "
         "is skipped\n"},
        {"no unit", "gap,50\r\n", "gap 10 mm", "(did you mean gap_mm?)"},
        {"dashes", "min-piece-mm,400\r\n", "gap 10 mm", "(did you mean min_piece_mm?)"},
        {"another program's key", "colour_scheme,oak\r\n", "gap 10 mm", ""},
        {"a second section", "[ENDSEC]\r\n[INSTALLER]\r\ngap_mm,50\r\n", "gap 10 mm",
         "Warning: line 18 of the design file: a second [INSTALLER] section is skipped; only the first counts\n"},
    };
    for (const Case& c : cases) {
        write_design("rules.pk1", kRoom, 2, intro + c.lines + "[ENDSEC]\r\n");
        const Outcome o = run({"--layout", "rules.pk1", "--no-gif"});
        ASSERT_EQ(o.status, 0) << c.name << ": " << o.err;
        EXPECT_NE(o.out.find("\nInstaller plan: "), std::string::npos) << c.name;
        EXPECT_NE(o.out.find(c.gap), std::string::npos) << c.name << ": " << o.out;
        if (*c.warning == '\0') {
            EXPECT_EQ(o.err, "") << c.name;
        } else {
            EXPECT_NE(o.err.find(c.warning), std::string::npos) << c.name << ": " << o.err;
            EXPECT_EQ(o.out.find("Warning: line"), std::string::npos) << "the estimate stays apart";
        }
    }
}

TEST_F(CliSafety, ControlBytesInAFileValueAreShownEscaped) {
    write_design("nul.pk1", kRoom, 2, std::string("[INSTALLER]\r\nplan,inst\0aller\r\n[ENDSEC]\r\n", 37));
    const Outcome o = run({"--layout", "nul.pk1", "--no-gif"});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "'inst\\x00aller' in line 16 of the design file is not a valid installer rule value\n");
}

TEST_F(CliSafety, AnOutlineThatCrossesItselfIsRefused) {
    write_design("bowtie.pk1", kBowTie);
    for (const char* plan : {"classic", "installer"}) {
        const Outcome o = run({"--layout", "bowtie.pk1", "--plan", plan});
        EXPECT_EQ(o.status, 1) << plan;
        EXPECT_EQ(o.out, "") << plan;
        EXPECT_EQ(o.err, "The outline crosses itself at wall 1 and wall 3\n") << plan;
        EXPECT_FALSE(fs::exists("fdraw.gif")) << plan;
    }
}

// An 8-bit run-length BMP of `size` bytes in all that claims width x height.
std::string rle8_bmp(std::int32_t width, std::int32_t height, std::size_t size) {
    std::string b(size, '\0');
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<std::uint32_t>(size));
    put32(10, 14 + 40 + 8);  // after a colour table of two entries
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    b[26] = 1;
    b[28] = 8;
    put32(30, 1);  // RLE8
    put32(46, 2);
    // Runs of 255 pixels of index 1, then the end of the picture.
    for (std::size_t at = 62; at + 4 <= size; at += 2) {
        b[at] = static_cast<char>(255);
        b[at + 1] = 1;
    }
    b[size - 2] = 0;
    b[size - 1] = 1;
    return b;
}

TEST_F(CliSafety, APictureBombIsRefusedFromItsHeader) {
    struct Case {
        const char* name;
        std::string picture;
        const char* error;
    } cases[] = {
        {"1 KB claiming 30000 x 30000", rle8_bmp(30000, 30000, 1016),
         "Bitmap image is not valid: 954 bytes of compressed data for a picture of 30000 x 30000 pixels (the "
         "canvas picture quartel.dll)"},
        {"beyond the canvas limit", rle8_bmp(16385, 100, 4096),
         "Bitmap image of 16385 x 100 pixels is too large (at most 16384 pixels a side and 64000000 pixels in "
         "all) (the canvas picture quartel.dll)"},
    };
    for (const Case& c : cases) {
        write_file_atomic("quartel.dll", c.picture);
        const Outcome o = run({"--layout", "rect_10x8.pk1"});
        EXPECT_EQ(o.status, 1) << c.name;
        EXPECT_EQ(o.err, std::string(c.error) + "\n") << c.name;
        EXPECT_FALSE(fs::exists("fdraw.gif")) << c.name;
    }
    // Within the limit, and in proportion, the picture sizes the canvas from
    // its header alone.
    write_file_atomic("quartel.dll", rle8_bmp(3000, 1800, 12000));
    const Outcome o = run({"--layout", "rect_10x8.pk1"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(gif_size("fdraw.gif"), std::make_pair(3000, 1800));
}

// A hall in design pixels (36 to the foot).
Corners hall(double length_m, double width_m) {
    const double px = 36 / 0.3048;
    const double l = length_m * px, w = width_m * px;
    return {{30, 30}, {30 + l, 30}, {30 + l, 30 + w}, {30, 30 + w}};
}

TEST_F(CliSafety, LongHallsArePlannedAndDrawnLarger) {
    write_design("hall.pk1", hall(200, 2), 2);
    // The installer plan needs no drawing; the classic walk and a picture get
    // a larger drawing.
    Outcome o = run({"--layout", "hall.pk1", "--plan", "installer", "--no-gif", "--cut-list", "c.csv"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("\nInstaller plan: "), std::string::npos);
    EXPECT_EQ(slurp("c.csv").rfind("piece,row,board,", 0), 0u);
    for (const char* plan : {"classic", "installer"}) {
        o = run({"--layout", "hall.pk1", "--plan", plan});
        ASSERT_EQ(o.status, 0) << plan << ": " << o.err;
        const auto [w, h] = gif_size("fdraw.gif");
        EXPECT_GT(w, 2400) << plan;
        EXPECT_LE(w, 16000) << plan;
        EXPECT_EQ(h, 1700) << plan;
    }

    // A hall no drawing within the limit can show: planned all the same, its
    // drawing (and the classic walk, which works on one) refused for that.
    write_design("far.pk1", hall(1000, 0.3), 2);
    o = run({"--layout", "far.pk1", "--plan", "installer", "--no-gif", "--cut-list", "far.csv"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(file_exists("far.csv"));
    for (const std::vector<std::string>& words : {std::vector<std::string>{"--plan", "installer", "--gif", "far.gif"},
                                                  std::vector<std::string>{"--plan", "classic", "--no-gif"}}) {
        std::vector<std::string> all = {"--layout", "far.pk1"};
        all.insert(all.end(), words.begin(), words.end());
        o = run(all);
        EXPECT_EQ(o.status, 1) << words[1];
        EXPECT_NE(o.err.find("too small to lay out on a drawing of this floor"), std::string::npos) << o.err;
        EXPECT_NE(o.err.find("beyond the 16000 pixels a side"), std::string::npos) << o.err;
        EXPECT_FALSE(fs::exists("far.gif"));
    }
}

TEST_F(CliSafety, TheClassicPlanWarnsOfARuleItCannotMeet) {
    struct Case {
        std::vector<std::string> words;
        const char* warning;
    } cases[] = {
        {{"--gap", "3m"}, "\nWarning: no floor is left inside an expansion gap of 118\"\n"},
        {{"--min-piece", "700mm"}, "\nWarning: a minimum piece of 27.6\" is longer than half a board (23.8\")\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = {"--layout", "rect_10x8.pk1", "--no-gif", "--plan", "classic"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        Outcome o = run(words);
        ASSERT_EQ(o.status, 0) << c.warning << o.err;
        EXPECT_NE(o.out.find("Boards: 39 Cartons: 5\n"), std::string::npos) << o.out;
        EXPECT_NE(o.out.find(c.warning), std::string::npos) << o.out;
        // The installer plan, which would follow the rule, is refused.
        words[4] = "installer";
        o = run(words);
        EXPECT_EQ(o.status, 1) << c.warning;
    }
}

}  // namespace
}  // namespace plk
