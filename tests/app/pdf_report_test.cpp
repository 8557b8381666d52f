// The printed layout: the PDF composer (read back with poppler's pdfinfo,
// pdftotext and pdftoppm), File > Export PDF..., File > Print..., and the
// headless --pdf.
#include <QAction>
#include <QImage>
#include <QPlainTextEdit>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <cstdio>
#include <cstdlib>
#include <QBuffer>
#include <cmath>
#include <regex>
#include <set>
#include <sstream>

#include "app/layout_report.h"
#include "app/pdf_report.h"
#include "app/site_plan.h"
#include "commands/file_commands.h"
#include "design/templates.h"
#include "design/wall_edit.h"
#include "layout/layout_run.h"
#include "plan/installer_plan.h"
#include "platform/error.h"
#include "platform/numfmt.h"
#include "tests/app/window_fixture.h"

namespace plk {
namespace {

// The status stays -1 when popen fails or when the shell did not exit normally (for example, it
// was killed by a signal), so tests that compare it with 0 or 1 fail in those cases.
struct Outcome {
    int status = -1;
    std::string out;  // standard output and error together
};

// Runs a shell command; `out` gets its standard output, and its standard
// error too unless `with_errors` is false.
Outcome run(const std::string& command, bool with_errors = true) {
    // Appends a redirection of standard error, either into the pipe or to /dev/null, and reads the
    // pipe in 4096-byte chunks until fread returns 0. Only then does pclose wait for the shell, so
    // output longer than the pipe's buffer cannot block the command.
    Outcome r;
    FILE* pipe = ::popen((command + (with_errors ? " 2>&1" : " 2>/dev/null")).c_str(), "r");
    if (pipe == nullptr) return r;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
    // A command the shell cannot find still exits normally, with a non-zero status, so
    // PdfReport::SetUp can detect a missing tool from this status alone.
    const int status = ::pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Single quotes keep spaces and shell metacharacters in the test folder's path from splitting or
// expanding the argument.
std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// The pages string is passed to pdftotext unchanged, for example "-f 1 -l 1" for only the first
// page or "-f 2" for page 2 onward. "-" sends the text to standard output. Because run keeps its
// default here, anything pdftotext writes to standard error also ends up in the returned text.
std::string pdf_text(const fs::path& pdf, const std::string& pages = "") {
    return run("pdftotext -layout " + pages + " " + quoted(pdf) + " -").out;
}

// Gives 0 both when pdfinfo fails and when its output has no "Pages:" line, so a page-count
// expectation fails instead of std::stoi throwing.
int pdf_pages(const fs::path& pdf) {
    const Outcome info = run("pdfinfo " + quoted(pdf));
    std::smatch m;
    if (info.status != 0 || !std::regex_search(info.out, m, std::regex("Pages:\\s+(\\d+)"))) return 0;
    return std::stoi(m[1]);
}

// The design's layout run, as the headless command makes it.
LayoutReport rectangle_report() {
    // reset_design clears the state before the sample design is opened. derive_stagger runs on the
    // loaded style before run_chosen_plan, so the plan is made with the stagger taken from that
    // style.
    DesignState d;
    reset_design(d);
    open_design(d, std::string(PLK_TEST_DATA_DIR) + "/designs/rect_10x8.pk1");
    derive_stagger(d.style);
    return make_layout_report(d, run_chosen_plan(d));
}

// The outline's corners run from (0, 0) around a width x depth rectangle in millimetres, with the
// default Board and Rules. Only the pieces are returned, so a report given these pieces keeps
// rect_10x8's name and lines.
std::vector<plan::Piece> pieces_of_room(double width_mm, double depth_mm) {
    const std::vector<plan::Pt> outline{{0, 0}, {width_mm, 0}, {width_mm, depth_mm}, {0, depth_mm}};
    return plan::make_plan(outline, plan::Board{}, plan::Rules{}).pieces;
}

// The cut-list line of a piece: its number, then its board number.
bool lists_piece(const std::string& text, const plan::Piece& p) {
    // Matches at the start of the text or after a newline: optional spaces, the piece number,
    // spaces, the board number, then one whitespace character. For piece 12 on board 5 it matches
    // "  12   5  1285 mm". The final \s keeps board 5 from matching a line that reads 51.
    const std::regex line("(^|\\n)\\s*" + std::to_string(p.number) + "\\s+" + std::to_string(p.board) + "\\s");
    return std::regex_search(text, line);
}

// Every test in this fixture, and in HeadlessPdf derived from it, reads its output back through
// the poppler command-line tools.
class PdfReport : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Each tool is asked for its version. If any of the three does not exit with 0, the test
        // is skipped rather than failed.
        if (run("pdftotext -v").status != 0 || run("pdfinfo -v").status != 0 || run("pdftoppm -v").status != 0)
            GTEST_SKIP() << "poppler-utils are not installed";
    }
};

TEST_F(PdfReport, FirstPageHasTheNameTheDrawingTheScaleAndTheLines) {
    LayoutReport r = rectangle_report();
    // The sample design's run gives five summary lines, and each one is looked for on the first
    // page below.
    ASSERT_EQ(r.lines.size(), 5u);
    // The pieces of a small 2000 x 1000 mm room replace the run's own pieces. Two pages are
    // expected: the drawing, then one page of cut list.
    r.pieces = pieces_of_room(2000, 1000);
    const fs::path pdf = file("rect.pdf");
    write_pdf_report(pdf.string(), r);

    EXPECT_EQ(pdf_pages(pdf), 2);
    const std::string page1 = pdf_text(pdf, "-f 1 -l 1");
    EXPECT_NE(page1.find("rect_10x8.pk1"), std::string::npos) << page1;
    for (const std::string& line : r.lines) EXPECT_NE(page1.find(line), std::string::npos) << line << "\n" << page1;
    // The scale bar's label is a whole number of feet, which matches the whole-foot labels that
    // scale_bar_for gives in the ScaleBar test.
    EXPECT_TRUE(std::regex_search(page1, std::regex("\\b\\d+ ft\\b"))) << "the scale bar's label\n" << page1;

    // Rendered: a landscape page with the black boards and the red labels.
    ASSERT_EQ(run("pdftoppm -f 1 -l 1 -r 40 -png -singlefile " + quoted(pdf) + " " + quoted(file("page1"))).status, 0);
    // With -singlefile, pdftoppm writes page1.png without a page-number suffix, and that is the
    // name loaded here.
    const QImage page(QString::fromStdString(file("page1.png").string()));
    ASSERT_FALSE(page.isNull());
    // Wider than high means the page was laid out in landscape.
    EXPECT_GT(page.width(), page.height());
    int red = 0, dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // Strong red with weak green and blue counts as the piece-number labels. Dark pixels
            // (lightness below 60) count as the boards' lines.
            if (c.red() > 180 && c.green() < 120 && c.blue() < 120) ++red;
            if (c.lightness() < 60) ++dark;
        }
    EXPECT_GT(red, 50);
    EXPECT_GT(dark, 100);
}

