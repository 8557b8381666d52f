// The printed layout: the PDF composer (read back with poppler's pdfinfo,
// pdftotext and pdftoppm), File > Export PDF..., File > Print..., and the
// headless --pdf.
#include <QAction>
#include <QImage>
#include <QPlainTextEdit>
#include <QPrinter>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>

#include "app/layout_report.h"
#include "app/pdf_report.h"
#include "commands/file_commands.h"
#include "layout/layout_run.h"
#include "plan/installer_plan.h"
#include "platform/error.h"
#include "tests/app/window_fixture.h"

namespace plk {
namespace {

struct Outcome {
    int status = -1;
    std::string out;  // standard output and error together
};

// Runs a shell command; `out` gets its standard output, and its standard
// error too unless `with_errors` is false.
Outcome run(const std::string& command, bool with_errors = true) {
    Outcome r;
    FILE* pipe = ::popen((command + (with_errors ? " 2>&1" : " 2>/dev/null")).c_str(), "r");
    if (pipe == nullptr) return r;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
    const int status = ::pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::string pdf_text(const fs::path& pdf, const std::string& pages = "") {
    return run("pdftotext -layout " + pages + " " + quoted(pdf) + " -").out;
}

int pdf_pages(const fs::path& pdf) {
    const Outcome info = run("pdfinfo " + quoted(pdf));
    std::smatch m;
    if (info.status != 0 || !std::regex_search(info.out, m, std::regex("Pages:\\s+(\\d+)"))) return 0;
    return std::stoi(m[1]);
}

// The design's layout run, as the headless command makes it.
LayoutReport rectangle_report() {
    DesignState d;
    reset_design(d);
    open_design(d, std::string(PLK_TEST_DATA_DIR) + "/designs/rect_10x8.pk1");
    derive_stagger(d.style);
    return make_layout_report(d, run_chosen_plan(d));
}

std::vector<plan::Piece> pieces_of_room(double width_mm, double depth_mm) {
    const std::vector<plan::Pt> outline{{0, 0}, {width_mm, 0}, {width_mm, depth_mm}, {0, depth_mm}};
    return plan::make_plan(outline, plan::Board{}, plan::Rules{}).pieces;
}

// The cut-list line of a piece: its number, then its board number.
bool lists_piece(const std::string& text, const plan::Piece& p) {
    const std::regex line("(^|\\n)\\s*" + std::to_string(p.number) + "\\s+" + std::to_string(p.board) + "\\s");
    return std::regex_search(text, line);
}

class PdfReport : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (run("pdftotext -v").status != 0 || run("pdfinfo -v").status != 0 || run("pdftoppm -v").status != 0)
            GTEST_SKIP() << "poppler-utils are not installed";
    }
};

TEST_F(PdfReport, FirstPageHasTheNameTheDrawingTheScaleAndTheLines) {
    LayoutReport r = rectangle_report();
    ASSERT_EQ(r.lines.size(), 5u);
    r.pieces = pieces_of_room(2000, 1000);
    const fs::path pdf = file("rect.pdf");
    write_pdf_report(pdf.string(), r);

    EXPECT_EQ(pdf_pages(pdf), 2);
    const std::string page1 = pdf_text(pdf, "-f 1 -l 1");
    EXPECT_NE(page1.find("rect_10x8.pk1"), std::string::npos) << page1;
    for (const std::string& line : r.lines) EXPECT_NE(page1.find(line), std::string::npos) << line << "\n" << page1;
    EXPECT_TRUE(std::regex_search(page1, std::regex("\\b\\d+ ft\\b"))) << "the scale bar's label\n" << page1;

    // Rendered: a landscape page with the black boards and the red labels.
    ASSERT_EQ(run("pdftoppm -f 1 -l 1 -r 40 -png -singlefile " + quoted(pdf) + " " + quoted(file("page1"))).status, 0);
    const QImage page(QString::fromStdString(file("page1.png").string()));
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(page.width(), page.height());
    int red = 0, dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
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
    const Case cases[] = {
        {"small room, English", 2000, 1000, kEnglish, "\\d+' \\d+( \\d+/\\d+)?\""},
        {"small room, metric", 2000, 1000, kMetric, "\\d+(\\.\\d)? mm"},
        {"room over several pages", 9000, 7000, kMetric, "\\d+(\\.\\d)? mm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutReport r = rectangle_report();
        r.unit_system = c.unit_system;
        r.pieces = pieces_of_room(c.width, c.depth);
        ASSERT_FALSE(r.pieces.empty());
        const fs::path pdf = file("cut.pdf");
        write_pdf_report(pdf.string(), r);
        const int pages = pdf_pages(pdf);
        EXPECT_GE(pages, 2);
        const std::string list = pdf_text(pdf, "-f 2");
        for (const plan::Piece& p : r.pieces) EXPECT_TRUE(lists_piece(list, p)) << "piece " << p.number;
        EXPECT_TRUE(std::regex_search(list, std::regex(c.length_pattern))) << list.substr(0, 600);
        // The rows come in order, each band before its pieces.
        std::size_t at = 0;
        for (int row = 1; row <= r.pieces.back().row; ++row) {
            const std::size_t band = list.find("Row " + std::to_string(row), at);
            ASSERT_NE(band, std::string::npos) << "row " << row;
            at = band + 1;
        }
        if (pages > 2) {
            EXPECT_NE(list.find("(continued)"), std::string::npos) << "a row split over pages says so";
        }
    }
}

TEST_F(PdfReport, WithoutPiecesOnlyTheDrawingPage) {
    const fs::path pdf = file("one.pdf");
    LayoutReport report = rectangle_report();
    ASSERT_FALSE(report.pieces.empty());  // the run hands out its cut list
    report.pieces.clear();
    write_pdf_report(pdf.string(), report);
    EXPECT_EQ(pdf_pages(pdf), 1);
}

TEST_F(PdfReport, AFailedWriteLeavesTheOldFile) {
    EXPECT_THROW(
        {
            try {
                write_pdf_report(file("no/such/dir.pdf").string(), rectangle_report());
            } catch (const AppError& e) {
                EXPECT_NE(std::string(e.what()).find("Cannot create file"), std::string::npos);
                throw;
            }
        },
        AppError);
    write_file("old.pdf", "old");
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    if (::access(dir_.c_str(), W_OK) != 0) {  // root can write anyway
        EXPECT_THROW(write_pdf_report(file("old.pdf").string(), rectangle_report()), AppError);
        EXPECT_EQ(read_text("old.pdf"), "old");
    }
    fs::permissions(dir_, fs::perms::owner_all);
}

TEST(ScaleBar, NiceLengthsNoLongerThanAllowed) {
    struct Case {
        double max_feet;
        int units;
        double feet;
        const char* label;
    };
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
    const Case cases[] = {
        {25.4, kEnglish, "1\""},          {304.8, kEnglish, "1' 0\""},  {300, kEnglish, "11 13/16\""},
        {1285, kEnglish, "4' 2 9/16\""},  {190.5, kEnglish, "7 1/2\""}, {0.5, kEnglish, "0\""},
        {1285, kMetric, "1285 mm"},        {192.5, kMetric, "192.5 mm"},
    };
    for (const Case& c : cases) EXPECT_EQ(cut_length_text(c.mm, c.units).toStdString(), c.text) << c.mm;
}

TEST(DrawnArea, BoundsTheInk) {
    Bitmap b(50, 40, 32);
    EXPECT_TRUE(drawn_area(b).isEmpty());
    EXPECT_TRUE(drawn_area(Bitmap()).isEmpty());
    b.set_pixel(10, 5, kBlack);
    b.set_pixel(30, 20, rgb(255, 0, 0));
    EXPECT_EQ(drawn_area(b), QRect(QPoint(10, 5), QPoint(30, 20)));
}

// ---- In the window -------------------------------------------------------

TEST_F(PdfReport, ExportAndPrintNeedADesignAndLeaveTheWindowAsItWas) {
    Tlevmain& m = start();
    EXPECT_FALSE(m.idm_print->isEnabled());
    EXPECT_FALSE(m.idm_exportpdf->isEnabled());
    write_file("room.pk1", kRectangleDesign);
    next_open = QString::fromStdString(file("room.pk1").string());
    m.idm_open->trigger();
    settle();
    ASSERT_TRUE(m.idm_exportpdf->isEnabled());
    ASSERT_TRUE(m.idm_print->isEnabled());
    const Bitmap view_before = panel();

    next_save = QString::fromStdString(file("room.pdf").string());
    m.idm_exportpdf->trigger();
    settle();
    ASSERT_FALSE(save_requests.empty());
    EXPECT_EQ(save_requests.back().caption, "Export PDF");
    EXPECT_EQ(save_requests.back().initial_name, "room.pdf");
    EXPECT_TRUE(reported_messages().empty()) << reported_messages()[0];
    const std::string exported = pdf_text(file("room.pdf"));
    EXPECT_NE(exported.find("room.pk1"), std::string::npos);
    EXPECT_TRUE(std::regex_search(exported, std::regex("Boards: \\d+ Cartons: \\d+"))) << exported;

    int dialogs = 0;
    bool accept = false;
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
    EXPECT_EQ(a.str(), b.str()) << "printing and exporting give the same document";

    // The window's own state is untouched: no layout shown, nothing changed.
    EXPECT_FALSE(m.idm_pricecalc->isEnabled());
    EXPECT_FALSE(m.Memo1->isVisible());
    EXPECT_FALSE(m.document.is_modified());
    EXPECT_TRUE(panel().bits() == view_before.bits());
}

// ---- Headless --pdf --------------------------------------------------------

class HeadlessPdf : public PdfReport {
protected:
    Outcome quartel(const std::string& args, bool with_errors = true) {
        return run("cd " + quoted(dir_) + " && " + quoted(fs::path(PLK_BIN_DIR) / "quartel") + " " + args,
                   with_errors);
    }
    void SetUp() override {
        PdfReport::SetUp();
        if (IsSkipped()) return;
        for (const char* name : {"rect_10x8.pk1", "bad_letters.pk1"})
            fs::copy_file(fs::path(PLK_TEST_DATA_DIR) / "designs" / name, file(name), fs::copy_options::overwrite_existing);
    }
};

TEST_F(HeadlessPdf, WritesTheSameReport) {
    const Outcome r = quartel("--layout rect_10x8.pk1 --no-gif --pdf out.pdf", false);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_GE(pdf_pages(file("out.pdf")), 1);
    const std::string text = pdf_text(file("out.pdf"), "-f 1 -l 1");
    EXPECT_NE(text.find("rect_10x8.pk1"), std::string::npos);
    std::istringstream lines(r.out);
    int found = 0;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
        ++found;
    }
    EXPECT_EQ(found, 5) << r.out;
    EXPECT_FALSE(fs::exists(file("fdraw.gif")));
}

// The PDF's drawing is the drawing the GIF holds, pixel for pixel, cut to the
// ink, for both plans: in the T-shaped room the notched pieces where the stem
// leaves the bar are drawn as their shapes in both.
TEST_F(HeadlessPdf, DrawsThePiecesOfTheGifForBothPlans) {
    if (run("pdfimages -v").status != 0) GTEST_SKIP() << "pdfimages is not installed";
    fs::copy_file(fs::path(PLK_SOURCE_DIR) / "docs" / "room_t.pk1", file("room_t.pk1"),
                  fs::copy_options::overwrite_existing);
    for (const std::string plan : {"classic", "installer"}) {
        SCOPED_TRACE(plan);
        const Outcome r = quartel("--layout room_t.pk1 --plan " + plan + " --gif " + plan + ".gif --pdf " + plan + ".pdf");
        ASSERT_EQ(r.status, 0) << r.out;
        ASSERT_EQ(run("pdfimages -png " + quoted(file(plan + ".pdf")) + " " + quoted(file(plan))).status, 0);
        const QImage embedded(QString::fromStdString(file(plan + "-000.png").string()));
        const QImage gif(QString::fromStdString(file(plan + ".gif").string()));
        ASSERT_FALSE(embedded.isNull());
        ASSERT_FALSE(gif.isNull());
        // The GIF's ink: every pixel that is not white.
        int left = gif.width(), top = gif.height(), right = -1, bottom = -1;
        for (int y = 0; y < gif.height(); ++y)
            for (int x = 0; x < gif.width(); ++x)
                if ((gif.pixel(x, y) & 0xffffff) != 0xffffff) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
        ASSERT_EQ(embedded.width(), right - left + 1);
        ASSERT_EQ(embedded.height(), bottom - top + 1);
        int differ = 0;
        for (int y = 0; y < embedded.height(); ++y)
            for (int x = 0; x < embedded.width(); ++x)
                differ += (embedded.pixel(x, y) & 0xffffff) != (gif.pixel(left + x, top + y) & 0xffffff);
        EXPECT_EQ(differ, 0);
    }
}

TEST_F(HeadlessPdf, RefusesWithAMessageAndWritesNothing) {
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"--layout rect_10x8.pk1 --pdf", "--pdf needs a file name"},
        {"--layout rect_10x8.pk1 --pdf ''", "--pdf needs a file name"},
        {"--layout rect_10x8.pk1 --pdf ./rect_10x8.pk1", "The PDF cannot be written to ./rect_10x8.pk1: it is the design"},
        {"--layout rect_10x8.pk1 --gif same.pdf --pdf same.pdf", "cannot both be written"},
        {"--layout rect_10x8.pk1 --no-gif --pdf no/dir/out.pdf", "Cannot create file no/dir/out.pdf"},
        {"--layout bad_letters.pk1 --pdf keep.pdf", "is not a valid"},
    };
    const std::string design = read_text("rect_10x8.pk1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        write_file("keep.pdf", "old");
        const Outcome r = quartel(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        EXPECT_EQ(read_text("rect_10x8.pk1"), design);
        EXPECT_EQ(read_text("keep.pdf"), "old");
        EXPECT_FALSE(fs::exists(file("same.pdf")));
    }
}

}  // namespace
}  // namespace plk
