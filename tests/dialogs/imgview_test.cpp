// The picture viewer reads the layout drawing the program writes, shows it
// fitted, zoomed and panned, crisp on high-DPI screens, and prints it.
#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

#include "platform/gif.h"
#include "tests/dialogs/test_app.h"
#include "tools/imgview/imagewindow.h"
#include "tools/imgview/picturepage.h"
#include "tools/imgview/pictureview.h"
#include "tools/imgview/zoom.h"

namespace {

// Holds the result of running the viewer as a child process. The status is its exit code, or −1
// after a crash and −2 after a timeout.
struct ViewerRun {
    int status;
    std::string out;
    std::string err;
};

// Runs the built viewer in its --check mode on one file. A run that outlasts 20 s is killed, then
// waited for so the process is reaped.
ViewerRun check(const QString& file) {
    QProcess p;
    p.start(QStringLiteral(PLK_BIN_DIR "/imgview"), {QStringLiteral("--check"), file});
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return {-2, "", "timed out"};
    }
    // exitCode() is only meaningful after a normal exit, so a crash is reported as −1.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
}

TEST(Imgview, ReadsTheDrawingAndRefusesWhatItCannotRead) {
    if (!QFile::exists(QStringLiteral(PLK_BIN_DIR "/imgview")))
        GTEST_SKIP() << "imgview is not built";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A 37 × 21 drawing with one red pixel is written through the program's own GIF writer. The
    // junk file begins with the GIF signature but stops well short of a whole picture.
    plk::Bitmap drawing(37, 21);
    drawing.set_pixel(3, 4, plk::kPureRed);
    plk::write_gif(dir.filePath("fdraw.gif").toStdString(), drawing);
    QFile junk(dir.filePath("junk.gif"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("GIF89a\x10\x00");
    junk.close();

    struct Case { const char* file; int status; const char* out; const char* err; };
    // The case list gives the expected status, stdout and stderr of each --check run.
    const Case cases[] = {
        {"fdraw.gif", 0, "37 x 21\n", ""},
        {"missing.gif", 1, "", "Cannot read picture file"},
        {"junk.gif", 1, "", "Cannot read picture file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ViewerRun r = check(dir.filePath(QString::fromLatin1(c.file)));
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, c.out);
        // std::string::find("") returns 0, so the success case places no condition on stderr.
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
}

using imgview::ImageWindow;
using imgview::PictureView;

TEST(ImgviewScale, ActualFitAndZoomSteps) {
    // Actual size gives every picture pixel the same whole square of device pixels.
    struct Ratio { double ratio; double scale; };
    // The device-pixel ratio is mapped to whole device pixels per picture pixel: 1.25 falls to 1,
    // while 1.5 and 2 give 2.
    for (const Ratio& r : {Ratio{1, 1}, Ratio{1.25, 1}, Ratio{1.5, 2}, Ratio{2, 2}, Ratio{3, 3}}) {
        SCOPED_TRACE(r.ratio);
        EXPECT_EQ(imgview::actual_scale(r.ratio), r.scale);
    }

    // Enlarging fits round down to whole device pixels; shrinking fits are exact.
    struct Fit { QSize picture; QSize area; double scale; };
    // A fit takes the smaller of the two axis ratios. 100×50 in 250×300 gives min(2.5, 6), which
    // floors to 2; 199×99 gives min(1.99, 1.98), which floors to 1. 200×100 in 100×100 stays
    // exactly 0.5.
    const Fit fits[] = {
        {{100, 50}, {400, 400}, 4},     {{100, 50}, {250, 300}, 2},
        {{100, 50}, {399, 1000}, 3},    {{100, 50}, {100, 50}, 1},
        {{100, 50}, {199, 99}, 1},      {{200, 100}, {100, 100}, 0.5},
        {{300, 100}, {100, 1000}, 1.0 / 3},
        {{0, 0}, {100, 100}, 1},        {{100, 50}, {0, 0}, 1},  // nothing to fit
    };
    for (const Fit& f : fits) {
        SCOPED_TRACE(testing::Message() << f.picture.width() << "x" << f.picture.height() << " in "
                                        << f.area.width() << "x" << f.area.height());
        EXPECT_DOUBLE_EQ(imgview::fit_scale(f.picture, f.area), f.scale);
    }

    struct Step { double from; int steps; double to; };
    // Zoom moves along a fixed ladder from 1/16 to 64, with steps such as 1/3, 1/2, 2/3, 1, 2, 3,
    // 4 and 6. A value between rungs moves to the next rung in the chosen direction, as 2.5 does
    // to 3 or 2, and 0.37 to 0.5 or 1/3. The ends hold, and 0.01 climbs onto the ladder at 1/16.
    const Step steps[] = {
        {1, 1, 2},       {2, 1, 3},         {4, 1, 6},        {1, -1, 2.0 / 3},
        {2.0 / 3, -1, 0.5}, {2.5, 1, 3},    {2.5, -1, 2},     {0.37, 1, 0.5},
        {0.37, -1, 1.0 / 3}, {1, 3, 4},     {4, -3, 1},       {64, 1, 64},
        {1.0 / 16, -1, 1.0 / 16},  {0.01, -1, 0.01},  {0.01, 1, 1.0 / 16},
        {0.5 - 1e-12, 1, 2.0 / 3},  // a fit that is the step up to rounding
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.from << " by " << s.steps);
        EXPECT_DOUBLE_EQ(imgview::zoom_step(s.from, s.steps), s.to);
    }
}

// Neighbouring pixels alternate black and white, so any smoothing or blending shows up as a grey
// pixel.
QImage checkerboard(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, (x + y) % 2 ? 0xffffffff : 0xff000000);
    return image;
}

// Waits until the window is active so that key clicks sent to it are delivered, then lets pending
// layout and paint events run.
std::unique_ptr<ImageWindow> open_viewer(const QImage& picture, QSize size) {
    auto window = std::make_unique<ImageWindow>(picture, QStringLiteral("test.gif"));
    window->resize(size);
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    settle();
    return window;
}

QSize viewport_device_size(const PictureView& view) {
    // The viewport size is in logical pixels; multiplying by the ratio and rounding gives the
    // device-pixel area that fit_scale works in.
    const double ratio = view.devicePixelRatioNow();
    return {int(std::lround(view.viewport()->width() * ratio)),
            int(std::lround(view.viewport()->height() * ratio))};
}

// The picture lies wholly inside the panel and nothing scrolls.
void expect_whole_picture_shown(const PictureView& view) {
    const QSize area = viewport_device_size(view);
    const QPoint origin = view.pictureOrigin();
    const double right = origin.x() + view.picture().width() * view.scale();
    const double bottom = origin.y() + view.picture().height() * view.scale();
    // The half-pixel allowance covers rounding of the picture's edge to device pixels. A
    // scroll-bar maximum of 0 means there is nothing to scroll.
    EXPECT_GE(origin.x(), 0);
    EXPECT_GE(origin.y(), 0);
    EXPECT_LE(right, area.width() + 0.5);
    EXPECT_LE(bottom, area.height() + 0.5);
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
}

TEST(ImgviewWindow, OpensFittedAndRefitsWhenResized) {
    struct Case { QSize picture; bool shrinks; };
    // At 700×500 the 120×80 picture is enlarged and the 3000×1000 one shrunk. Shrinking the window
    // must refit both while the view stays in fitting mode.
    for (const Case& c : {Case{{120, 80}, false}, Case{{3000, 1000}, true}}) {
        SCOPED_TRACE(c.picture.width());
        auto window = open_viewer(checkerboard(c.picture.width(), c.picture.height()), {700, 500});
        PictureView& view = *window->view();
        EXPECT_TRUE(view.fitting());
        EXPECT_DOUBLE_EQ(view.scale(), imgview::fit_scale(c.picture, viewport_device_size(view)));
        EXPECT_EQ(view.scale() < 1, c.shrinks);
        expect_whole_picture_shown(view);

        window->resize(400, 300);
        settle();
        EXPECT_DOUBLE_EQ(view.scale(), imgview::fit_scale(c.picture, viewport_device_size(view)));
        expect_whole_picture_shown(view);
    }
}

TEST(ImgviewWindow, ZoomKeysStepFitAndShowActualSize) {
    auto window = open_viewer(checkerboard(300, 200), {700, 560});
    PictureView& view = *window->view();
    // Ratio 1 is required so that logical and device pixels coincide. A 600×400 fit of the 300×200
    // picture then needs the viewport to exceed 600×400.
    ASSERT_EQ(view.devicePixelRatioNow(), 1.0);
    ASSERT_DOUBLE_EQ(view.scale(), 2) << "the window is sized for a fit of 2";

    struct Key { Qt::Key key; double scale; bool fitting; };
    // Key 1 gives actual size and Minus steps down the ladder (1, 2/3, 1/2). Plus and Equal both
    // step up (1/2, 2/3, 1, 2, 3, 4). Key 0 returns to the fit of 2 and only it restores fitting
    // mode.
    const Key keys[] = {
        {Qt::Key_1, 1, false},     {Qt::Key_Minus, 2.0 / 3, false}, {Qt::Key_Minus, 0.5, false},
        {Qt::Key_Plus, 2.0 / 3, false}, {Qt::Key_Plus, 1, false},  {Qt::Key_Plus, 2, false},
        {Qt::Key_Equal, 3, false}, {Qt::Key_Plus, 4, false},        {Qt::Key_0, 2, true},
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(QKeySequence(k.key).toString().toStdString());
        QTest::keyClick(window.get(), k.key);
        EXPECT_DOUBLE_EQ(view.scale(), k.scale);
        EXPECT_EQ(view.fitting(), k.fitting);
    }
}

// Sends a wheel turn of `delta` eighths of a degree at `pos` on the panel.
void wheel(PictureView& view, QPointF pos, int delta, Qt::KeyboardModifiers modifiers) {
    // The angle delta is in eighths of a degree, so 120 is one standard 15° notch. The event goes
    // straight to the viewport, where the view handles the wheel.
    QWheelEvent event(pos, view.viewport()->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &event);
}

TEST(ImgviewWindow, ZoomKeepsThePointUnderThePointer) {
    auto window = open_viewer(checkerboard(300, 200), {700, 560});
    PictureView& view = *window->view();
    // Off centre, but where the picture can scroll far enough at every zoom
    // below to keep the point in place.
    const QPoint pointer(view.viewport()->width() / 2 + 40, view.viewport()->height() / 2 - 30);
    QTest::mouseMove(view.viewport(), pointer);
    settle();

    // Wheel notches, touchpad half-notches that add up, and the keys, which
    // zoom around the pointer as well.
    struct Turn { int delta; Qt::Key key; double scale; };
    // Starting from the fit of 2: one notch gives 3, and two notches give 4 and then 6. A lone
    // half notch does nothing, but a second one completes a notch and gives 8. Back down, 6
    // followed by two notches reaches 4 and then 3.
    const Turn turns[] = {
        {120, Qt::Key_unknown, 3},  {240, Qt::Key_unknown, 6},   {60, Qt::Key_unknown, 6},
        {60, Qt::Key_unknown, 8},   {-120, Qt::Key_unknown, 6},  {0, Qt::Key_Plus, 8},
        {0, Qt::Key_Minus, 6},      {-240, Qt::Key_unknown, 3},
    };
    // Each step is compared with the one before, so the one-device-pixel allowance (1 / scale in
    // picture pixels) applies per step rather than adding up.
    QPointF spot = view.pictureAt(pointer);
    for (const Turn& t : turns) {
        SCOPED_TRACE(testing::Message() << t.delta << " " << t.scale);
        if (t.key != Qt::Key_unknown)
            QTest::keyClick(window.get(), t.key);
        else
            wheel(view, pointer, t.delta, Qt::ControlModifier);
        EXPECT_DOUBLE_EQ(view.scale(), t.scale);
        const QPointF now = view.pictureAt(pointer);
        // The scroll bars count whole device pixels.
        EXPECT_NEAR(now.x(), spot.x(), 1 / view.scale());
        EXPECT_NEAR(now.y(), spot.y(), 1 / view.scale());
        spot = now;
    }
    // Once the picture fits in the panel again it is centred.
    wheel(view, pointer, -120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view.scale(), 2);
    expect_whole_picture_shown(view);

    // Zoomed in, the scroll bars scroll; a wheel without Ctrl scrolls too.
    wheel(view, pointer, 240, Qt::ControlModifier);
    ASSERT_DOUBLE_EQ(view.scale(), 4);
    ASSERT_GT(view.horizontalScrollBar()->maximum(), 0);
    const QPointF before = view.pictureAt(pointer);
    // At ratio 1 and scale 4, 40 scroll-bar units move the view by 40 / 4 = 10 picture pixels.
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->value() + 40);
    EXPECT_DOUBLE_EQ(view.pictureAt(pointer).x(), before.x() + 10);
    const int top = view.verticalScrollBar()->value();
    // A negative delta without Ctrl scrolls the view down and leaves the zoom unchanged.
    wheel(view, pointer, -120, Qt::NoModifier);
    EXPECT_GT(view.verticalScrollBar()->value(), top);
    EXPECT_DOUBLE_EQ(view.scale(), 4);
}