TEST_F(PdfReport, CutListNamesEveryPieceUnderItsRow) {
    struct Case {
        const char* name;
        double width, depth;
        int unit_system;
        const char* length_pattern;  // how a length is written
    };
    // Each case gives a regex for the lengths in the list. English lengths look like 4' 2 9/16",
    // metric ones like 1285 mm or 192.5 mm, matching what cut_length_text gives below.
    const Case cases[] = {
        {"small room, English", 2000, 1000, kEnglish, "\\d+' \\d+( \\d+/\\d+)?\""},
        {"small room, metric", 2000, 1000, kMetric, "\\d+(\\.\\d)? mm"},
        {"room over several pages", 9000, 7000, kMetric, "\\d+(\\.\\d)? mm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutReport r = rectangle_report();
        r.unit_system = c.unit_system;
        // A 9000 x 7000 mm room has enough pieces that the cut list runs past page 2.
        r.pieces = pieces_of_room(c.width, c.depth);
        ASSERT_FALSE(r.pieces.empty());
        const fs::path pdf = file("cut.pdf");
        write_pdf_report(pdf.string(), r);
        const int pages = pdf_pages(pdf);
        EXPECT_GE(pages, 2);
        // Page 2 to the end, so text from every cut-list page is joined into one string.
        const std::string list = pdf_text(pdf, "-f 2");
        for (const plan::Piece& p : r.pieces) EXPECT_TRUE(lists_piece(list, p)) << "piece " << p.number;
        EXPECT_TRUE(std::regex_search(list, std::regex(c.length_pattern))) << list.substr(0, 600);
        // The rows come in order, each band before its pieces.
        std::size_t at = 0;
        // This takes the last piece's row as the highest row. Each "Row n" heading must be found
        // after the position of the one before it, so a heading out of order or missing fails.
        for (int row = 1; row <= r.pieces.back().row; ++row) {
            const std::size_t band = list.find("Row " + std::to_string(row), at);
            ASSERT_NE(band, std::string::npos) << "row " << row;
            at = band + 1;
        }
        // Only when the cut list uses more than one page must a split row be marked as continued.
        if (pages > 2) {
            EXPECT_NE(list.find("(continued)"), std::string::npos) << "a row split over pages says so";
        }
    }
}

TEST_F(PdfReport, WithoutPiecesOnlyTheDrawingPage) {
    const fs::path pdf = file("one.pdf");
    LayoutReport report = rectangle_report();
    ASSERT_FALSE(report.pieces.empty());  // the run hands out its cut list
    // With no pieces there is no cut list, so the PDF is only the drawing page.
    report.pieces.clear();
    write_pdf_report(pdf.string(), report);
    EXPECT_EQ(pdf_pages(pdf), 1);
}

TEST_F(PdfReport, AFailedWriteLeavesTheOldFile) {
    EXPECT_THROW(
        {
            try {
                // The folder "no" does not exist, so the file cannot be created. The error's text
                // is checked, and the rethrow lets EXPECT_THROW see the AppError.
                write_pdf_report(file("no/such/dir.pdf").string(), rectangle_report());
            } catch (const AppError& e) {
                EXPECT_NE(std::string(e.what()).find("Cannot create file"), std::string::npos);
                throw;
            }
        },
        AppError);
    write_file("old.pdf", "old");
    // Only the folder loses its write permission. old.pdf keeps its own permissions, and its
    // content must still read "old" after the failed write.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    if (::access(dir_.c_str(), W_OK) != 0) {  // root can write anyway
        EXPECT_THROW(write_pdf_report(file("old.pdf").string(), rectangle_report()), AppError);
        EXPECT_EQ(read_text("old.pdf"), "old");
    }
    // Write permission is given back so that the folder can be changed and removed after the test.
    fs::permissions(dir_, fs::perms::owner_all);
}

TEST(ScaleBar, NiceLengthsNoLongerThanAllowed) {
    struct Case {
        double max_feet;
        int units;
        double feet;
        const char* label;
    };
    // The chosen length is the largest in the list that is not longer than max_feet, and equality
    // is allowed: 12 gives 10 ft, and 10 also gives 10 ft. Metric bars are stored in feet too: 2 m
    // is 2 / 0.3048 = 6.56 ft, under the 10 allowed. A maximum of 0 still gives a 0.01 ft bar.
    const Case cases[] = {
        {3.3, kEnglish, 2, "2 ft"},        {12, kEnglish, 10, "10 ft"},
        {10, kEnglish, 10, "10 ft"},       {0.6, kEnglish, 0.5, "0.50 ft"},
        {10, kMetric, 2 / 0.3048, "2 m"},  {1, kMetric, 0.2 / 0.3048, "20 cm"},
        {400, kMetric, 100 / 0.3048, "100 m"}, {0, kEnglish, 0.01, "0.01 ft"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max_feet);
        const ScaleBar bar = scale_bar_for(c.max_feet, c.units);
        EXPECT_NEAR(bar.feet, c.feet, 1e-9);
        EXPECT_EQ(bar.label, c.label);
    }
}

TEST(CutLength, InchesInLowestTermsOrMillimetres) {
    struct Case {
        double mm;
        int units;
        const char* text;
    };
    // Inches are rounded to the nearest sixteenth and the fraction is reduced: 300 mm is 11.811
    // in, 0.811 x 16 = 12.98, so 13/16. 1285 mm is 50.59 in, that is 4 ft and 2.59 in, giving
    // 9/16. From one foot up, feet are written even with 0 inches, as 1' 0". Below half a
    // sixteenth the result is 0". Metric keeps whole millimetres bare and one decimal otherwise.
    const Case cases[] = {
        {25.4, kEnglish, "1\""},          {304.8, kEnglish, "1' 0\""},  {300, kEnglish, "11 13/16\""},
        {1285, kEnglish, "4' 2 9/16\""},  {190.5, kEnglish, "7 1/2\""}, {0.5, kEnglish, "0\""},
        {1285, kMetric, "1285 mm"},        {192.5, kMetric, "192.5 mm"},
    };
    for (const Case& c : cases) EXPECT_EQ(cut_length_text(c.mm, c.units).toStdString(), c.text) << c.mm;
}

TEST(DrawnArea, BoundsTheInk) {
    // A newly made bitmap, and an empty default one, count as having no ink.
    Bitmap b(50, 40, 32);
    EXPECT_TRUE(drawn_area(b).isEmpty());
    EXPECT_TRUE(drawn_area(Bitmap()).isEmpty());
    b.set_pixel(10, 5, kBlack);
    b.set_pixel(30, 20, rgb(255, 0, 0));
    // The rectangle is inclusive, from the first ink pixel to the last, whatever the ink's colour:
    // corners (10, 5) and (30, 20), so 21 x 16 pixels.
    EXPECT_EQ(drawn_area(b), QRect(QPoint(10, 5), QPoint(30, 20)));
}

// ---- The site plan ---------------------------------------------------------

// A room laid by the installer plan with the usual board, as the report of a
// run gives it (outline, pieces, board).
LayoutReport room_report(const std::vector<plan::Pt>& outline, int scale = 0, int unit_system = kMetric) {
    LayoutReport r;
    r.name = "room.pk1";
    r.unit_system = unit_system;
    // These lines are fixed markers that the tests search for in the PDF text. They are not real
    // figures.
    r.lines = {"Area: 1", "Boards: 2 Cartons: 3", "Subtotal: 4", "Tax: 5", "Total: 6"};
    const plan::Board board;
    // One default Board is used both for making the plan and for the board sizes the report
    // carries, so rips and cut lengths are measured against the same board.
    r.pieces = plan::make_plan(outline, board, plan::Rules{}).pieces;
    r.outline = outline;
    r.board_length = board.length;
    r.board_width = board.width;
    // 0 is the fit-to-page scale that parse_print_scale returns for "fit". Any other value is the
    // n of 1:n.
    r.print_scale = scale;
    return r;
}

std::vector<plan::Pt> rectangle(double w, double d) { return {{0, 0}, {w, 0}, {w, d}, {0, d}}; }

