// The design file: writing, line splitting, the reader's steps and failures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/error_text.h"
#include "design/design_file.h"
#include "design/design_state.h"
#include "platform/error.h"
#include "platform/numfmt_testing.h"

namespace plk {
namespace {

namespace fs = std::filesystem;

// Folder of the bundled design files; the trailing slash lets a bare file name be appended
// directly.
const std::string kDesigns = std::string(PLK_TEST_DATA_DIR) + "/designs/";

// Reads the whole file in binary mode, so the CR LF line ends reach the comparison unchanged.
std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Lines joined with CR LF, as the writer ends them.
std::string crlf(const std::vector<std::string>& lines) {
    // Every line, the last one included, gets its own CR LF, so crlf({}) is the empty string.
    std::string t;
    for (const std::string& l : lines) t += l + "\r\n";
    return t;
}

using plk::testing::error_text;

// Appends at index segment_count and then raises the count, so the caller must keep the count
// below the size of the segments array.
void add_segment(DesignState& d, double x1, double y1, double x2, double y2) {
    OutlineSegment& s = d.segments[static_cast<std::size_t>(d.segment_count++)];
    s.x1 = x1;
    s.y1 = y1;
    s.x2 = x2;
    s.y2 = y2;
}

// The example design: default material, a 10 by 8 foot rectangle from (30, 30).
DesignState example_design() {
    // The sides are 360 and 288 pixels. At the default scale line "0.083334,3" (3 pixels per
    // twelfth of a foot, so 36 per foot), that is 10 by 8 feet. Each wall starts where the
    // previous one ends, and the last returns to (30, 30).
    DesignState d;
    add_segment(d, 30, 30, 390, 30);
    add_segment(d, 390, 30, 390, 318);
    add_segment(d, 390, 318, 30, 318);
    add_segment(d, 30, 318, 30, 30);
    return d;
}

// Empties the outline and applies a text's lines, as opening a design does.
std::string apply_text(DesignState& d, const std::string& text) {
    // The reader adds to whatever outline it finds, so the count and centre are cleared first. The
    // result is the error message, or "(no error)" when the text was read.
    d.segment_count = 0;
    d.outline_centre = {kNone, kNone};
    return error_text([&] { apply_design_lines(d, split_design_text(text, "test.pk1")); });
}

// The comparison covers every byte, line ends included, so any change to the writer's number
// format or section order shows up here.
TEST(DesignText, ExampleIsByteForByteTheBundledFile) {
    EXPECT_EQ(design_text(example_design()), file_text(kDesigns + "rect_10x8.pk1"));
}

TEST(DesignText, EmptyOutlineAndUnusualValues) {
    // Odd values show how the writer spells numbers: 0.000001 becomes "1E-6", negatives are
    // written as they are, and a unit system of 2 is the third scale field.
    DesignState d;
    d.unit_system = kMetric;
    d.material.price_per_carton = 0.000001;
    d.material.units_per_carton = -3;
    d.style.stagger_style = 2;
    add_segment(d, 0.5, -12.25, 1e-6, 2400);
    // The material line holds length, width, units per carton, price, tax, sample index and
    // stagger style, in that order.
    EXPECT_EQ(design_text(d), crlf({"UNIFORMAT", "[PK]", "0.083334,3,2", "[ENDSEC]", "[OUTLINE]", "[x1/y1/x2/y2]",
                                     "0.5,-12.25,1E-6,2400", "[ENDSEC]", "[CONSUMER]",
                                     "47.6377,7.5984,-3,1E-6,7.5,22,2", "[ENDSEC]"}));
    // With no walls, the end marker directly follows the column header as the file's seventh line
    // (index 6).
    d.segment_count = 0;
    EXPECT_EQ(split_design_text(design_text(d), "x")[6], "[ENDSEC]");
}

TEST(DesignText, RoundTripKeepsWhatIsStored) {
    DesignState saved = example_design();
    // A fifth wall with decimals shows that values read from a file come back exactly, not only
    // whole pixels.
    add_segment(saved, 30, 30, 30.5, 1234.125);  // decimals from a file survive too
    saved.unit_system = kMetric;
    saved.material = MaterialSpec{54.3306, 7.5984, 10, 31.9, 8.25, 7};
    saved.style.stagger_style = 2;

    DesignState loaded;
    // The stagger pair starts at values unlike the defaults; the checks below show the reader
    // leaves them as they were.
    loaded.style.stagger_on = 0;  // the derived pair is not taken from the file
    loaded.style.stagger_divisor = 2;
    // ASSERT stops the test here, so the segment loop below never reads past what was loaded.
    ASSERT_EQ(apply_text(loaded, design_text(saved)), "(no error)");
    ASSERT_EQ(loaded.segment_count, saved.segment_count);
    for (int i = 0; i < saved.segment_count; ++i) {
        const OutlineSegment& a = saved.segments[static_cast<std::size_t>(i)];
        const OutlineSegment& b = loaded.segments[static_cast<std::size_t>(i)];
        EXPECT_EQ(a.x1, b.x1);
        EXPECT_EQ(a.y1, b.y1);
        EXPECT_EQ(a.x2, b.x2);
        EXPECT_EQ(a.y2, b.y2);
    }
    EXPECT_EQ(loaded.unit_system, kMetric);
    EXPECT_EQ(loaded.material.board_length, 54.3306);
    EXPECT_EQ(loaded.material.board_width, 7.5984);
    EXPECT_EQ(loaded.material.units_per_carton, 10);
    EXPECT_EQ(loaded.material.price_per_carton, 31.9);
    EXPECT_EQ(loaded.material.tax_percent, 8.25);
    EXPECT_EQ(loaded.material.sample_index, 7);
    EXPECT_EQ(loaded.style.stagger_style, 2);
    EXPECT_EQ(loaded.style.stagger_on, 0);
    EXPECT_EQ(loaded.style.stagger_divisor, 2);
}

// A saved value must open again as the same value, or as its 15-digit form:
// equal within that rounding, on the same side of zero, and still within the
// coordinate limit.
::testing::AssertionResult reads_back_as(double saved, double loaded) {
    // The relative bound 5e-15 covers half a unit in the 15th significant digit. For example, 0.1
    // + 0.2 (0.30000000000000004) is written as 0.3 and misses by about 5.6e-17, well under 0.3 *
    // 5e-15. A value that rounds past the largest double to infinity fails this test.
    if (loaded == saved) return ::testing::AssertionSuccess();
    const bool close = std::fabs(loaded - saved) <= std::fabs(saved) * 5e-15;
    // The sign and zeroness must also match: a tiny denormal that came back as 0, or a value whose
    // sign flipped, fails even when the difference is small.
    const bool same_side = (loaded < 0) == (saved < 0) && (loaded == 0) == (saved == 0);
    if (close && same_side) return ::testing::AssertionSuccess();
    // The hex float form shows the exact bits of both values in the failure message.
    return ::testing::AssertionFailure() << std::hexfloat << saved << " was read back as " << loaded;
}

TEST(DesignText, EverySavedValueOpensAgain) {
    constexpr double kMax = std::numeric_limits<double>::max();
    constexpr double kTiny = std::numeric_limits<double>::denorm_min();
    // These are range ends, each paired with its next smaller neighbour: the largest double and
    // its 15-digit rounding 1.797693134862315e308, the smallest normal and denormal values, the
    // coordinate limit, and a sum that is not exact in binary.
    const double edges[] = {0.0,
                            -0.0,
                            kMax,
                            -kMax,
                            std::nextafter(kMax, 0.0),
                            1.797693134862315e308,
                            kTiny,
                            -kTiny,
                            std::numeric_limits<double>::min(),
                            std::nextafter(std::numeric_limits<double>::min(), 0.0),  // the largest denormal
                            kMaxCoordinate,
                            -kMaxCoordinate,
                            std::nextafter(kMaxCoordinate, 0.0),
                            -std::nextafter(kMaxCoordinate, 0.0),
                            0.00001,
                            std::nextafter(0.00001, 0.0),
                            1e15,
                            std::nextafter(1e15, 0.0),
                            0.1 + 0.2};
    // The fixed seed makes every run draw the same 3000 designs, so a failure repeats and its
    // printed text can be studied.
    std::mt19937_64 rng(20260514);
    std::uniform_int_distribution<int> pick(0, 3);
    // Any finite double: random bits (every exponent, denormals included), an
    // edge value, or a decimal of up to 15 digits as a user types it.
    auto any_value = [&]() -> double {
        switch (pick(rng)) {
            case 0: {
                double v;
                // Reinterpreting 64 random bits reaches every exponent and every denormal. NaN and
                // infinity are drawn again, since the writer is only tested on finite values.
                do v = std::bit_cast<double>(rng());
                while (!std::isfinite(v));
                return v;
            }
            case 1: return edges[rng() % std::size(edges)];
            // Moves an edge value one step up or down, towards plus or minus the largest double.
            case 2: return std::nextafter(edges[rng() % std::size(edges)], rng() % 2 ? kMax : -kMax);
            default:
                // Makes a 15-digit integer in [-5e14, 5e14) and divides it by 10^0 to 10^19. For
                // example, 123456789012345 / 10^5 gives 1234567890.12345, a decimal a user could
                // type.
                return static_cast<double>(static_cast<std::int64_t>(rng() % 1000000000000000ULL) - 500000000000000LL) /
                       std::pow(10.0, static_cast<double>(rng() % 20));
        }
    };
    // Coordinates the reader takes: within the limit.
    auto coordinate = [&]() {
        double v = any_value();
        // fmod keeps the sign and leaves a magnitude below kMaxCoordinate, so an over-large value
        // becomes a coordinate the reader accepts rather than one it refuses.
        return std::fabs(v) <= kMaxCoordinate ? v : std::fmod(v, kMaxCoordinate);
    };
    auto any_int = [&]() {
        const std::int32_t ends[] = {0, 1, -1, std::numeric_limits<std::int32_t>::max(),
                                     std::numeric_limits<std::int32_t>::min()};
        // Half the time one of the int32 extremes, 0 or ±1; otherwise any 32-bit pattern.
        return rng() % 2 ? ends[rng() % std::size(ends)] : static_cast<std::int32_t>(rng());
    };

    for (int round = 0; round < 3000; ++round) {
        DesignState saved;
        // The scale pair is drawn at random although the reader skips it; the check at the end
        // restores it before comparing.
        saved.feet_per_grid = any_value();
        saved.grid_pixels = any_int();
        saved.unit_system = any_int();
        for (int i = 0; i < 3; ++i) add_segment(saved, coordinate(), coordinate(), coordinate(), coordinate());
        saved.material = MaterialSpec{any_value(), any_value(), any_int(), any_value(), any_value(), any_int()};
        saved.style.stagger_style = any_int();

        const std::string text = design_text(saved);
        DesignState loaded;
        // The saved text is printed on failure, so the failing design can be rebuilt from the log.
        ASSERT_EQ(apply_text(loaded, text), "(no error)") << text;
        ASSERT_EQ(loaded.segment_count, saved.segment_count) << text;
        EXPECT_EQ(loaded.unit_system, saved.unit_system);
        for (int i = 0; i < saved.segment_count; ++i) {
            const OutlineSegment& a = saved.segments[static_cast<std::size_t>(i)];
            const OutlineSegment& b = loaded.segments[static_cast<std::size_t>(i)];
            EXPECT_TRUE(reads_back_as(a.x1, b.x1) && reads_back_as(a.y1, b.y1) && reads_back_as(a.x2, b.x2) &&
                        reads_back_as(a.y2, b.y2))
                << text;
        }
        const MaterialSpec& m = saved.material;
        const MaterialSpec& n = loaded.material;
        EXPECT_TRUE(reads_back_as(m.board_length, n.board_length) && reads_back_as(m.board_width, n.board_width) &&
                    reads_back_as(m.price_per_carton, n.price_per_carton) &&
                    reads_back_as(m.tax_percent, n.tax_percent))
            << text;
        // Integer fields must come back exactly, since the 15-digit rounding only touches
        // decimals.
        EXPECT_EQ(n.units_per_carton, m.units_per_carton);
        EXPECT_EQ(n.sample_index, m.sample_index);
        EXPECT_EQ(loaded.style.stagger_style, saved.style.stagger_style);
        // Saving what was opened writes the same file.
        loaded.feet_per_grid = saved.feet_per_grid;  // the scale is written but not read
        loaded.grid_pixels = saved.grid_pixels;
        ASSERT_EQ(design_text(loaded), text);
        // One bad round is enough to show the fault; the other rounds would only repeat it.
        if (::testing::Test::HasFailure()) break;
    }
}

// The file form of a design changes exactly when its text does: a change the
// file does not keep leaves both alone.
TEST(FileForm, ChangesWithTheTextAndOnlyThen) {
    struct Case {
        const char* name;
        void (*change)(DesignState&);
        // For each change, true when the written text differs. The same flag is expected from the
        // file form, so the two comparisons must agree on every case.
        bool text_changes;
    } cases[] = {
        {"nothing", [](DesignState&) {}, false},
        {"a wall end moved by 1e-9", [](DesignState& d) { d.segments[1].y2 += 1e-9; }, true},
        {"a wall dropped", [](DesignState& d) { d.segment_count -= 1; }, true},
        {"units", [](DesignState& d) { d.unit_system = kMetric; }, true},
        {"price", [](DesignState& d) { d.material.price_per_carton = 30; }, true},
        {"sample", [](DesignState& d) { d.material.sample_index = 3; }, true},
        {"stagger style", [](DesignState& d) { d.style.stagger_style = 2; }, true},
        {"installer plan", [](DesignState& d) { d.installer.plan = kInstallerPlan; }, true},
        {"a rule set to its usual figure", [](DesignState& d) { d.installer.min_piece_mm = 300; }, true},
        {"a rule given its written value", [](DesignState& d) { d.installer.gap_mm = 10; }, false},
        // Beyond the 15 digits the file keeps.
        {"board length 17 digits", [](DesignState& d) { d.material.board_length = 47.63770000000001; }, false},
        {"tax 17 digits", [](DesignState& d) { d.material.tax_percent = 7.500000000000001; }, false},
        {"scale 17 digits", [](DesignState& d) { d.feet_per_grid = 0.08333400000000001; }, false},
        {"spare 17 digits", [](DesignState& d) { d.installer.spare_percent = 1e-17; }, true},
        // Not written at all.
        {"kerf cleared", [](DesignState& d) { d.style.kerf = 0; }, true},
        {"kerf as another non-zero flag", [](DesignState& d) { d.style.kerf = 5; }, false},
        {"a coordinate beyond 15 digits", [](DesignState& d) { d.segments[1].y2 += 1e-13; }, false},
        {"derived stagger", [](DesignState& d) { d.style.stagger_divisor = 3; }, false},
        {"a record after the outline", [](DesignState& d) { d.segments[9].x1 = 77; }, false},
        {"workspace", [](DesignState& d) {
             d.edit_mode = 1;
             d.drawing_active = 1;
             d.outline_centre = {1, 2};
             d.file_name = "other.pk1";
         }, false},
    };
    // The base design carries two traps. It keeps a stale record past the segment count, and its
    // gap of 10.000000000000002 writes as "10", so setting the gap to 10 leaves the text alone.
    DesignState base = example_design();
    base.segments[9] = OutlineSegment{1, 2, 3, 4};  // left by an earlier, longer outline
    base.installer.gap_mm = 10.000000000000002;     // as the file keeps it: 10
    // Taken once before the loop; every case is compared against this same form of the unchanged
    // base.
    const Design before = file_form(base);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignState d = base;
        c.change(d);
        // Worked digits: a y2 of 318 + 1e-9 writes as 318.000000001 and changes the text, while
        // 318 + 1e-13 rounds back to "318" at 15 digits and does not.
        EXPECT_EQ(design_text(d) != design_text(base), c.text_changes);
        // The file form is compared only through ==, hence the negation.
        EXPECT_EQ(!(file_form(d) == before), c.text_changes);
    }
}

// CR, LF and the pair CR LF each end a line; LF followed by CR counts as two ends. A final line
// without an end is still a line, a trailing end adds no empty line, and NUL is ordinary text.
TEST(SplitDesignText, LineEnds) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"lone LF", "a\nb\n", {"a", "b"}},
        {"lone CR", "a\rb\r", {"a", "b"}},
        {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"no end after last line", "a\r\nb", {"a", "b"}},
        {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
        {"blank lines kept", "a\r\n\r\n\r\nb\r\n", {"a", "", "", "b"}},
        {"empty text", "", {}},
        {"only a line end", "\r\n", {""}},
        {"NUL byte is an ordinary character", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(split_design_text(c.text, "x"), c.lines) << c.name;
    }
}

