// The drawing panel on high-DPI screens: each surface pixel becomes a square
// of whole device pixels, never smoothed, and mouse positions land on the
// surface pixel under them.
#include <QImage>
#include <QPainter>
#include <QTest>

#include "app/placedisplay.h"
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

}  // namespace
}  // namespace plk