// A word pdftotext finds on a page, its box in millimetres from the page's top-left.
struct Word {
    // y grows downward, so y0 is the top of the word and y1 its bottom.
    std::string text;
    double x0, y0, x1, y1;
    double cx() const { return (x0 + x1) / 2; }
};

std::vector<Word> pdf_words(const fs::path& pdf, int page) {
    const std::string p = std::to_string(page);
    // With -bbox, pdftotext prints HTML in which each word has its box in points. Standard error
    // is dropped so that no message gets mixed into that HTML.
    const std::string html = run("pdftotext -bbox -f " + p + " -l " + p + " " + quoted(pdf) + " -", false).out;
    std::vector<Word> words;
    // The four coordinates must come in this order, as pdftotext writes them. The word's text is
    // taken as it stands between the tags.
    const std::regex word("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>");
    // Points to millimetres: 72 pt is 25.4 mm, so a yMin of 144 pt becomes 50.8 mm.
    const double mm = 25.4 / 72;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        words.push_back({m[5], std::stod(m[1]) * mm, std::stod(m[2]) * mm, std::stod(m[3]) * mm, std::stod(m[4]) * mm});
    }
    return words;
}

const Word* find_word(const std::vector<Word>& words, const std::string& text) {
    // Only the first word with this text is returned. Use words_of when a number may appear more
    // than once, for example as a piece number and inside a length.
    for (const Word& w : words)
        if (w.text == text) return &w;
    return nullptr;
}

std::vector<Word> words_of(const std::vector<Word>& words, const std::string& text) {
    std::vector<Word> out;
    for (const Word& w : words)
        if (w.text == text) out.push_back(w);
    return out;
}

int pdf_images_on(const fs::path& pdf, int page) {
    const std::string p = std::to_string(page);
    // The -list output has a header and then one line per image, starting with its page and number
    // columns. Only lines whose type column reads "image" are counted.
    const Outcome list = run("pdfimages -list -f " + p + " -l " + p + " " + quoted(pdf), false);
    int n = 0;
    std::istringstream lines(list.out);
    for (std::string line; std::getline(lines, line);)
        if (std::regex_search(line, std::regex("^\\s*\\d+\\s+\\d+\\s+image"))) ++n;
    return n;
}

// A page rendered at `dpi`.
QImage render_page(const fs::path& pdf, int page, int dpi, const fs::path& stem) {
    const std::string p = std::to_string(page);
    // The exit status is not checked. If the render fails, the file is missing and the QImage
    // comes back null, which the callers assert against.
    run("pdftoppm -f " + p + " -l " + p + " -r " + std::to_string(dpi) + " -png -singlefile " + quoted(pdf) + " " +
        quoted(stem));
    return QImage(QString::fromStdString(stem.string() + ".png"));
}

// The pages that show the plan with its numbers: the first, or after a key
// page the sheets it names.
std::vector<int> plan_pages(const fs::path& pdf) {
    std::smatch m;
    const std::string first = pdf_text(pdf, "-f 1 -l 1");
    // Without a "Key to N sheets" line, the first page itself carries the plan. With one, the
    // sheets follow the key in order: "Key to 6 sheets" gives pages 2 to 7.
    if (!std::regex_search(first, m, std::regex("Key to (\\d+) sheets?"))) return {1};
    std::vector<int> pages;
    for (int n = 2; n <= 1 + std::stoi(m[1]); ++n) pages.push_back(n);
    return pages;
}

// The height in millimetres of the red ink (the piece numbers) inside a box.
double red_ink_height_mm(const QImage& page, int dpi, const Word& w) {
    // Pixels per millimetre: 400 dpi gives 15.75 px/mm.
    const double px = dpi / 25.4;
    int top = page.height(), bottom = -1;
    // The word's box is widened by 2 px above and below, and clipped to the image, so that glyph
    // edges rounded just outside the box are still scanned.
    for (int y = std::max(0, int(w.y0 * px) - 2); y < std::min(page.height(), int(w.y1 * px) + 3); ++y)
        for (int x = std::max(0, int(w.x0 * px)); x < std::min(page.width(), int(w.x1 * px) + 1); ++x) {
            const QColor c = page.pixelColor(x, y);
            // The rows holding the top-most and bottom-most red pixel set the height. Black lines
            // or length texts in the box do not count.
            if (c.red() > 150 && c.green() < 110 && c.blue() < 110) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    // With no red, bottom stays below top and the height is 0. Otherwise the rows are counted
    // inclusively: 47 rows at 400 dpi is 47 / 15.75 = 2.98 mm.
    return bottom < top ? 0 : (bottom - top + 1) / px;
}

TEST_F(PdfReport, ThePlanIsDrawnAsLinesWithItsPieceNumbersAsText) {
    const LayoutReport r = room_report(rectangle(4000, 3000));
    const fs::path pdf = file("plan.pdf");
    write_pdf_report(pdf.string(), r);
    // The plan page holds no raster image, so its lines and numbers are drawn as vectors and text,
    // and pdftotext can read each number as a word.
    EXPECT_EQ(pdf_images_on(pdf, 1), 0) << "no picture on the plan page";
    const std::vector<Word> words = pdf_words(pdf, 1);
    for (const plan::Piece& p : r.pieces)
        EXPECT_NE(find_word(words, std::to_string(p.number)), nullptr) << "piece " << p.number;
    EXPECT_NE(pdf_text(pdf, "-f 1 -l 1").find("Boards: 2 Cartons: 3"), std::string::npos);
}

TEST_F(PdfReport, PieceNumbersAreAtLeastThreeMillimetresHigh) {
    struct Case {
        const char* name;
        std::vector<plan::Pt> outline;
        int scale;
        int unit_system;
    };
    const Case cases[] = {
        {"18 x 13 m fitted to A4", rectangle(18000, 13000), 0, kMetric},
        {"18 x 13 m, English, on Letter", rectangle(18000, 13000), 0, kEnglish},
        {"small room at 1:100", rectangle(3000, 2000), 100, kMetric},
        {"small room at 1:20", rectangle(2000, 1000), 20, kMetric},
    };
    // At 400 dpi a 3 mm figure is about 47 pixels high, so the 0.05 mm tolerance below is less
    // than one pixel.
    const int dpi = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LayoutReport r = room_report(c.outline, c.scale, c.unit_system);
        const fs::path pdf = file("numbers.pdf");
        write_pdf_report(pdf.string(), r);
        // The first page that shows the plan's numbers (a sheet after a key).
        const int at = plan_pages(pdf).front();
        const std::vector<Word> words = pdf_words(pdf, at);
        const QImage page = render_page(pdf, at, dpi, file("numbers"));
        ASSERT_FALSE(page.isNull());
        int measured = 0;
        // Numbers with a tall figure: 1, 4, 7 have the full figure height.
        for (const int n : {1, 4, 7, 11, 14, 17}) {
            // Only numbers that a piece actually has are measured. Smaller rooms have fewer
            // pieces.
            if (n > static_cast<int>(r.pieces.size())) continue;
            // The number, not a length with the same figures: the red one.
            double height = 0;
            for (const Word& w : words_of(words, std::to_string(n)))
                height = std::max(height, red_ink_height_mm(page, dpi, w));
            // A sheet shows only its part of the floor (its text beyond the
            // sheet's edge is there but clipped).
            if (height == 0 && at > 1) continue;
            // 2.95 leaves 0.05 mm for the rounding of the measurement to whole pixels.
            EXPECT_GE(height, 2.95) << "piece " << n;
            ++measured;
        }
        // At least three of the six numbers must have been measured, so a page with every number
        // missing cannot pass.
        EXPECT_GE(measured, 3);
    }
}