TEST(ImgviewWindow, DraggingMovesThePictureWithThePointer) {
    auto window = open_viewer(checkerboard(300, 200), {700, 560});
    PictureView& view = *window->view();
    // At actual size the 300×200 picture fits inside the panel, so there is nothing to drag.
    QTest::keyClick(window.get(), Qt::Key_1);
    // At a fit or actual size nothing can move.
    const QPoint from(300, 250), to(220, 190);
    const QPointF still = view.pictureAt(from);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view.viewport(), to);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
    EXPECT_EQ(view.pictureAt(from), still);

    // Zoomed to 8 about `from`, the picture point under the pointer when pressed must stay under
    // it at every move, not only after release.
    view.zoomAt(8, from);
    const QPointF grabbed = view.pictureAt(from);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view.viewport(), to);
    EXPECT_EQ(view.pictureAt(to), grabbed) << "the picture follows while dragging";
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
    EXPECT_EQ(view.pictureAt(to), grabbed);
    EXPECT_FALSE(view.fitting());

    // Moving without a button pressed does not pan.
    QTest::mouseMove(view.viewport(), from);
    EXPECT_EQ(view.pictureAt(to), grabbed);
}

TEST(ImgviewWindow, EscapeCloses) {
    auto window = open_viewer(checkerboard(40, 30), {300, 200});
    ASSERT_TRUE(window->isVisible());
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

TEST(ImgviewPrint, FillsThePageKeepingProportions) {
    QImage red(30, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    struct Case { QImage picture; QSize page; QRect placed; };
    // The picture is scaled to the largest size that fits the page and centred along the other
    // axis. 30×10 on 300×300 scales by 10 to 300×100 at y = 100. On 15×40 it scales by 0.5 to 15×5
    // at y = (40 − 5) / 2, truncated to 17.
    const Case cases[] = {
        {red, {300, 300}, {0, 100, 300, 100}},
        {red.transformed(QTransform().rotate(90)), {300, 300}, {100, 0, 100, 300}},
        {red, {15, 40}, {0, 17, 15, 5}},     // shrunk
        {red, {90, 30}, {0, 0, 90, 30}},     // same proportions
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height() << " on "
                                        << c.page.width() << "x" << c.page.height());
        QImage page(c.page, QImage::Format_RGB32);
        page.fill(Qt::white);
        ASSERT_TRUE(imgview::render_picture(c.picture, page));
        QRect found;
        // The non-white pixels are gathered into their bounding rectangle, which must equal the
        // expected placement.
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (page.pixel(x, y) != qRgb(255, 255, 255)) found |= QRect(x, y, 1, 1);
        EXPECT_EQ(found, c.placed);
    }

    // Enlarged, each picture pixel becomes a sharp block.
    QImage page(60, 60, QImage::Format_RGB32);
    // The page is not cleared first, because the 6×6 board scaled by 10 covers all of it. Each
    // 10×10 block must then be exactly the colour of its source pixel.
    ASSERT_TRUE(imgview::render_picture(checkerboard(6, 6), page));
    int blurred = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            blurred += page.pixel(x, y) != ((x / 10 + y / 10) % 2 ? 0xffffffffu : 0xff000000u);
    EXPECT_EQ(blurred, 0);
}

TEST(ImgviewPrint, PrintsToAPdfThatPopplerReads) {
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty()) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("picture.pdf"));
    QImage picture(300, 100, QImage::Format_RGB32);
    picture.fill(Qt::red);
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        ASSERT_TRUE(imgview::render_picture(picture, printer));
    }
    QProcess info;
    info.start(pdfinfo, {pdf});
    ASSERT_TRUE(info.waitForFinished(20000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_EQ(info.exitCode(), 0) << info.readAllStandardError().toStdString();
    // pdfinfo must report a single page and an A4 page size.
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("(A4)"))) << out.toStdString();

    // The page shows the picture across the printable width, proportions kept.
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty()) return;
    QProcess render;
    // pdftoppm renders the page at 50 dpi into one PNG. With -singlefile the output name has no
    // page number, so it is page.png.
    render.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
                            QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(render.waitForFinished(20000));
    const QImage page(dir.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());
    QRect found;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // Loose thresholds on the red channel accept edge pixels that rendering has softened.
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60) found |= QRect(x, y, 1, 1);
        }
    ASSERT_FALSE(found.isEmpty());
    // The 300×100 picture must keep its 3:1 shape, span more than 80% of the page width and be
    // centred within 3 pixels.
    EXPECT_NEAR(double(found.width()) / found.height(), 3.0, 0.1);
    EXPECT_GT(found.width(), page.width() * 0.8);
    EXPECT_NEAR(found.center().x(), page.width() / 2.0, 3);
}