TEST(SplitDesignText, LineLengthLimit) {
    std::string ok(kMaxDesignLineLength, '1');
    EXPECT_EQ(split_design_text("a\n" + ok + "\n", "f.pk1").size(), 2u);
    EXPECT_EQ(error_text([&] { split_design_text("a\r\n" + ok + "1\r\nb", "f.pk1"); }),
              "Line 2 of f.pk1 is longer than 1999 characters");
    EXPECT_EQ(error_text([&] { split_design_text(ok + "1", "f.pk1"); }),
              "Line 1 of f.pk1 is longer than 1999 characters");
}

// Fields are counted from 0 between commas, and the blanks around them are kept. An index past the
// last field, or a negative one, gives the empty string.
TEST(GetField, Cases) {
    struct Case {
        const char* line;
        int k;
        const char* field;
    };
    const Case cases[] = {
        {"30,30,390,30", 0, "30"},
        {"30,30,390,30", 3, "30"},
        {"30,30,390,30", 4, ""},
        {"a,", 0, "a"},
        {"a,", 1, ""},  // a trailing comma adds no field
        {"a,,b", 1, ""},
        {"a,,b", 2, "b"},
        {",b", 0, ""},
        {",b", 1, "b"},
        {"", 0, ""},
        {"abc", -1, ""},
        {" 1 , 2", 1, " 2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(get_field(c.line, c.k), c.field) << c.line << " field " << c.k;
    }
}

// A line matches when it contains the tag anywhere; the first match wins and the index counts from
// 0. When no line matches, the result is 50000, which lies past any line list shown here.
TEST(FindLine, FirstLineContainingTheTag) {
    const std::vector<std::string> lines = {"UNIFORMAT", "x[OUTLINE]y", "[OUTLINE]", "[outline]"};
    EXPECT_EQ(find_line(lines, "[OUTLINE]"), 1);
    EXPECT_EQ(find_line(lines, "[CONSUMER]"), 50000);
    EXPECT_EQ(find_line({"[outline]"}, "[OUTLINE]"), 50000);  // case-sensitive
    EXPECT_EQ(find_line({}, "[OUTLINE]"), 50000);
}

// Every row of the reader's failure list, with the state it leaves.
TEST(ApplyDesignLines, FailuresAndTheStateTheyLeave) {
    // A well-formed start of six lines (index 0 to 5). The outline then fills index 6 and 7, so
    // each failing line's position can be worked out below.
    const std::string head = "UNIFORMAT\r\n[PK]\r\n0.083334,3,2\r\n[ENDSEC]\r\n[OUTLINE]\r\n[x1/y1/x2/y2]\r\n";
    const std::string outline = "30,30,390,30\r\n390,30,390,318\r\n";
    const std::string material = "[CONSUMER]\r\n54,7,10,31.9,8.25,7,2\r\n";
    struct Case {
        const char* name;
        std::string text;
        std::string message;
        int segments;       // segment_count afterwards
        // Unit system 2 afterwards means the scale line was read before the failure.
        int unit_system;    // afterwards (starts at 1)
        double board_length;  // afterwards (starts at the default 47.6377)
        int units_per_carton;
    };
    // Values already read stay; nothing is rolled back. "54,x" sets the board length to 54 before
    // failing on the width, and a six-field material line has already stored 10 units before the
    // seventh field is found missing. "(10)": with the [ENDSEC] at index 8 and [CONSUMER] at 9,
    // the material line it wants would be index 10.
    const Case cases[] = {
        {"fewer than 3 lines", "UNIFORMAT\r\n[PK]\r\n", "List index out of bounds (2)", 0, 1, 47.6377, 8},
        {"no lines at all", "", "List index out of bounds (2)", 0, 1, 47.6377, 8},
        {"third line lacks its third field", "a\r\nb\r\n0.083334,3\r\n", "'' is not a valid floating point value", 0,
         1, 47.6377, 8},
        {"third field not a number", "a\r\nb\r\n0.083334,3,metric\r\n",
         "'metric' is not a valid floating point value", 0, 1, 47.6377, 8},
        {"bad outline field keeps earlier segments", head + outline + "390,318,3O,318\r\n[ENDSEC]\r\n" + material,
         "'3O' is not a valid floating point value", 2, 2, 47.6377, 8},
        {"missing outline field", head + outline + "390,318,30\r\n[ENDSEC]\r\n" + material,
         "'' is not a valid floating point value", 2, 2, 47.6377, 8},
        {"blank line in the outline", head + outline + "\r\n[ENDSEC]\r\n" + material,
         "'' is not a valid floating point value", 2, 2, 47.6377, 8},
        {"end marker with a blank is no end marker", head + outline + "[ENDSEC] \r\n" + material,
         "'[ENDSEC] ' is not a valid floating point value", 2, 2, 47.6377, 8},
        {"consumer tag on the last line", head + outline + "[ENDSEC]\r\n[CONSUMER]", "List index out of bounds (10)", 2,
         2, 47.6377, 8},
        {"bad decimal material field: fields before it replaced",
         head + outline + "[ENDSEC]\r\n[CONSUMER]\r\n54,x,10,31.9,8.25,7,2\r\n",
         "'x' is not a valid floating point value", 2, 2, 54, 8},
        {"bad integer material field", head + outline + "[ENDSEC]\r\n[CONSUMER]\r\n54,7,eight,31.9,8.25,7,2\r\n",
         "'eight' is not a valid integer value", 2, 2, 54, 8},
        {"decimal in an integer field", head + outline + "[ENDSEC]\r\n[CONSUMER]\r\n54,7,10.5,31.9,8.25,7,2\r\n",
         "'10.5' is not a valid integer value", 2, 2, 54, 8},
        {"material line too short", head + outline + "[ENDSEC]\r\n[CONSUMER]\r\n54,7,10,31.9,8.25,7\r\n",
         "'' is not a valid integer value", 2, 2, 54, 10},
        {"unit system beyond int range", "a\r\nb\r\n0,3,1e300\r\n", "'1e300' is not a valid integer value", 0, 1,
         47.6377, 8},
        {"field over 254 characters", head + "30,30," + std::string(255, '1') + ",30\r\n",
         "Field 3 of line 7 of the design file is longer than 254 characters", 0, 2, 47.6377, 8},
        {"coordinate too large for a pixel", head + outline + "1e8,0,0,0\r\n",
         "The coordinate '1e8' in line 9 of the design file is too large", 2, 2, 47.6377, 8},
    };
    for (const Case& c : cases) {
        DesignState d;
        // The message and the four fields are checked together, so each case shows both the
        // failure and how far reading got.
        EXPECT_EQ(apply_text(d, c.text), c.message) << c.name;
        EXPECT_EQ(d.segment_count, c.segments) << c.name;
        EXPECT_EQ(d.unit_system, c.unit_system) << c.name;
        EXPECT_EQ(d.material.board_length, c.board_length) << c.name;
        EXPECT_EQ(d.material.units_per_carton, c.units_per_carton) << c.name;
    }
}

// The failures that make a file no design tell the line they met; the
// reader's limits are plain errors.
TEST(ApplyDesignLines, FailuresNameTheirLine) {
    const std::string head = "UNIFORMAT\r\n[PK]\r\n0.083334,3,2\r\n[ENDSEC]\r\n[OUTLINE]\r\n[x1/y1/x2/y2]\r\n";
    struct Case {
        const char* name;
        std::string text;
        std::size_t line;  // 0: no line of its own
    };
    const Case cases[] = {
        {"fewer than 3 lines", "UNIFORMAT\r\n[PK]\r\n", 3},
        {"units not a number", "a\r\nb\r\n0,3,x\r\n", 3},
        {"units beyond int range", "a\r\nb\r\n0,3,1e300\r\n", 3},
        {"a coordinate", head + "30,30,390,30\r\n30,x,1,1\r\n[ENDSEC]\r\n", 8},
        {"consumer tag on the last line", head + "30,30,390,30\r\n[ENDSEC]\r\n[CONSUMER]", 10},
        {"a material field", head + "[ENDSEC]\r\n[CONSUMER]\r\n1,2,3,4,5,6,x\r\n", 9},
        {"coordinate too large", head + "1e8,0,0,0\r\n", 0},
        {"field too long", head + "30,30," + std::string(255, '1') + ",30\r\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignState d;
        const std::vector<std::string> lines = split_design_text(c.text, "test");
        // DesignLineError is caught first so its line number can be checked. Any other AppError
        // must be one of the reader's limits, which have no line of their own.
        try {
            apply_design_lines(d, lines);
            ADD_FAILURE() << "no error";
        } catch (const DesignLineError& e) {
            EXPECT_EQ(e.line, c.line) << e.what();
        } catch (const AppError& e) {
            EXPECT_EQ(c.line, 0u) << e.what();
        }
    }
}

// Coordinates are written like every other number: 15 significant digits.
TEST(DesignText, CoordinatesInFifteenDigits) {
    DesignState d;
    // 0.1 + 0.2 is written as 0.3, 120.00000000000011 as 120, one third as 0.333333333333333 and
    // -2.5e-7 as -2.5E-7.
    add_segment(d, 0.1 + 0.2, 120.00000000000011, 1.0 / 3.0, -2.5e-7);
    const std::string text = design_text(d);
    EXPECT_NE(text.find("\r\n0.3,120,0.333333333333333,-2.5E-7\r\n"), std::string::npos) << text;
}

TEST(ApplyDesignLines, WhatIsReadAndWhatIsIgnored) {
    struct Case {
        const char* name;
        std::string text;
        int unit_system;
        int segments;
        int sample_index;
    };
    // The third field is read as a decimal and cut towards zero (1.9 gives 1, -1.9 gives -1).
    // Section tags are found anywhere in a line. Outline records start two lines below the
    // [OUTLINE] line and run to [ENDSEC] or the end of the file. Fields past those the reader
    // takes are ignored; the sample index defaults to 22.
    const Case cases[] = {
        {"metric from the third field", "a\r\nb\r\n0,3,2\r\n", kMetric, 0, 22},
        {"third field truncated", "a\r\nb\r\n0,3,1.9\r\n", 1, 0, 22},
        {"negative third field truncated towards zero", "a\r\nb\r\n0,3,-1.9\r\n", -1, 0, 22},
        {"section tags not required", "x\r\ny\r\n,,2\r\nz\r\n", kMetric, 0, 22},
        {"outline tag with other text; read from two lines below",
         "a\r\nb\r\n0,3,1\r\nnotes [OUTLINE] here\r\nskipped\r\n1,2,3,4\r\n5,6,7,8,9,extra\r\n", 1, 2, 22},
        {"outline read to the end of the file without end marker",
         "a\r\nb\r\n0,3,1\r\n[OUTLINE]\r\nh\r\n1,2,3,4\r\n", 1, 1, 22},
        {"outline tag on the last line", "a\r\nb\r\n0,3,1\r\n[OUTLINE]", 1, 0, 22},
        {"no consumer line keeps the material", "a\r\nb\r\n0,3,1\r\n[OUTLINE]\r\nh\r\n1,2,3,4\r\n[ENDSEC]\r\n", 1,
         1, 22},
        {"extra material fields ignored", "a\r\nb\r\n0,3,1\r\n[CONSUMER]\r\n1,2,3,4,5,6,0,99,zz\r\n", 1, 0, 6},
    };
    for (const Case& c : cases) {
        DesignState d;
        EXPECT_EQ(apply_text(d, c.text), "(no error)") << c.name;
        EXPECT_EQ(d.unit_system, c.unit_system) << c.name;
        EXPECT_EQ(d.segment_count, c.segments) << c.name;
        EXPECT_EQ(d.material.sample_index, c.sample_index) << c.name;
    }
    // Scale fields of the third line are not taken over.
    DesignState d;
    // The scale line carries 0.5 and 9, yet the defaults 0.083334 and 3 remain.
    apply_text(d, "a\r\nb\r\n0.5,9,1\r\n");
    EXPECT_EQ(d.feet_per_grid, 0.083334);
    EXPECT_EQ(d.grid_pixels, 3);
}

TEST(ApplyDesignLines, OutlineSizeLimit) {
    // n zigzag walls whose end is far from the start (closing appends one),
    // or the same with a last wall back to the start (already closed).
    auto outline_text = [](int n, bool closed) {
        // Walls go from (10i, 0 or 50) to (10(i+1), 50 or 0), so the chain ends far from its
        // start. When closed, the last wall ends at (0, 0), where the first one begins.
        std::string t = "a\r\nb\r\n0,3,1\r\n[OUTLINE]\r\nh\r\n";
        for (int i = 0; i < n; ++i) {
            int x1 = i * 10, y1 = (i % 2) * 50, x2 = (i + 1) * 10, y2 = ((i + 1) % 2) * 50;
            if (closed && i == n - 1) x2 = y2 = 0;
            t += std::to_string(x1) + "," + std::to_string(y1) + "," + std::to_string(x2) + "," + std::to_string(y2) +
                 "\r\n";
        }
        return t + "[ENDSEC]\r\n";
    };
    struct Case {
        int n;
        bool closed;
        bool ok;
    };
    // The limit counts the wall that closing would add: 99 open walls pass, 100 open ones fail,
    // and 100 closed ones pass.
    const Case cases[] = {{99, false, true}, {100, true, true}, {100, false, false}, {101, true, false},
                          {133, true, false}, {200, true, false}};
    for (const Case& c : cases) {
        DesignState d;
        std::string msg = apply_text(d, outline_text(c.n, c.closed));
        if (c.ok) {
            EXPECT_EQ(msg, "(no error)") << c.n;
            EXPECT_EQ(d.segment_count, c.n);
        } else {
            EXPECT_EQ(msg, "The outline in this design has more than 100 walls") << c.n << (c.closed ? " closed" : "");
            // Unlike a bad field, which keeps the walls before it, a refused outline leaves no
            // walls at all.
            EXPECT_EQ(d.segment_count, 0) << c.n;
        }
    }
}

TEST(ApplyDesignLines, ReadingDoesNotFollowTheRegion) {
    // In the German locale, the comma is the decimal mark. The test skips rather than fails when
    // that locale is not installed on the machine.
    if (!set_regional_settings_for_test("de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 not generated";
    DesignState d;
    std::string msg = apply_text(d, "a\r\nb\r\n0.083334,3,1.9\r\n[OUTLINE]\r\nh\r\n30.5,30,390,30\r\n[ENDSEC]\r\n"
                                    "[CONSUMER]\r\n47.6377,7.5984,8,23.55,7.5,22,1\r\n");
    // The locale is set back before the checks, so no later test runs under it.
    set_regional_settings_for_test("C");
    EXPECT_EQ(msg, "(no error)");
    EXPECT_EQ(d.unit_system, 1);
    EXPECT_EQ(d.segments[0].x1, 30.5);
    EXPECT_EQ(d.material.board_length, 47.6377);
    // And writing does not follow it either.
    ASSERT_TRUE(set_regional_settings_for_test("de_DE.UTF-8"));
    std::string text = design_text(d);
    set_regional_settings_for_test("C");
    EXPECT_NE(text.find("47.6377,7.5984,8,23.55,7.5,22,1\r\n"), std::string::npos);
}

// The bundled test designs, read from disk as opening does.
TEST(ReadDesignFile, TestDesigns) {
    struct Case {
        const char* file;
        std::string message;
        int segments;
    };
    const Case cases[] = {
        {"rect_10x8.pk1", "(no error)", 4},
        {"poly_100.pk1", "(no error)", 100},
        {"unclosed_rect.pk1", "(no error)", 3},
        {"bad_letters.pk1", "'39O' is not a valid floating point value", 1},
        {"bad_missing_field.pk1", "'' is not a valid floating point value", 2},
        {"bad_material.pk1", "'eight' is not a valid integer value", 4},
    };
    for (const Case& c : cases) {
        DesignState d;
        std::string msg = error_text([&] { apply_design_lines(d, read_design_lines(kDesigns + c.file)); });
        EXPECT_EQ(msg, c.message) << c.file;
        EXPECT_EQ(d.segment_count, c.segments) << c.file;
    }
    std::string missing = kDesigns + "no_such_design.pk1";
    // A missing file fails while reading the lines, and the message names the full path.
    EXPECT_EQ(error_text([&] { read_design_lines(missing); }), "Cannot open file " + missing);
}

// Runs a test body inside a fresh temporary working directory.
class SaveDesign : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = fs::current_path();
        // The process id keeps concurrent runs apart. remove_all clears what an earlier run of the
        // same id left behind.
        dir_ = fs::temp_directory_path() / ("plk_save_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);
    }
    void TearDown() override {
        // Returns to the previous directory before deleting, so later tests do not run in a
        // removed directory.
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    fs::path old_;
    fs::path dir_;
};

TEST_F(SaveDesign, WritesBackupThenNamedFile) {
    DesignState d = example_design();
    d.file_name = "myfloor.pk1";
    save_design(d);
    // The backup autosave.pk1 and the named file get the same text.
    EXPECT_EQ(file_text("autosave.pk1"), design_text(d));
    EXPECT_EQ(file_text("myfloor.pk1"), design_text(d));

    d.file_name = (dir_ / "sub" / "kitchen.pk1").string();  // a directory that does not exist
    // The message gives the file name as it was set, path included.
    EXPECT_EQ(error_text([&] { save_design(d); }), "Cannot create file " + d.file_name);
}

TEST_F(SaveDesign, FailedBackupLeavesNamedFileAlone) {
    // A folder named autosave.pk1 makes the backup impossible. The named file stays "old", so the
    // save stops before writing it.
    fs::create_directory("autosave.pk1");  // the backup cannot be created
    {
        std::ofstream("kitchen.pk1") << "old";
    }
    DesignState d = example_design();
    d.file_name = "kitchen.pk1";
    EXPECT_EQ(error_text([&] { save_design(d); }), "Cannot create file autosave.pk1");
    EXPECT_EQ(file_text("kitchen.pk1"), "old");
}

}  // namespace
}  // namespace plk

namespace plk {
namespace {

// The plan choice and rules: a section after the material, only when set.
TEST(InstallerSection, WrittenOnlyWhenSetAndRoundTrips) {
    DesignState d = example_design();
    const std::string plain = design_text(d);
    // The classic plan with rows along X is the default, and a design with only defaults writes no
    // section.
    d.installer.plan = kClassicPlan;
    d.installer.direction = kRowsAlongX;
    EXPECT_EQ(design_text(d), plain);  // defaults: no section

    d.installer.plan = kInstallerPlan;
    d.installer.min_piece_mm = 250.5;
    d.installer.direction = kRowsAuto;
    d.installer.spare_percent = 5;
    // The section follows the material section. Only the rules that were set are written, one
    // "key,value" line each, between [INSTALLER] and [ENDSEC].
    EXPECT_EQ(design_text(d), plain + crlf({"[INSTALLER]", "plan,installer", "min_piece_mm,250.5", "direction,auto",
                                            "spare_percent,5", "[ENDSEC]"}));

    // The gap is held as an optional value, so 0 counts as set and is written.
    d.installer.gap_mm = 0;  // set to zero is still set
    d.installer.min_offset_mm = 304.8;
    d.installer.min_rip_mm = 50;
    DesignState loaded;
    ASSERT_EQ(apply_text(loaded, design_text(d)), "(no error)");
    EXPECT_EQ(loaded.installer, d.installer);
    EXPECT_EQ(loaded.segment_count, 4);
    EXPECT_EQ(design_text(loaded), design_text(d));

    // Opening a design without the section gives the defaults back.
    ASSERT_EQ(apply_text(loaded, plain), "(no error)");
    EXPECT_TRUE(loaded.installer.is_default());
    EXPECT_EQ(design_text(loaded), plain);
}

TEST(InstallerSection, ReaderCases) {
    // The bundled rectangle is 14 lines, so [INSTALLER] becomes the 15th line and the first key
    // line the 16th, the line each message names.
    const std::string base = file_text(kDesigns + "rect_10x8.pk1");
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::string error;  // "(no error)" when read
    };
    // Unknown keys and a section that runs to the end of the file are accepted. A bad plan word, a
    // negative or unit-bearing length, a spare over 100 and an empty direction are refused with
    // the value quoted.
    const Case cases[] = {
        {"unknown keys skipped", {"[INSTALLER]", "colour,red", "gap_mm,12", "[ENDSEC]"}, "(no error)"},
        {"section to the end of the file", {"[INSTALLER]", "gap_mm,12"}, "(no error)"},
        {"bad plan", {"[INSTALLER]", "plan,fancy", "[ENDSEC]"},
         "'fancy' in line 16 of the design file is not a valid installer rule value"},
        {"negative length", {"[INSTALLER]", "gap_mm,-1", "[ENDSEC]"},
         "'-1' in line 16 of the design file is not a valid installer rule value"},
        {"not a number", {"[INSTALLER]", "min_rip_mm,2in", "[ENDSEC]"},
         "'2in' in line 16 of the design file is not a valid installer rule value"},
        {"spare over 100", {"[INSTALLER]", "spare_percent,101", "[ENDSEC]"},
         "'101' in line 16 of the design file is not a valid installer rule value"},
        {"bad direction", {"[INSTALLER]", "direction,", "[ENDSEC]"},
         "'' in line 16 of the design file is not a valid installer rule value"},
    };
    for (const Case& c : cases) {
        DesignState d;
        EXPECT_EQ(apply_text(d, base + crlf(c.lines)), c.error) << c.name;
        if (c.error == "(no error)") {
            EXPECT_EQ(d.installer.gap_mm, std::optional<double>(12)) << c.name;
            EXPECT_EQ(d.segment_count, 4) << c.name;
        }
    }
}

// The saw cut's width: stored only when it is not 0.15" (3.81 mm), read back
// as written, refused like a rule length; it is no rule, so a classic design
// keeps its plain output.
TEST(InstallerSection, SawCut) {
    const std::string base = file_text(kDesigns + "rect_10x8.pk1");
    struct Case {
        const char* name;
        // NaN marks the cases that read the given lines instead of writing a width.
        double width;                     // set before writing; NaN: read `lines` instead
        std::vector<std::string> lines;   // the section written, or read
        std::string error = "(no error)";
    };
    const Case cases[] = {
        {"the default: no section", 3.81, {}},
        {"another width", 2.5, {"[INSTALLER]", "saw_cut_mm,2.5", "[ENDSEC]"}},
        {"none at all", 0, {"[INSTALLER]", "saw_cut_mm,0", "[ENDSEC]"}},
        {"a fraction of an inch", 3.175, {"[INSTALLER]", "saw_cut_mm,3.175", "[ENDSEC]"}},
        {"the default written out", NAN, {"[INSTALLER]", "saw_cut_mm,3.81", "[ENDSEC]"}},
        {"negative", NAN, {"[INSTALLER]", "saw_cut_mm,-1", "[ENDSEC]"},
         "'-1' in line 16 of the design file is not a valid installer rule value"},
        {"with a unit", NAN, {"[INSTALLER]", "saw_cut_mm,3mm", "[ENDSEC]"},
         "'3mm' in line 16 of the design file is not a valid installer rule value"},
        {"over 10 km", NAN, {"[INSTALLER]", "saw_cut_mm,1e8", "[ENDSEC]"},
         "'1e8' in line 16 of the design file is not a valid installer rule value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignState d;
        ASSERT_EQ(apply_text(d, base), "(no error)");
        const std::string plain = design_text(d);
        if (!std::isnan(c.width)) {
            // Any width other than 3.81 is written. rules_set stays false, since the saw cut is
            // not one of the rules.
            d.installer.saw_cut_mm = c.width;
            EXPECT_EQ(design_text(d), plain + crlf(c.lines));
            EXPECT_FALSE(d.installer.rules_set());
            DesignState loaded;
            ASSERT_EQ(apply_text(loaded, design_text(d)), "(no error)");
            EXPECT_EQ(loaded.installer, d.installer);
            // Skips the reading branch, which is only for the NaN cases.
            continue;
        }
        // "saw_cut_mm,3.81" reads back as the default, so is_default holds and writing drops the
        // section again.
        EXPECT_EQ(apply_text(d, base + crlf(c.lines)), c.error);
        if (c.error == "(no error)") {
            EXPECT_EQ(d.installer.saw_cut_mm, 3.81);
            EXPECT_TRUE(d.installer.is_default());
            EXPECT_EQ(design_text(d), plain);
        }
    }
}

// The Kerf box: stored as "kerf,off" when cleared, with the other installer
// keys; a file without the key has it ticked; "on" and "off" are read in any
// case, anything else is refused.
TEST(InstallerSection, Kerf) {
    const std::string base = file_text(kDesigns + "rect_10x8.pk1");
    DesignState d;
    ASSERT_EQ(apply_text(d, base), "(no error)");
    const std::string plain = design_text(d);
    // A cleared box is written as "kerf,off" after any saw cut line. Ticking it again removes that
    // line, and the section too when nothing else is set.
    d.style.kerf = 0;
    EXPECT_EQ(design_text(d), plain + crlf({"[INSTALLER]", "kerf,off", "[ENDSEC]"}));
    d.installer.saw_cut_mm = 2.5;
    EXPECT_EQ(design_text(d), plain + crlf({"[INSTALLER]", "saw_cut_mm,2.5", "kerf,off", "[ENDSEC]"}));
    d.style.kerf = 1;
    EXPECT_EQ(design_text(d), plain + crlf({"[INSTALLER]", "saw_cut_mm,2.5", "[ENDSEC]"}));

    struct Case {
        const char* name;
        std::vector<std::string> lines;
        int kerf;  // afterwards, starting from 0
        std::string error = "(no error)";
    };
    // Each read starts from 0. A refused word still leaves kerf at 1, so the ticked default is set
    // before the section's lines are read.
    const Case cases[] = {
        {"no section", {}, 1},
        {"a section without the key", {"[INSTALLER]", "gap_mm,12", "[ENDSEC]"}, 1},
        {"off", {"[INSTALLER]", "kerf,off", "[ENDSEC]"}, 0},
        {"on", {"[INSTALLER]", "kerf,on", "[ENDSEC]"}, 1},
        {"any case and blanks", {"[INSTALLER]", " Kerf , OFF ", "[ENDSEC]"}, 0},
        {"another word", {"[INSTALLER]", "kerf,0", "[ENDSEC]"}, 1,
         "'0' in line 16 of the design file is not a valid installer rule value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignState loaded;
        loaded.style.kerf = 0;
        EXPECT_EQ(apply_text(loaded, base + crlf(c.lines)), c.error);
        EXPECT_EQ(loaded.style.kerf, c.kerf);
    }
}

// Keys are matched without regard to case or the blanks around them; a key
// that looks like a slip for a known one, or a second section, is skipped
// with a warning naming its line; the file still opens.
TEST(InstallerSection, KeysAndWarnings) {
    const std::string base = file_text(kDesigns + "rect_10x8.pk1");  // 14 lines
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::optional<double> gap;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"as written", {"[INSTALLER]", "gap_mm,50", "[ENDSEC]"}, 50, {}},
        {"upper case", {"[INSTALLER]", "GAP_MM,50", "[ENDSEC]"}, 50, {}},
        {"blanks and a tab", {"[INSTALLER]", " gap_mm\t,50", "[ENDSEC]"}, 50, {}},
        {"mixed case plan", {"[INSTALLER]", "Plan,installer", "Gap_Mm,50", "[ENDSEC]"}, 50, {}},
        {"a letter short", {"[INSTALLER]", "gap_m,50", "[ENDSEC]"}, {},
         {"Warning: line 16 of the design file: the installer key 'gap_m' is not known (did you mean gap_mm?); "
          "it is skipped"}},
        {"letters swapped", {"[INSTALLER]", "gpa_mm,50", "[ENDSEC]"}, {}, {"(did you mean gap_mm?)"}},
        {"no separators", {"[INSTALLER]", "minpiecemm,400", "[ENDSEC]"}, {}, {"(did you mean min_piece_mm?)"}},
        {"no unit", {"[INSTALLER]", "spare,5", "[ENDSEC]"}, {}, {"(did you mean spare_percent?)"}},
        {"saw cut", {"[INSTALLER]", "sawcut_mm,3", "[ENDSEC]"}, {}, {"(did you mean saw_cut_mm?)"}},
        {"nothing like a key", {"[INSTALLER]", "colour_scheme,oak", "wood,beech", "[ENDSEC]"}, {}, {}},
        {"a second section",
         {"[INSTALLER]", "gap_mm,50", "[ENDSEC]", "[INSTALLER]", "gap_mm,12", "[ENDSEC]"}, 50,
         {"Warning: line 18 of the design file: a second [INSTALLER] section is skipped; only the first counts"}},
        {"both", {"[INSTALLER]", "gap-mm,50", "[ENDSEC]", "[INSTALLER]", "[ENDSEC]"}, {},
         {"line 16 of the design file: the installer key 'gap-mm'", "line 18 of the design file: a second"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignState d;
        std::vector<std::string> warnings;
        // The warnings are the reader's return value, captured inside the lambda that error_text
        // runs.
        EXPECT_EQ(error_text([&] { warnings = apply_design_lines(d, split_design_text(base + crlf(c.lines), "t")); }),
                  "(no error)");
        EXPECT_EQ(d.installer.gap_mm, c.gap);
        ASSERT_EQ(warnings.size(), c.warnings.size());
        for (std::size_t i = 0; i < warnings.size(); ++i)
            EXPECT_NE(warnings[i].find(c.warnings[i]), std::string::npos) << warnings[i];
    }
}

// A value's control bytes are shown escaped: a NUL would end the message.
TEST(InstallerSection, ControlBytesInAValueAreEscapedInTheMessage) {
    const std::string base = file_text(kDesigns + "rect_10x8.pk1");
    DesignState d;
    // The length 31 is given because of the NUL inside the literal. Control bytes are shown as \x
    // followed by two lowercase hex digits, so a tab becomes \x09.
    EXPECT_EQ(apply_text(d, base + std::string("[INSTALLER]\r\nplan,inst\0al\x1bler\r\n", 31)),
              "'inst\\x00al\\x1bler' in line 16 of the design file is not a valid installer rule value");
    EXPECT_EQ(apply_text(d, base + std::string("[INSTALLER]\r\ngap_mm,1\t2\r\n")),
              "'1\\x092' in line 16 of the design file is not a valid installer rule value");
    const std::string text = base;
    const std::size_t at = text.find("47.6377");
    // The 7 characters of "47.6377" in the material line are replaced by "47", NUL, ".6", showing
    // the same escaping in the floating point message.
    EXPECT_EQ(apply_text(d, text.substr(0, at) + std::string("47\0.6", 5) + text.substr(at + 7)),
              "'47\\x00.6' is not a valid floating point value");
}

// What a reader that does not know the section makes of such a file: it
// stops at the material line, so the outline, material and units come out
// as from the file without the section.
TEST(InstallerSection, LinesAnOlderReaderReadsAreUnchanged) {
    DesignState d = example_design();
    d.unit_system = kMetric;
    const std::string plain = design_text(d);
    d.installer.plan = kInstallerPlan;
    const std::string with = design_text(d);
    // The section is only appended: the plain text is an exact prefix of the text with the
    // section.
    ASSERT_EQ(with.compare(0, plain.size(), plain), 0);
    const std::vector<std::string> lines = split_design_text(with, "x");
    // In both texts, [OUTLINE] is found at index 4 and [CONSUMER] at index 11, the positions a
    // reader without the section stops at.
    EXPECT_EQ(find_line(lines, "[OUTLINE]"), 4);
    EXPECT_EQ(find_line(lines, "[CONSUMER]"), 11);
}

}  // namespace
}  // namespace plk