TEST_F(PdfReport, AtAScaleFloorLengthsAreThatManyTimesSmallerOnPaper) {
    // Pieces of the first row, whole and cut: their numbers sit at their
    // centres, so the distance between two numbers is the floor distance at scale.
    for (const int scale : {20, 50, 100}) {
        SCOPED_TRACE(scale);
        const LayoutReport r = room_report(rectangle(3000, 1500), scale);
        const fs::path pdf = file("scaled.pdf");
        write_pdf_report(pdf.string(), r);
        const std::vector<Word> words = pdf_words(pdf, 1);
        std::vector<const plan::Piece*> first_row;
        for (const plan::Piece& p : r.pieces)
            if (p.row == 1 && p.shape.empty()) first_row.push_back(&p);
        ASSERT_GE(first_row.size(), 2u);
        const plan::Piece& a = *first_row.front();
        const plan::Piece& b = *first_row.back();
        const Word* wa = find_word(words, std::to_string(a.number));
        const Word* wb = find_word(words, std::to_string(b.number));
        ASSERT_TRUE(wa != nullptr && wb != nullptr);
        // For example, centres 2400 mm apart on the floor must lie 120 mm apart at 1:20, and 24 mm
        // apart at 1:100, within 0.4 mm.
        const double floor_mm = std::fabs((b.x0 + b.x1) / 2 - (a.x0 + a.x1) / 2);
        EXPECT_NEAR(std::fabs(wb->cx() - wa->cx()), floor_mm / scale, 0.4);
        // A chosen scale is printed on the first page as "Scale 1:n".
        EXPECT_NE(pdf_text(pdf, "-f 1 -l 1").find("Scale 1:" + std::to_string(scale)), std::string::npos);
    }
}

TEST_F(PdfReport, RipsNotchesAndCutLengthsAreDimensioned) {
    // A room with a step and a slanted wall: pieces there are notched or
    // angle cut; the first and last rows are ripped; pieces at the walls are
    // cut to length.
    const LayoutReport r =
        room_report({{0, 0}, {4000, 0}, {4000, 1700}, {2300, 1700}, {2300, 2400}, {1500, 3100}, {0, 3100}}, 0);
    const fs::path pdf = file("dims.pdf");
    write_pdf_report(pdf.string(), r);
    // With -raw, the text keeps the order in which it was drawn, so a label such as "rip 185"
    // stays together instead of being split by the layout of nearby words.
    const std::string text = pdf_text(pdf, "-f 1 -l 1 -raw");
    auto has = [&](const std::string& s) { return text.find(s) != std::string::npos; };
    // Formats a length as the plan does: rounded to 0.1 mm, with no decimals when whole. 1284.96
    // gives "1285", and 192.46 gives "192.5" through format_fixed.
    auto mm = [](double v) {
        const double t = std::round(v * 10) / 10;
        return t == std::round(t) ? std::to_string(static_cast<long>(t)) : format_fixed(t, 1);
    };
    int rips = 0, cuts = 0, notches = 0;
    for (const plan::Piece& p : r.pieces) {
        // A rectangular piece more than 0.05 mm narrower than the board has been ripped, and must
        // be labelled "rip" followed by its width.
        if (p.shape.empty() && p.width < r.board_width - 0.05) {
            EXPECT_TRUE(has("rip " + mm(p.width))) << "row " << p.row << " ripped to " << p.width;
            ++rips;
        }
        // Fitted to the page (about 1:27), a piece under 600 mm is under
        // 23 mm on paper: too short, in a 7 mm row, for its number and a
        // length beside it; such lengths may be left out (the cut list has them).
        if (p.length < r.board_length - 0.05 && p.length >= 600) {
            EXPECT_TRUE(has(mm(p.length))) << "piece " << p.number << " cut to " << p.length;
            ++cuts;
        }
        if (!p.shape.empty()) ++notches;
    }
    EXPECT_GT(rips, 0);
    EXPECT_GT(cuts, 0);
    ASSERT_GT(notches, 0) << "the step and the slanted wall shape pieces";
    // A notch's sides are the edges of the piece's floor inside its rectangle.
    for (const plan::Piece& p : r.pieces)
        for (std::size_t i = 0; i < p.shape.size(); ++i) {
            // The modulo joins the last corner back to the first, so every side of the shape is
            // checked.
            const plan::Pt a = p.shape[i], b = p.shape[(i + 1) % p.shape.size()];
            auto along = [](double u, double v, double side) { return std::fabs(u - side) < 0.05 && std::fabs(v - side) < 0.05; };
            // A side that lies along one of the piece's four rectangle edges, within 0.05 mm, is
            // skipped. Each remaining side is a notch or angle cut, and its length must appear in
            // the text.
            if (along(a.x, b.x, p.x0) || along(a.x, b.x, p.x1) || along(a.y, b.y, p.y0) || along(a.y, b.y, p.y1)) continue;
            EXPECT_TRUE(has(mm(std::hypot(b.x - a.x, b.y - a.y)))) << "piece " << p.number << " edge " << i;
        }
    // 4000 and 3100 are the outline's full width and depth.
    EXPECT_TRUE(has("4000") && has("3100")) << "the overall sizes\n" << text.substr(0, 800);
    EXPECT_TRUE(has("lengths in mm"));
}