// Each picture pixel must cover a whole square of device pixels in one
// colour: returns how many device pixels of the shown picture differ.
int blurred_device_pixels(PictureView& view) {
    const QImage shot = view.viewport()->grab().toImage();
    const QPoint origin = view.pictureOrigin();
    // The truncation to int is exact only for whole scales, which is why the caller checks that
    // the scale is whole first. Integer division then maps each device pixel to the picture pixel
    // meant to cover it, and device pixels beyond the picture are skipped.
    const int scale = int(view.scale());
    int wrong = 0;
    for (int y = std::max(0, origin.y()); y < shot.height(); ++y)
        for (int x = std::max(0, origin.x()); x < shot.width(); ++x) {
            const int px = (x - origin.x()) / scale, py = (y - origin.y()) / scale;
            if (px >= view.picture().width() || py >= view.picture().height()) continue;
            wrong += shot.pixel(x, y) != view.picture().pixel(px, py);
        }
    return wrong;
}

// High-DPI needs the scale factor before the application starts, so this test
// runs itself again in a child process with QT_SCALE_FACTOR set.
TEST(ImgviewHiDpi, EachPicturePixelCoversWholeDevicePixels) {
    // In the parent, the test reruns this binary once for each factor, filtered to this suite. The
    // marker variable makes the child run the body below. Merged output lets a child's failure
    // text appear in the parent's message.
    const bool child = qEnvironmentVariableIsSet("PLK_IMGVIEW_HIDPI_CHILD");
    if (!child) {
        for (const char* factor : {"2", "1.5"}) {
            SCOPED_TRACE(factor);
            QProcess run;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(factor));
            env.insert(QStringLiteral("PLK_IMGVIEW_HIDPI_CHILD"), QStringLiteral("1"));
            run.setProcessEnvironment(env);
            run.setProcessChannelMode(QProcess::MergedChannels);
            run.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=ImgviewHiDpi.*")});
            ASSERT_TRUE(run.waitForFinished(60000));
            EXPECT_EQ(run.exitCode(), 0) << run.readAll().toStdString();
        }
        return;
    }

    const QImage board = checkerboard(40, 30);
    auto window = open_viewer(board, {500, 400});
    PictureView& view = *window->view();
    const double ratio = view.devicePixelRatioNow();
    // If the factor was not applied, the checks below would only repeat the ratio-1 tests.
    ASSERT_GT(ratio, 1.0) << "QT_SCALE_FACTOR was not applied";

    // Fitted: a whole number of device pixels per picture pixel.
    EXPECT_DOUBLE_EQ(view.scale(), imgview::fit_scale(board.size(), viewport_device_size(view)));
    EXPECT_EQ(view.scale(), std::floor(view.scale()));
    EXPECT_EQ(blurred_device_pixels(view), 0) << "fitted at " << view.scale();

    QTest::keyClick(window.get(), Qt::Key_1);
    // At ratio 2 and at ratio 1.5, actual size is 2 device pixels per picture pixel; Plus then
    // steps up to 3.
    EXPECT_DOUBLE_EQ(view.scale(), imgview::actual_scale(ratio));
    EXPECT_EQ(blurred_device_pixels(view), 0) << "actual size";

    QTest::keyClick(window.get(), Qt::Key_Plus);
    EXPECT_DOUBLE_EQ(view.scale(), 3);
    EXPECT_EQ(blurred_device_pixels(view), 0) << "zoomed in";

    // Scrolled by a pixel count that is not whole logical pixels at 1.5.
    view.zoomAt(24, QPointF(10, 10));
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->value() + 7);
    EXPECT_EQ(blurred_device_pixels(view), 0) << "zoomed in and scrolled";
}

}  // namespace
