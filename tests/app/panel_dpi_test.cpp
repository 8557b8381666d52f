// The drawing panel on high-DPI screens: each surface pixel becomes a square
// of whole device pixels, never smoothed, and mouse positions land on the
// surface pixel under them.
#include <QImage>
#include <QPainter>
#include <QTest>

#include "app/placedisplay.h"
#include "platform/dc.h"
#include "tests/app/window_fixture.h"

namespace plk {
namespace {

TEST(PanelDpi, WholeDevicePixelsPerSurfacePixel) {
    struct Case {
        double ratio;
        int scale;
        QSize surface;  // for a 200 x 101 panel
    };
    const Case cases[] = {
        {1.0, 1, {200, 101}}, {1.25, 1, {250, 127}}, {1.5, 2, {150, 76}},
        {2.0, 2, {200, 101}}, {3.0, 3, {200, 101}},  {0.5, 1, {100, 51}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        EXPECT_EQ(panel_pixel_scale(c.ratio), c.scale);
        EXPECT_EQ(panel_surface_size(QSize(200, 101), c.ratio), c.surface);
    }
}

TEST(PanelDpi, MouseLandsOnTheSurfacePixelUnderIt) {
    Placedisplay panel;
    panel.resize(200, 100);
    panel.device_ratio = [] { return 1.5; };  // three device pixels to two logical, two per surface pixel
    std::vector<QPoint> downs, moves;
    panel.on_mouse_down = [&](MouseButton, int x, int y) { downs.emplace_back(x, y); };
    panel.on_mouse_move = [&](int x, int y) { moves.emplace_back(x, y); };
    EXPECT_EQ(panel.surface().width(), 150);
    EXPECT_EQ(panel.surface().height(), 75);
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(40, 81));
    QTest::mouseMove(&panel, QPoint(199, 99));
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0], QPoint(30, 60));
    EXPECT_EQ(panel.surface_point(QPointF(199, 99)), QPoint(149, 74)) << "the last pixel is still on the surface";
}

// Painted for a screen of ratio 2 and 3: every surface pixel is a k x k block
// of exactly its colour.
TEST(PanelDpi, PaintsSharpSquares) {
    for (const int ratio : {2, 3}) {
        SCOPED_TRACE(ratio);
        Placedisplay panel;
        panel.resize(24, 16);
        panel.device_ratio = [ratio] { return double(ratio); };
        Bitmap& s = panel.surface();
        ASSERT_EQ(s.width(), 24);
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x)
                s.set_pixel(x, y, (x + y) % 2 == 0 ? kBlack : rgb(255, 0, 0));
        QImage shown(24 * ratio, 16 * ratio, QImage::Format_RGB32);
        shown.setDevicePixelRatio(ratio);
        shown.fill(Qt::green);
        panel.render(&shown);
        int wrong = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const Color c = s.pixel(x / ratio, y / ratio);
                if (shown.pixel(x, y) != qRgb(red_of(c), green_of(c), blue_of(c))) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(PanelDpi, FineCopyAtWholeRatiosWhenNotZoomedOut) {
    struct Case {
        double ratio, zoom;
        int fine;
    };
    const Case cases[] = {{1.0, 1, 1}, {1.25, 1, 1}, {1.5, 1, 2}, {2.0, 1, 2}, {3.0, 1, 3},
                          {2.0, 2, 2}, {2.0, 0.5, 1}, {1.0, 2, 1}};
    for (const Case& c : cases) EXPECT_EQ(panel_fine_scale(c.ratio, c.zoom), c.fine) << c.ratio << " " << c.zoom;
}

// At a device pixel ratio of 2 the surface carries a copy twice its size on
// which text is drawn from a font twice the height; the panel shows that
// copy, so the grabbed widget has glyph edges inside the 2 x 2 squares of
// the surface's pixels. The surface itself is what it is at ratio 1.
TEST(PanelDpi, TextIsDrawnAtTheScreensResolution) {
    auto draw = [](Placedisplay& panel) {
        Dc dc(panel.surface());
        dc.set_text_align(TextAlign::CenterBaseline);
        dc.text_out(60, 25, "Wall 1: 12' 6\"");
        dc.line(5, 35, 115, 3);
    };
    Placedisplay at1, at2;
    for (Placedisplay* p : {&at1, &at2}) p->resize(120, 40);
    at2.device_ratio = [] { return 2.0; };
    at1.device_ratio = [] { return 1.0; };
    draw(at1);
    draw(at2);
    EXPECT_EQ(at1.surface().fine(), nullptr);
    ASSERT_NE(at2.surface().fine(), nullptr);
    EXPECT_EQ(at2.surface().fine()->width(), 240);
    EXPECT_EQ(at2.surface().fine()->height(), 80);
    EXPECT_EQ(at1.surface().bits(), at2.surface().bits()) << "the surface is the same picture";

    QImage shown(240, 80, QImage::Format_RGB32);
    shown.setDevicePixelRatio(2);
    shown.fill(Qt::green);
    at2.render(&shown);
    int mixed = 0, wrong = 0;
    const Bitmap& fine = *at2.surface().fine();
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 240; ++x) {
            const Color c = fine.pixel(x, y);
            if (shown.pixel(x, y) != qRgb(red_of(c), green_of(c), blue_of(c))) ++wrong;
            if (x % 2 == 0 && y % 2 == 0 &&
                (shown.pixel(x, y) != shown.pixel(x + 1, y) || shown.pixel(x, y) != shown.pixel(x, y + 1) ||
                 shown.pixel(x, y) != shown.pixel(x + 1, y + 1)))
                ++mixed;
        }
    EXPECT_EQ(wrong, 0) << "the panel shows the finer copy pixel for pixel";
    EXPECT_GT(mixed, 30) << "edges finer than a surface pixel";

    // Zoomed out, the surface is shown shrunk: no finer copy.
    at2.set_zoom(0.5);
    EXPECT_EQ(at2.surface().fine(), nullptr);
}

// The window moved to a screen of ratio 2: the panel's surface shows the
// same picture as at ratio 1, and its finer copy has the walls' dimension
// texts drawn at twice the resolution.
class PanelDpiWindow : public WindowTest {};

TEST_F(PanelDpiWindow, DimensionsAtTheScreensResolution) {
    start();
    draw_rectangle();
    const Bitmap at1 = panel();
    ASSERT_EQ(at1.fine(), nullptr);
    w->placedisplay->device_ratio = [] { return 2.0; };
    QEvent moved(QEvent::ScreenChangeInternal);
    QCoreApplication::sendEvent(w->placedisplay, &moved);
    settle();
    const Bitmap& at2 = panel();
    ASSERT_NE(at2.fine(), nullptr);
    ASSERT_EQ(at2.width(), at1.width());
    int differing = 0;
    for (int y = 0; y < at1.height(); ++y)
        for (int x = 0; x < at1.width(); ++x) differing += at1.pixel(x, y) != at2.pixel(x, y);
    EXPECT_EQ(differing, 0);
    const Bitmap& fine = *at2.fine();
    int mixed = 0;
    for (int y = 0; y + 1 < fine.height(); y += 2)
        for (int x = 0; x + 1 < fine.width(); x += 2) {
            const Color c = fine.pixel(x, y);
            mixed += fine.pixel(x + 1, y) != c || fine.pixel(x, y + 1) != c || fine.pixel(x + 1, y + 1) != c;
        }
    EXPECT_GT(mixed, 50) << "text edges finer than a surface pixel";
}

}  // namespace
}  // namespace plk