// A cut length printed on the plan overlaps no other text: not its own
// piece's number, nor a neighbour's number or length. Where there is no room
// it is left out; where there is, it is printed.
TEST_F(PdfReport, CutLengthsOverlapNoOtherText) {
    struct Case {
        const char* name;
        std::vector<plan::Pt> outline;
        int scale;
        bool all_printed;  // room for every length
    };
    const Case cases[] = {
        {"18 x 13 m fitted to the page", rectangle(18000, 13000), 0, false},
        {"6 x 4 m fitted to the page", rectangle(6000, 4000), 0, false},
        {"3 x 1.5 m at 1:20", rectangle(3000, 1500), 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fitted cases use scale 0. Only the 1:20 case is expected to have room for every length.
        const LayoutReport r = room_report(c.outline, c.scale);
        const fs::path pdf = file("crowded.pdf");
        write_pdf_report(pdf.string(), r);
        // Each plan page is checked on its own, either the first page or every sheet after a key.
        for (const int page : plan_pages(pdf)) {
        SCOPED_TRACE(page);
        const std::vector<Word> words = pdf_words(pdf, page);
        std::set<std::string> numbers, lengths;
        for (const plan::Piece& p : r.pieces) {
            numbers.insert(std::to_string(p.number));
            // The lengths are formatted the same way as the mm helper in the previous test, so a
            // printed length matches its text here exactly. Only pieces shorter than the board get
            // one.
            const double t = std::round(p.length * 10) / 10;
            if (p.length < r.board_length - 0.05)
                lengths.insert(t == std::round(t) ? std::to_string(static_cast<long>(t)) : format_fixed(t, 1));
        }
        int printed = 0;
        for (const Word& w : words) {
            // A length that is also some piece's number could be either.
            if (!lengths.count(w.text) || numbers.count(w.text)) continue;
            ++printed;
            for (const Word& o : words) {
                if (&o == &w) continue;
                // These are the overlaps of the two boxes along x and along y. Both must be over
                // 0.1 mm before the boxes count as covering each other, so boxes that only touch
                // pass.
                const double dx = std::min(w.x1, o.x1) - std::max(w.x0, o.x0);
                const double dy = std::min(w.y1, o.y1) - std::max(w.y0, o.y0);
                EXPECT_FALSE(dx > 0.1 && dy > 0.1) << "\"" << w.text << "\" at " << w.x0 << "," << w.y0 << " overlaps \""
                                                   << o.text << "\" at " << o.x0 << "," << o.y0;
            }
        }
        // Where there is room, every length that cannot be mistaken for a piece number must be
        // found as a word, and at least one must have been printed.
        if (c.all_printed) {
            for (const std::string& l : lengths)
                if (!numbers.count(l)) {
                    EXPECT_NE(find_word(words, l), nullptr) << "length " << l;
                }
            EXPECT_GT(printed, 0);
        }
        }
    }
}

// The piece numbers on every page of the plan: no two overlap, each at
// least 3 mm high (the font's capital height, see above), and every piece
// has its number somewhere. A fitted plan too crowded for its numbers goes
// over sheets at a scale where they read; a plan at a chosen scale keeps it
// and says how many numbers it had to leave out.
TEST_F(PdfReport, PieceNumbersNeverOverlap) {
    struct Case {
        const char* name;
        std::vector<plan::Pt> outline;
        int scale;
        int unit_system;
        // Each case names a phrase that must appear on the first page, and a case whose phrase
        // says "left out" allows missing numbers at the end.
        const char* says;  // on the first page
    };
    const Case cases[] = {
        {"18 x 13 m fitted to A4", rectangle(18000, 13000), 0, kMetric, "as the piece numbers are too crowded"},
        {"18 x 13 m fitted to Letter", rectangle(18000, 13000), 0, kEnglish, "as the piece numbers are too crowded"},
        {"6 x 4 m fitted", rectangle(6000, 4000), 0, kMetric, "to suit the page"},
        {"L room fitted", {{0, 0}, {5000, 0}, {5000, 2500}, {2300, 2500}, {2300, 4200}, {0, 4200}}, 0, kMetric, ""},
        {"3 x 2 m at 1:100", rectangle(3000, 2000), 100, kMetric, "Scale 1:100"},
        {"18 x 13 m at 1:100", rectangle(18000, 13000), 100, kMetric, "piece numbers left out for want of room"},
    };
    // The font's line box, as pdftotext gives it, over its capital height
    // and descent: the figures' own box inside a word's box.
    QFont font("DejaVu Sans");
    font.setBold(true);
    // A 1000-pixel size makes the ratios below precise. They do not depend on the size the numbers
    // are printed at.
    font.setPixelSize(1000);
    const QFontMetricsF fm(font);
    const double line = fm.ascent() + fm.descent();
    // For example, if the capital height were 0.62 of the line, a 4.9 mm word box would hold
    // figures 3.04 mm high.
    const double cap_share = fm.capHeight() / line, descent_share = fm.descent() / line;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LayoutReport r = room_report(c.outline, c.scale, c.unit_system);
        const fs::path pdf = file("numbers.pdf");
        write_pdf_report(pdf.string(), r);
        const std::string first = pdf_text(pdf, "-f 1 -l 1");
        EXPECT_NE(first.find(c.says), std::string::npos) << first.substr(0, 1500);
        std::set<std::string> wanted, seen;
        for (const plan::Piece& p : r.pieces) wanted.insert(std::to_string(p.number));
        for (const int page : plan_pages(pdf)) {
            struct Box {
                std::string text;
                double x0, y0, x1, y1;
            };
            std::vector<Box> boxes;
            for (const Word& w : pdf_words(pdf, page)) {
                const double h = w.y1 - w.y0;
                // A piece number: the number font's line (about 4.9 mm), not
                // a length's (3.3 mm), the lines' (4.5 mm) or a heading's.
                if (!wanted.count(w.text) || h < 4.7 || h > 5.2) continue;
                // The baseline sits one descent's share of the box height above the box's bottom.
                // The figures fill the capital height above it, and that is the box checked for
                // overlaps.
                const double baseline = w.y1 - h * descent_share;
                boxes.push_back({w.text, w.x0, baseline - h * cap_share, w.x1, baseline});
                // kPieceNumberMm is the least figure height, with 0.05 mm allowed for rounding in
                // pdftotext's boxes.
                EXPECT_GE(h * cap_share, kPieceNumberMm - 0.05) << w.text;
                seen.insert(w.text);
            }
            for (std::size_t i = 0; i < boxes.size(); ++i)
                for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                    const Box& a = boxes[i];
                    const Box& b = boxes[j];
                    const double dx = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
                    const double dy = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
                    EXPECT_FALSE(dx > 0.05 && dy > 0.05) << "page " << page << ": " << a.text << " at " << a.x0 << ","
                                                         << a.y0 << " overlaps " << b.text << " at " << b.x0 << "," << b.y0;
                }
        }
        // With no "left out" notice, every piece number must have been seen on some page. With
        // one, some but not all of them must have been seen.
        if (first.find("left out") == std::string::npos) {
            EXPECT_EQ(seen, wanted);
        } else {
            EXPECT_LT(seen.size(), wanted.size());
            EXPECT_GT(seen.size(), 0u);
        }
    }
}

// The layout itself, at a scale where rows are narrower than a number: the
// boxes never overlap; a number inside its piece sits on its centre with
// its figures inside the piece; a number beside its piece is within reach.
TEST(PieceNumbers, BoxesApartInsideOrBesideWithALeader) {
    // The writer gives place_piece_numbers a 600 dpi device. Its output goes to /dev/null, so no
    // file is kept.
    QPdfWriter writer(QStringLiteral("/dev/null"));
    writer.setResolution(600);
    // Device pixels per paper millimetre: 600 / 25.4 = 23.62.
    const double dpmm = 600 / 25.4;
    struct Case {
        const char* name;
        double width, depth;
        int scale;
        bool complete;
    };
    const Case cases[] = {
        {"6 x 4 m at 1:50", 6000, 4000, 50, true},
        {"18 x 13 m at 1:50", 18000, 13000, 50, true},
        {"6 x 4 m at 1:100, rows 1.9 mm", 6000, 4000, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LayoutReport r = room_report(rectangle(c.width, c.depth), c.scale);
        // Device pixels per floor millimetre. At 1:50, 1 m of floor is 20 mm of paper, or about
        // 472 pixels.
        const double k = dpmm / c.scale;
        // The false is set against the default call further down. Here every piece gets a place
        // entry, placed or not, instead of stopping at the first one that finds no room.
        const NumberLayout all = place_piece_numbers(r, k, dpmm, &writer, false);
        ASSERT_EQ(all.places.size(), r.pieces.size());
        EXPECT_EQ(all.complete(), c.complete) << all.unplaced;
        int leaders = 0, placed = 0;
        for (std::size_t i = 0; i < all.places.size(); ++i) {
            const NumberPlace& a = all.places[i];
            if (!a.placed) continue;
            ++placed;
            const plan::Piece& piece = r.pieces[i];
            if (a.leader) {
                ++leaders;
                // The leader runs from the box's edge to the piece's centre.
                const double gx = std::max({a.box.left() - a.anchor.x(), a.anchor.x() - a.box.right(), 0.0});
                const double gy = std::max({a.box.top() - a.anchor.y(), a.anchor.y() - a.box.bottom(), 0.0});
                EXPECT_LE(std::hypot(gx, gy), 20.5 * dpmm) << piece.number;
            } else {
                // A number inside its piece is centred exactly on the anchor, and its box's centre
                // must fall inside the piece's rectangle scaled by k.
                EXPECT_EQ(a.centre, a.anchor);
                EXPECT_TRUE(QRectF(QPointF(piece.x0 * k, piece.y0 * k), QPointF(piece.x1 * k, piece.y1 * k))
                                .contains(a.box.center()))
                    << piece.number;
            }
            for (std::size_t j = i + 1; j < all.places.size(); ++j)
                if (all.places[j].placed) {
                    // Every placed box is compared with each later placed box, so every pair of
                    // boxes is checked once.
                    EXPECT_FALSE(a.box.intersects(all.places[j].box)) << i << " " << j;
                }
        }
        EXPECT_EQ(leaders, all.leaders);
        // Each piece is either placed or counted as unplaced, never both and never neither.
        EXPECT_EQ(placed + all.unplaced, static_cast<int>(r.pieces.size()));
        // Stopping at the first number without room gives the same places up to it.
        const NumberLayout first = place_piece_numbers(r, k, dpmm, &writer);
        // A complete layout leaves nothing out even when the call stops early. Otherwise stopping
        // leaves exactly the one number that found no room.
        EXPECT_EQ(first.unplaced, c.complete ? 0 : 1);
    }
}

TEST_F(PdfReport, NothingIsPrintedNearerThanTenMillimetresToTheEdge) {
    // A device that keeps no margin of its own.
    QByteArray bytes;
    // The PDF is written to memory so that the page layout can be set to zero margins on a
    // QPdfWriter of the test's own.
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0),
                                         QPageLayout::Millimeter));
        LayoutReport r = room_report(rectangle(6000, 4000));
        // The installer plan's line of rules is wider than the page: it breaks.
        r.lines.push_back("Installer plan: 82 boards (fewest possible under these rules) + 5 spare (5%), rows along x, "
                          "gap 10 mm, min piece 300 mm, min joint offset 300 mm, min rip 50 mm, saw cut 3.8 mm");
        // paint_layout_report draws onto the writer it is given, so the 10 mm margin checked below
        // has to come from the report itself, not from the device.
        paint_layout_report(writer, r);
    }
    buffer.close();
    const fs::path pdf = file("margins.pdf");
    write_file("margins.pdf", std::string(bytes.begin(), bytes.end()));
    const int pages = pdf_pages(pdf);
    ASSERT_GE(pages, 2);
    const int dpi = 100;
    // A 9.8 mm border at 100 dpi is 38 pixels. It is kept a little under 10 mm so that
    // anti-aliased edges at exactly 10 mm are not counted.
    const int band = static_cast<int>(9.8 * dpi / 25.4);
    for (int n = 1; n <= pages; ++n) {
        SCOPED_TRACE(n);
        const QImage page = render_page(pdf, n, dpi, file("margin"));
        ASSERT_FALSE(page.isNull());
        int ink = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                // Only pixels in the border band are checked. Anything darker than lightness 245
                // there counts as ink.
                if (x >= band && x < page.width() - band && y >= band && y < page.height() - band) continue;
                if (page.pixelColor(x, y).lightness() < 245) ++ink;
            }
        EXPECT_EQ(ink, 0);
    }
}

TEST_F(PdfReport, ALargePlanAtScaleGoesOverOverlappingSheetsAfterAKey) {
    const LayoutReport fitted = room_report(rectangle(18000, 13000), 0);
    const fs::path fit_pdf = file("fit.pdf");
    write_pdf_report(fit_pdf.string(), fitted);
    // The fitted report's pages are made up of the optional key, the plan pages and the cut list.
    // Its cut-list length is then expected again at each scale below.
    const int cut_list_pages = pdf_pages(fit_pdf) - static_cast<int>(plan_pages(fit_pdf).size()) -
                               (plan_pages(fit_pdf).front() == 1 ? 0 : 1);
    ASSERT_GE(cut_list_pages, 1);

    struct Case {
        int scale;
        int least_sheets;  // the plan's paper size over an A4 sheet's, at least
    };
    // At 1:50 the 18 x 13 m floor is 360 x 260 mm of paper, needing at least 4 A4 sheets. At 1:20
    // it is 900 x 650 mm, needing at least 16.
    for (const Case c : {Case{50, 4}, Case{20, 16}}) {
        SCOPED_TRACE(c.scale);
        const LayoutReport r = room_report(rectangle(18000, 13000), c.scale);
        const fs::path pdf = file("tiles.pdf");
        write_pdf_report(pdf.string(), r);
        const std::string key = pdf_text(pdf, "-f 1 -l 1");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(key, m, std::regex("Key to (\\d+) sheets? at 1:" + std::to_string(c.scale) +
                                                         " \\((\\d+) across, (\\d+) down\\), 10 mm overlap")))
            << key.substr(0, 600);
        const int sheets = std::stoi(m[1]), across = std::stoi(m[2]), down = std::stoi(m[3]);
        // The sheets form a full grid, so their count is across times down.
        EXPECT_EQ(sheets, across * down);
        EXPECT_GE(sheets, c.least_sheets);
        // The key page, then the sheets, then the same cut list as the fitted report.
        EXPECT_EQ(pdf_pages(pdf), 1 + sheets + cut_list_pages);
        EXPECT_EQ(pdf_images_on(pdf, 1), 0);
        EXPECT_NE(key.find("A1"), std::string::npos);
        EXPECT_NE(key.find("B2"), std::string::npos);

        // Every sheet names itself and its neighbours; every piece is on one.
        std::string all;
        for (int n = 2; n <= 1 + sheets; ++n) all += pdf_text(pdf, "-f " + std::to_string(n) + " -l " + std::to_string(n) + " -raw");
        const std::string first = pdf_text(pdf, "-f 2 -l 2 -raw");
        // A1 is row 1, column 1. Its neighbours A2 and B1 are named as overlaps, and no sheet
        // before it (A0) is.
        EXPECT_NE(first.find("sheet A1 (row 1 of " + std::to_string(down) + ", column 1 of " + std::to_string(across) + ")"),
                  std::string::npos)
            << first.substr(0, 300);
        EXPECT_TRUE(std::regex_search(first, std::regex("overlap\\s+A2"))) << first;
        EXPECT_TRUE(std::regex_search(first, std::regex("overlap\\s+B1")));
        EXPECT_EQ(first.find("overlap A0"), std::string::npos);
        std::set<std::string> seen;
        // Words from every sheet are collected together, so a piece whose number shows on only one
        // sheet still counts.
        for (int n = 2; n <= 1 + sheets; ++n)
            for (const Word& w : pdf_words(pdf, n)) seen.insert(w.text);
        for (const plan::Piece& p : r.pieces) EXPECT_TRUE(seen.count(std::to_string(p.number))) << "piece " << p.number;
    }
}

TEST_F(PdfReport, APlanNeedingTooManySheetsIsRefusedAndTheOldFileKept) {
    // A 100 x 100 m floor at 1:20 is 5 x 5 m of paper: hundreds of sheets.
    LayoutReport r;
    r.name = "hall.pk1";
    r.unit_system = kMetric;
    r.outline = rectangle(100000, 100000);
    r.print_scale = 20;
    // The old content must survive the refused write.
    write_file("hall.pdf", "old");
    try {
        write_pdf_report(file("hall.pdf").string(), r);
        // Reached only if write_pdf_report returned without throwing.
        ADD_FAILURE() << "written";
    } catch (const AppError& e) {
        EXPECT_TRUE(std::regex_search(e.what(), std::regex("needs \\d+ sheets at 1:20"))) << e.what();
    }
    EXPECT_EQ(read_text("hall.pdf"), "old");
    r.print_scale = 100;  // 1 x 1 m of paper is fine
    write_pdf_report(file("hall.pdf").string(), r);
    // At 1:100, 100 m of floor is 1 m of paper, so the plan still goes over several sheets after
    // the key.
    EXPECT_GT(pdf_pages(file("hall.pdf")), 4);
}

TEST(PrintScale, ReadsTheOfferedScalesOnly) {
    EXPECT_EQ(parse_print_scale("fit"), 0);
    EXPECT_EQ(parse_print_scale("20"), 20);
    EXPECT_EQ(parse_print_scale("1:50"), 50);
    EXPECT_EQ(parse_print_scale("100"), 100);
    // Only "fit", 20, 50 and 100 are read, bare or as "1:n". Other ratios, zero, negative numbers,
    // trailing text and a capitalised FIT throw AppError.
    for (const char* bad : {"", "30", "1:30", "0", "-50", "50x", "FIT"}) EXPECT_THROW(parse_print_scale(bad), AppError) << bad;
    EXPECT_EQ(print_scale_name(0), "fit to page");
    EXPECT_EQ(print_scale_name(50), "1:50");
}

// ---- In the window -------------------------------------------------------

TEST_F(PdfReport, ExportAndPrintNeedADesignAndLeaveTheWindowAsItWas) {
    Tlevmain& m = start();
    // Before a design is open, Print and Export PDF are disabled.
    EXPECT_FALSE(m.idm_print->isEnabled());
    EXPECT_FALSE(m.idm_exportpdf->isEnabled());
    write_file("room.pk1", kRectangleDesign);
    // The path stored in next_open is what idm_open opens here.
    next_open = QString::fromStdString(file("room.pk1").string());
    m.idm_open->trigger();
    settle();
    ASSERT_TRUE(m.idm_exportpdf->isEnabled());
    ASSERT_TRUE(m.idm_print->isEnabled());
    // A copy of the panel before exporting, to compare its bits with the panel after printing.
    const Bitmap view_before = panel();

    next_save = QString::fromStdString(file("room.pdf").string());
    m.idm_exportpdf->trigger();
    settle();
    // The save request records the dialog's caption and the name it offers, which is the design's
    // name with .pdf.
    ASSERT_FALSE(save_requests.empty());
    EXPECT_EQ(save_requests.back().caption, "Export PDF");
    EXPECT_EQ(save_requests.back().initial_name, "room.pdf");
    // reported_messages is filled by the message hook that main installs. The streamed element 0
    // is read only when the expectation fails, and the list is non-empty then.
    EXPECT_TRUE(reported_messages().empty()) << reported_messages()[0];
    const std::string exported = pdf_text(file("room.pdf"));
    EXPECT_NE(exported.find("room.pk1"), std::string::npos);
    EXPECT_TRUE(std::regex_search(exported, std::regex("Boards: \\d+ Cartons: \\d+"))) << exported;

    int dialogs = 0;
    bool accept = false;
    // This replaces the print dialog: it counts each call, checks that the printer comes in
    // landscape, sends the output to a PDF file, and returns accept as the dialog's answer.
    m.choose_printer = [&](QWidget*, QPrinter& printer) {
        ++dialogs;
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(file("printed.pdf").string()));
        return accept;
    };
    m.idm_print->trigger();
    settle();
    EXPECT_EQ(dialogs, 1);
    // A refused dialog must leave no printed file.
    EXPECT_FALSE(fs::exists(file("printed.pdf"))) << "cancelled";
    accept = true;
    m.idm_print->trigger();
    settle();
    const std::string printed = pdf_text(file("printed.pdf"));
    EXPECT_NE(printed.find("room.pk1"), std::string::npos);
    const std::regex boards("Boards: \\d+ Cartons: \\d+");
    std::smatch a, b;
    ASSERT_TRUE(std::regex_search(printed, a, boards)) << printed;
    ASSERT_TRUE(std::regex_search(exported, b, boards));
    // The boards and cartons line of the printed PDF must equal the exported one.
    EXPECT_EQ(a.str(), b.str()) << "printing and exporting give the same document";

    // The window's own state is untouched: no layout shown, nothing changed.
    EXPECT_FALSE(m.idm_pricecalc->isEnabled());
    EXPECT_FALSE(m.Memo1->isVisible());
    EXPECT_FALSE(m.document.is_modified());
    EXPECT_TRUE(panel().bits() == view_before.bits());
}

TEST_F(PdfReport, PrintScaleMenuChoosesTheScaleOfPrintAndExport) {
    Tlevmain& m = start();
    write_file("room.pk1", kRectangleDesign);
    next_open = QString::fromStdString(file("room.pk1").string());
    m.idm_open->trigger();
    settle();
    // The scale actions are looked up by their object names, one per offered scale.
    auto* fit = m.findChild<QAction*>("print_scale_fit");
    auto* at50 = m.findChild<QAction*>("print_scale_50");
    ASSERT_TRUE(fit != nullptr && at50 != nullptr);
    EXPECT_TRUE(fit->isChecked()) << "fit to page is the default";

    next_save = QString::fromStdString(file("fit.pdf").string());
    m.idm_exportpdf->trigger();
    settle();
    EXPECT_NE(pdf_text(file("fit.pdf"), "-f 1 -l 1").find("to suit the page"), std::string::npos);

    // Choosing 1:50 checks it and unchecks fit, so only one scale is chosen at a time.
    at50->trigger();
    EXPECT_TRUE(at50->isChecked());
    EXPECT_FALSE(fit->isChecked());
    next_save = QString::fromStdString(file("at50.pdf").string());
    m.idm_exportpdf->trigger();
    settle();
    EXPECT_NE(pdf_text(file("at50.pdf"), "-f 1 -l 1").find("Scale 1:50"), std::string::npos);
    m.choose_printer = [&](QWidget*, QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(file("printed.pdf").string()));
        return true;
    };
    m.idm_print->trigger();
    settle();
    // Printing uses the same scale that Export PDF uses.
    EXPECT_NE(pdf_text(file("printed.pdf"), "-f 1 -l 1").find("Scale 1:50"), std::string::npos);
    // Changing the scale does not mark the design as modified.
    EXPECT_FALSE(m.document.is_modified()) << "the scale is not part of the design";
}

// ---- Headless --pdf --------------------------------------------------------

class HeadlessPdf : public PdfReport {
protected:
    Outcome quartel(const std::string& args, bool with_errors = true) {
        // The command runs inside the test folder, so the relative file names in args are read and
        // written there. The program comes from PLK_BIN_DIR.
        return run("cd " + quoted(dir_) + " && " + quoted(fs::path(PLK_BIN_DIR) / "quartel") + " " + args,
                   with_errors);
    }
    void SetUp() override {
        PdfReport::SetUp();
        // When the base SetUp has skipped the test, no files are copied.
        if (IsSkipped()) return;
        // Fresh copies of the sample designs for each test, overwriting any earlier ones.
        for (const char* name : {"rect_10x8.pk1", "bad_letters.pk1"})
            fs::copy_file(fs::path(PLK_TEST_DATA_DIR) / "designs" / name, file(name), fs::copy_options::overwrite_existing);
    }
};

TEST_F(HeadlessPdf, WritesTheSameReport) {
    // Standard error is left out, so every line of the output below is a line of the report.
    const Outcome r = quartel("--layout rect_10x8.pk1 --no-gif --pdf out.pdf", false);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_GE(pdf_pages(file("out.pdf")), 1);
    const std::string text = pdf_text(file("out.pdf"), "-f 1 -l 1");
    EXPECT_NE(text.find("rect_10x8.pk1"), std::string::npos);
    std::istringstream lines(r.out);
    int found = 0;
    // Each printed line must appear on the PDF's first page, and exactly five lines are printed,
    // the same count as the report's lines.
    for (std::string line; std::getline(lines, line);) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
        ++found;
    }
    EXPECT_EQ(found, 5) << r.out;
    // --no-gif leaves no drawing GIF behind.
    EXPECT_FALSE(fs::exists(file("fdraw.gif")));
}

TEST_F(HeadlessPdf, PdfScaleChoosesThePlansScale) {
    struct Case {
        const char* flag;
        const char* says;
    };
    const Case cases[] = {
        {"", "to suit the page"},
        {"--pdf-scale fit", "to suit the page"},
        {"--pdf-scale 20", "Scale 1:20"},
        {"--pdf-scale 100", "Scale 1:100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        const Outcome r = quartel(std::string("--layout rect_10x8.pk1 --no-gif --pdf out.pdf ") + c.flag);
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_NE(pdf_text(file("out.pdf"), "-f 1 -l 1").find(c.says), std::string::npos);
    }
    const Outcome help = quartel("--help");
    EXPECT_NE(help.out.find("--pdf-scale"), std::string::npos);
}

TEST_F(HeadlessPdf, RefusesWithAMessageAndWritesNothing) {
    struct Case {
        const char* args;
        const char* message;
    };
    // Each case must exit with status 1 and the given message. The design, the old keep.pdf, and
    // any same.pdf must be left as they were.
    const Case cases[] = {
        {"--layout rect_10x8.pk1 --pdf", "--pdf needs a file name"},
        {"--layout rect_10x8.pk1 --pdf ''", "--pdf needs a file name"},
        {"--layout rect_10x8.pk1 --pdf ./rect_10x8.pk1", "The PDF cannot be written to ./rect_10x8.pk1: it is the design"},
        {"--layout rect_10x8.pk1 --gif same.pdf --pdf same.pdf", "cannot both be written"},
        {"--layout rect_10x8.pk1 --no-gif --pdf no/dir/out.pdf", "Cannot create file no/dir/out.pdf"},
        {"--layout bad_letters.pk1 --pdf keep.pdf", "is not a valid"},
        {"--layout rect_10x8.pk1 --pdf keep.pdf --pdf-scale 30", "'30' is not a print scale; use fit, 20, 50 or 100"},
        {"--layout rect_10x8.pk1 --pdf keep.pdf --pdf-scale", "--pdf-scale needs fit, 20, 50 or 100"},
    };
    const std::string design = read_text("rect_10x8.pk1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // keep.pdf is written again before each case, so a case that wrote to it would fail on its
        // own.
        write_file("keep.pdf", "old");
        const Outcome r = quartel(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        EXPECT_EQ(read_text("rect_10x8.pk1"), design);
        EXPECT_EQ(read_text("keep.pdf"), "old");
        EXPECT_FALSE(fs::exists(file("same.pdf")));
    }
}

// The room's obstacles, doorways and pipes reach the report in millimetres,
// in the outline's frame (its top-left at 0, 0).
TEST(RoomFeaturesReport, InMillimetresFromTheOutlinesCorner) {
    DesignState d;
    reset_design(d);
    d.unit_system = kMetric;
    // The Door template makes a 4000 x 3000 mm room with a 900 mm door 500 mm from the left.
    apply_template(d, RoomShape::Door, {4000, 3000, 900, 500});
    // Converts millimetres to design pixels, the units in which the obstacles and pipes are
    // stored.
    auto px = [&](double mm) { return mm_to_pixels(d, mm); };
    // Features are placed relative to the template's top-left. The report must measure from there,
    // so that corner becomes (0, 0).
    const double x0 = kTemplateLeft, y0 = kTemplateTop;
    // A 600 x 600 mm square against the top wall, 1000 mm from the left. Its corner 2 is (1600,
    // 600).
    d.room.obstacles = {{{{x0 + px(1000), y0}, {x0 + px(1600), y0}, {x0 + px(1600), y0 + px(600)}, {x0 + px(1000), y0 + px(600)}}}};
    // The third value is the pipe's diameter in pixels, and it must come back as 22 mm.
    d.room.pipes = {{x0 + px(3000), y0 + px(2000), px(22)}};
    // An empty plan run: obstacles, pipes and doorways come from the design alone.
    const LayoutReport r = make_layout_report(d, ChosenPlanRun{});
    auto near = [](plan::Pt a, plan::Pt b) { return std::hypot(a.x - b.x, a.y - b.y) < 1e-6; };
    ASSERT_EQ(r.obstacles.size(), 1u);
    ASSERT_EQ(r.obstacles[0].size(), 4u);
    EXPECT_TRUE(near(r.obstacles[0][2], {1600, 600}));
    ASSERT_EQ(r.pipes.size(), 1u);
    EXPECT_TRUE(near(r.pipes[0].centre, {3000, 2000}));
    EXPECT_NEAR(r.pipes[0].diameter, 22, 1e-9);
    // The door, 900 mm wide 500 mm from the left in the bottom wall: the
    // floor runs 100 mm out below it and 20 mm under each jamb.
    ASSERT_EQ(r.doorways.size(), 1u);
    EXPECT_NEAR(r.doorways[0].width, 900, 1e-9);
    // The doorway runs from right to left along the bottom wall, from 1400 to 500.
    EXPECT_TRUE(near(r.doorways[0].from, {1400, 3000}));
    EXPECT_TRUE(near(r.doorways[0].to, {500, 3000}));
    const std::vector<plan::Pt> floor{{1420, 3000}, {480, 3000}, {480, 3100}, {1420, 3100}};
    ASSERT_EQ(r.doorways[0].floor.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(near(r.doorways[0].floor[i], floor[i])) << i;
}

TEST_F(PdfReport, ThePlanShowsObstaclesDoorwaysAndPipes) {
    LayoutReport r = room_report(rectangle(4000, 3000));
    const fs::path bare = file("bare.pdf");
    write_pdf_report(bare.string(), r);
    // An L-shaped obstacle with six corners, 600 mm across at its widest.
    r.obstacles = {{{1000, 1000}, {1600, 1000}, {1600, 1300}, {1300, 1300}, {1300, 1600}, {1000, 1600}}};
    // The floor under the doorway, then its two ends, then its width: the same door as in the
    // previous test.
    r.doorways = {{{{480, 3000}, {1420, 3000}, {1420, 3100}, {480, 3100}}, {500, 3000}, {1400, 3000}, 900}};
    r.pipes = {{{3000, 2000}, 22}};
    const fs::path pdf = file("features.pdf");
    write_pdf_report(pdf.string(), r);
    const std::string text = pdf_text(pdf, "-f 1 -l 1 -raw");
    // The doorway is labelled with its width. The pipe's 22 only has to appear somewhere in the
    // text.
    EXPECT_NE(text.find("door 900"), std::string::npos) << text.substr(0, 800);
    EXPECT_NE(text.find("22"), std::string::npos);
    // The obstacle hatched in brown where the bare plan has none.
    auto brown = [&](const fs::path& f, const char* stem) {
        const QImage page = render_page(f, 1, 60, file(stem));
        int n = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                // Brown: middle red, less green, little blue, with red at least 30 above green.
                // For example (140, 70, 30) counts, and the labels' strong red (200, 60, 60) does
                // not.
                if (c.red() > 80 && c.red() < 170 && c.green() > 30 && c.green() < 110 && c.blue() < 70 &&
                    c.red() > c.green() + 30)
                    ++n;
            }
        return n;
    };
    // The bare plan has no brown pixels at all, so every brown pixel in the second PDF comes from
    // the obstacle.
    EXPECT_EQ(brown(bare, "bare"), 0);
    EXPECT_GT(brown(pdf, "features"), 20);
}

}  // namespace
}  // namespace plk
