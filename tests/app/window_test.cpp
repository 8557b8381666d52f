// The main window: controls and menus after start-up, the command-line
// design, the canvas, scrolling, units, and drawing with the mouse.
#include <QElapsedTimer>
#include <QAction>
#include <QKeyEvent>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QWheelEvent>

#include <QGuiApplication>
#include <QStyleHints>

#include "app/application.h"
#include "dialogs/dialog_widgets.h"
#include "editor/view.h"
#include "platform/error.h"
#include "design/outline.h"
#include "editor/outline_draw.h"
#include "tests/app/window_fixture.h"

namespace plk {
namespace {

struct MenuState {
    const char* name;
    bool enabled;
};

void expect_menu(Tlevmain& w, const std::vector<MenuState>& states) {
    for (const MenuState& s : states) {
        auto* a = w.findChild<QAction*>(s.name);
        ASSERT_NE(a, nullptr) << s.name;
        EXPECT_EQ(a->isEnabled(), s.enabled) << s.name;
    }
}

using Window = WindowTest;

TEST_F(Window, StartUpState) {
    Tlevmain& m = start();
    EXPECT_EQ(m.windowTitle(), QString::fromUtf8("New design[*] \u2014 Plankora"));
    EXPECT_EQ(m.application_title(), QString::fromUtf8("New design \u2014 Plankora"));
    expect_menu(m, {{"idm_new", true}, {"idm_open", true}, {"idm_save", true}, {"idm_saveas", true},
                    {"English1", true}, {"Metric1", true}, {"idm_material", true}, {"idm_style", true},
                    {"idm_layout", false}, {"idm_pricecalc", false}, {"idm_help", true}, {"idm_about", true}});
    EXPECT_TRUE(m.English1->isChecked());
    EXPECT_FALSE(m.Metric1->isChecked());
    ASSERT_EQ(m.modecontrol->count(), 1);
    EXPECT_EQ(m.modecontrol->tabText(0), "Outline");
    EXPECT_EQ(m.Label74->text(), "Release 1.0.01");
    EXPECT_EQ(m.Label74->pos(), QPoint(596, 4));
    EXPECT_FALSE(m.Memo1->isVisible());
    EXPECT_FALSE(m.progress1->isVisible());
    EXPECT_FALSE(m.dimlabel->isVisible());
    EXPECT_EQ(m.dimlabel->text(), "dimlabel");
    EXPECT_EQ(m.Panel6->height(), 107);
    EXPECT_EQ(m.modecontrol->height(), 27);
    EXPECT_EQ(m.Image2->size(), QSize(147, 77));
    EXPECT_EQ(m.Image2->x(), m.width() - 147 - 15);
    EXPECT_EQ(m.Memo1->geometry(), QRect(308, 2, 249, 87));
    EXPECT_EQ(m.progress1->geometry(), QRect(46, 42, 189, 13));
    EXPECT_EQ(m.design.edit_mode, 1);
    EXPECT_EQ(m.design.segment_count, 0);
    EXPECT_EQ(m.design.file_name, "");
    EXPECT_FALSE(m.design.program_dir.empty());
    EXPECT_EQ(m.design.program_dir.back(), '/');
    EXPECT_TRUE(reported_messages().empty());
    // The grid is on the panel, with the prompt over it.
    EXPECT_EQ(panel().pixel(3, 100), rgb(200, 212, 228));
    EXPECT_GT(ink(panel(), kPromptColor, Box{0, 0, panel().width() - 1, 40}), 100);
}

TEST_F(Window, CanvasCoversThePanelAndScrollRangesFollowIt) {
    Tlevmain& m = start();
    EXPECT_GE(m.design.grid_bitmap.width(), m.placedisplay->width());
    EXPECT_GE(m.design.grid_bitmap.height(), m.placedisplay->height());
    EXPECT_EQ(m.xscroll->maximum(), m.design.grid_bitmap.width() - m.placedisplay->width());
    EXPECT_EQ(m.yscroll->maximum(), m.design.grid_bitmap.height() - m.placedisplay->height());
    EXPECT_EQ(m.xscroll->pageStep(), 10);
    EXPECT_EQ(m.design.grid_ready, 1);
}

struct MissingCanvas : WindowTest {
    bool skip_support_file(const std::string& name) const override { return name == "quartel.dll"; }
};

TEST_F(MissingCanvas, IsReportedByNameAndTheProgramStillDraws) {
    Tlevmain& m = start();
    settle();
    ASSERT_EQ(reported_messages().size(), 1u);
    EXPECT_NE(reported_messages()[0].find("quartel.dll"), std::string::npos) << reported_messages()[0];
    EXPECT_GE(m.design.grid_bitmap.width(), m.placedisplay->width());
    EXPECT_GE(m.xscroll->maximum(), 0);
    click(30, 60);
    click(90, 60);
    click(90, 60);
    EXPECT_EQ(m.design.segment_count, 1);
}

TEST_F(Window, CommandLineFileIsJoinedTrimmedAndReadFromTheWorkingDirectory) {
    write_file("my kitchen.pk1", kRectangleDesign);
    Tlevmain& m = start({"/plans/my", "kitchen.pk1", "  "});
    EXPECT_EQ(m.windowTitle(), QString::fromUtf8("my kitchen.pk1[*] \u2014 Plankora"));
    EXPECT_EQ(m.application_title(), QString::fromUtf8("my kitchen.pk1 \u2014 Plankora"));
    EXPECT_EQ(m.design.file_name, "my kitchen.pk1");
    EXPECT_EQ(m.design.segment_count, 4);
    EXPECT_EQ(m.design.edit_mode, 2);
    EXPECT_TRUE(m.idm_layout->isEnabled());
    EXPECT_EQ(m.modecontrol->tabText(0), "Outline");
}

TEST_F(Window, StartUpResetsTheCubePictureWhenPresent) {
    write_file("newcube5.bmp", "old");
    start();
    EXPECT_EQ(read_text("newcube5.bmp"), read_text("defcube5.pic"));
}

TEST_F(Window, ScrollingShowsTheCanvasAtTheScrollPositions) {
    Tlevmain& m = start();
    ASSERT_GT(m.xscroll->maximum(), 40);
    ASSERT_GT(m.yscroll->maximum(), 20);
    m.design.layout_bitmap.set_pixel(40, 20, kPureRed);
    m.xscroll->setValue(40);
    m.yscroll->setValue(20);
    settle();
    EXPECT_EQ(panel().pixel(0, 0), kPureRed);
}

TEST_F(Window, LaterResizeResetsOnlyScrollPositionsAtTheirMaximum) {
    Tlevmain& m = start();
    const int max_x = m.xscroll->maximum();
    const int max_y = m.yscroll->maximum();
    m.xscroll->setValue(max_x);
    m.yscroll->setValue(max_y / 2);
    m.FormResize();
    EXPECT_EQ(m.xscroll->value(), 0);
    EXPECT_EQ(m.yscroll->value(), max_y / 2);
    EXPECT_EQ(m.xscroll->maximum(), max_x) << "maxima are not recomputed";
}

TEST_F(Window, DrawingARoomWithTheMouse) {
    Tlevmain& m = start();
    move_to(20, 50);
    click(30, 60);
    EXPECT_TRUE(m.dimlabel->isVisible());
    move_to(57, 69);
    EXPECT_EQ(m.dimlabel->text(), "0' 9\" x 0' 3\"");
    EXPECT_EQ(m.placedisplay->cursor().shape(), Qt::CrossCursor);
    for (const QPoint p : {QPoint(120, 60), QPoint(120, 120), QPoint(30, 120)}) click(p.x(), p.y());
    click(30, 120);
    EXPECT_FALSE(m.dimlabel->isVisible());
    EXPECT_EQ(m.design.segment_count, 4) << "closing segment appended";
    EXPECT_EQ(m.design.edit_mode, 2);
    EXPECT_TRUE(m.idm_layout->isEnabled());
    EXPECT_EQ(panel().pixel(30, 90), kOutlineColor);
    EXPECT_EQ(panel().pixel(75, 60), kOutlineColor);
    // Further clicks are ignored.
    click(200, 200);
    click(250, 200);
    EXPECT_EQ(m.design.segment_count, 4);
}

// No text outlives what it was about: the drawing hint once the room is
// closed, the size label after New, an error once a good length is typed.
TEST_F(Window, StaleTextsAreReplaced) {
    Tlevmain& m = start();
    draw_rectangle();
    EXPECT_EQ(m.statusbar->currentMessage(),
              "The room is closed. Edit > Layout lays the boards; Edit > Walls... edits the walls.");

    m.idm_new->trigger();
    settle();
    click(30, 60);
    move_to(90, 60);
    ASSERT_TRUE(m.dimlabel->isVisible());
    m.idm_new->trigger();
    settle();
    EXPECT_FALSE(m.dimlabel->isVisible()) << "no size label without a chain";

    click(30, 60);
    move_to(90, 60);
    QTest::keyClicks(m.placedisplay, "3,4,5");
    QTest::keyClick(m.placedisplay, Qt::Key_Return);
    settle(1);
    EXPECT_FALSE(m.statusbar->currentMessage().isEmpty()) << "the wrong entry is named";
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(m.placedisplay, &escape);  // drops the typing only
    QTest::keyClicks(m.placedisplay, "2'");
    QTest::keyClick(m.placedisplay, Qt::Key_Return);
    settle(1);
    EXPECT_EQ(m.design.segment_count, 1);
    EXPECT_TRUE(m.statusbar->currentMessage().isEmpty()) << m.statusbar->currentMessage().toStdString();
}

TEST_F(Window, DoubleClickEndsTheChainAtThatPoint) {
    Tlevmain& m = start();
    click(30, 60);
    move_to(90, 60);
    // Through the window, so that Qt makes the events of a real double click:
    // press, release, press, double click, release.
    const QPoint at = m.placedisplay->mapTo(&m, QPoint(90, 60));
    QTest::mouseClick(m.windowHandle(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(m.windowHandle(), Qt::LeftButton, {}, at);
    settle();
    EXPECT_EQ(m.design.segment_count, 1);
    EXPECT_EQ(m.design.edit_mode, 2);
}

// A double click as the window system delivers it: press, release, press,
// release, the second press within the double-click interval (Qt then hands
// the widget a double-click event instead of the second press). Fast or slow,
// the first click adds the wall and the second, in place, ends the chain; on
// the start point too.
TEST_F(Window, DoubleClickEndsTheChainFastOrSlow) {
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    ASSERT_GT(interval, 90);
    ASSERT_LT(interval, 700);
    struct Case {
        const char* name;
        int gap_ms;  // from the first press to the second
        QPoint at;
        int walls;
    };
    const Case cases[] = {
        {"fast, new point (closing wall appended)", 90, {30, 120}, 4},
        {"slow, new point (closing wall appended)", 700, {30, 120}, 4},
        {"fast, on the start point", 90, {30, 60}, 3},
        {"slow, on the start point", 700, {30, 60}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tlevmain& m = start();
        click(30, 60);
        click(120, 60);
        click(120, 120);
        move_to(c.at.x(), c.at.y());
        QWindow* win = m.windowHandle();
        const QPointF local = m.placedisplay->mapTo(&m, c.at);
        const QPointF global = win->mapToGlobal(local.toPoint());
        int t = QTest::lastMouseTimestamp + 1000;
        const struct {
            QEvent::Type type;
            int after_ms;
        } steps[] = {{QEvent::MouseButtonPress, 0},
                     {QEvent::MouseButtonRelease, 40},
                     {QEvent::MouseButtonPress, c.gap_ms - 40},
                     {QEvent::MouseButtonRelease, 40}};
        for (const auto& s : steps) {
            t += s.after_ms;
            const bool down = s.type == QEvent::MouseButtonPress;
            qt_handleMouseEvent(win, local, global, down ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton, s.type,
                                {}, t);
            settle(1);
        }
        QTest::lastMouseTimestamp = t + 1000;
        settle();
        EXPECT_EQ(m.design.drawing_active, 0);
        EXPECT_EQ(m.design.edit_mode, 2);
        EXPECT_EQ(m.design.segment_count, c.walls);
        EXPECT_FALSE(m.dimlabel->isVisible());
        EXPECT_TRUE(m.idm_layout->isEnabled());
        w.reset();
        settle();
    }
}

// Resizing, maximising or restoring makes the panel's surface anew: the view
// is drawn on it again, the same as a full redraw, with or without a layout.
TEST_F(Window, ResizeRedrawsTheView) {
    for (const bool with_layout : {false, true}) {
        SCOPED_TRACE(with_layout ? "with a layout" : "outline only");
        write_file("room.pk1", kRectangleDesign);
        Tlevmain& m = start({"room.pk1"});
        // The start-up timer ends the first activation's resize handling.
        QTest::qWait(1200);
        if (with_layout) {
            m.idm_layout->trigger();
            settle();
            ASSERT_TRUE(m.idm_pricecalc->isEnabled());
        }
        auto expect_full_view = [&](const char* step) {
            SCOPED_TRACE(step);
            const std::vector<std::uint8_t> shown = panel().bits();
            EXPECT_EQ(panel().pixel(200, 30), kOutlineColor);
            if (with_layout) {
                const Color inside = panel().pixel(200, 150);
                EXPECT_TRUE(inside != kWhite && inside != rgb(200, 212, 228)) << "texture inside the room";
            } else {
                EXPECT_EQ(panel().pixel(3, 100), rgb(200, 212, 228)) << "the grid";
            }
            m.system_command_hook();
            EXPECT_EQ(panel().bits(), shown) << "the same as a full redraw";
        };
        m.showNormal();
        settle();
        m.resize(700, 560);
        settle();
        ASSERT_EQ(panel().width(), m.placedisplay->width());
        expect_full_view("smaller");
        m.resize(760, 600);
        settle();
        expect_full_view("larger");
        m.showMaximized();
        settle();
        expect_full_view("maximised");
        w.reset();
        settle();
    }
}

// Scrolling in the middle of a chain: the band is drawn again at the new
// position, so the next move leaves no copy of the old one.
TEST_F(Window, ScrollingMidChainLeavesNoOldBand) {
    Tlevmain& m = start();
    click(30, 60);
    move_to(120, 150);
    m.xscroll->setValue(9);
    m.yscroll->setValue(6);
    settle();
    move_to(30 - 9, 60 - 6);  // back on the start: a band of no length
    const std::vector<std::uint8_t> shown = panel().bits();
    repaint_view(m.design, m);
    EXPECT_EQ(panel().bits(), shown);
}

// Escape drops the chain being drawn; with no chain it does nothing.
TEST_F(Window, EscapeCancelsTheChain) {
    Tlevmain& m = start();
    const std::vector<std::uint8_t> blank = panel().bits();
    click(30, 60);
    click(120, 60);
    move_to(120, 120);
    QTest::keyClick(&m, Qt::Key_Escape);
    settle();
    EXPECT_EQ(m.design.drawing_active, 0);
    EXPECT_EQ(m.design.segment_count, 0);
    EXPECT_EQ(m.design.edit_mode, 1);
    EXPECT_FALSE(m.dimlabel->isVisible());
    EXPECT_FALSE(m.idm_layout->isEnabled());
    EXPECT_EQ(panel().bits(), blank) << "grid and prompt only";
    draw_rectangle();
    QTest::keyClick(&m, Qt::Key_Escape);
    settle();
    EXPECT_EQ(m.design.segment_count, 4);
    EXPECT_EQ(m.design.edit_mode, 2);
}

TEST_F(Window, UnitSwitchRedrawsTextsAndTheCheckMarksFollowTheUnits) {
    Tlevmain& m = start();
    draw_rectangle();
    const std::vector<std::uint8_t> english = panel().bits();
    m.Metric1->trigger();
    settle();
    EXPECT_EQ(m.design.unit_system, kMetric);
    EXPECT_TRUE(m.Metric1->isChecked());
    EXPECT_FALSE(m.English1->isChecked());
    EXPECT_NE(panel().bits(), english) << "dimension texts redrawn in metric";
    m.English1->trigger();
    settle();
    EXPECT_EQ(m.design.unit_system, kEnglish);
    EXPECT_TRUE(m.English1->isChecked());
    EXPECT_FALSE(m.Metric1->isChecked());
    EXPECT_EQ(panel().bits(), english);
    // New sets English units, and the marks say so.
    m.Metric1->trigger();
    m.idm_new->trigger();
    settle();
    EXPECT_EQ(m.design.unit_system, kEnglish);
    EXPECT_TRUE(m.English1->isChecked());
    EXPECT_FALSE(m.Metric1->isChecked());
}

TEST_F(Window, LaterActivationOnlyRepaints) {
    write_file("room.pk1", kRectangleDesign);
    Tlevmain& m = start({"room.pk1"});
    const std::vector<std::uint8_t> drawn = panel().bits();
    fs::remove(file("room.pk1"));  // reading it again would now fail
    panel().fill(kWhite);
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&m, &activate);
    settle();
    EXPECT_EQ(panel().bits(), drawn);
    EXPECT_EQ(m.windowTitle(), QString::fromUtf8("room.pk1[*] \u2014 Plankora"));
    EXPECT_TRUE(reported_messages().empty());
}

TEST_F(Window, StartUpTimerFiresOnceAfterAboutASecond) {
    QElapsedTimer clock;
    clock.start();
    Tlevmain& m = start();
    // On a busy machine (or under the sanitizers) start-up itself can take a
    // second; the timer is only sure to be still running when it did not.
    if (clock.elapsed() < 800) {
        EXPECT_TRUE(m.Timer3->isActive());
    }
    EXPECT_EQ(m.Timer3->interval(), 1000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m.Timer3->isActive(); }, 10000));
    QTest::qWait(1300);
    EXPECT_FALSE(m.Timer3->isActive());  // it stopped itself: once only
}

TEST_F(Window, SystemCommandRepaintsWithDimensions) {
    Tlevmain& m = start();
    draw_rectangle();
    const std::vector<std::uint8_t> drawn = panel().bits();
    panel().fill(kWhite);
    m.setWindowState(Qt::WindowMinimized);
    settle();
    EXPECT_EQ(panel().bits(), drawn);
}

TEST_F(Window, DefaultHandlerShowsTheErrorTextAndTheLoopGoesOn) {
    struct Failing : QObject {
        bool event(QEvent*) override { throw AppError("Cannot open file x.pk1"); }
    } failing;
    QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
    settle();
    ASSERT_EQ(reported_messages().size(), 1u);
    EXPECT_EQ(reported_messages()[0], "Cannot open file x.pk1");
}

// The dialogs' buttons and the window report their errors to the same sink:
// a dialog's error arrives once the event loop turns, in the same place.
TEST_F(Window, DialogErrorsReachTheSameSink) {
    run_handler([] { throw AppError("'cheap' is not a valid floating point value"); });
    EXPECT_TRUE(reported_messages().empty()) << "not while the handler's caller is still running";
    settle();
    Application::guarded([] { throw AppError("Cannot open file x.pk1"); });
    EXPECT_EQ(reported_messages(),
              (std::vector<std::string>{"'cheap' is not a valid floating point value", "Cannot open file x.pk1"}));
}

TEST_F(Window, CloseFreesTheCanvasesAndSavesNothing) {
    Tlevmain& m = start();
    draw_rectangle();
    m.close();
    settle();
    EXPECT_TRUE(m.design.grid_bitmap.empty());
    EXPECT_TRUE(m.design.layout_bitmap.empty());
    EXPECT_FALSE(fs::exists(file("autosave.pk1")));
}

// The editor zooms (View menu, Ctrl+wheel about the pointer) and scrolls
// with the wheel; clicks land on the canvas point under the pointer at any
// zoom, and the status bar shows the zoom.
TEST_F(Window, ZoomAndWheel) {
    Tlevmain& m = start();
    ASSERT_GT(m.xscroll->maximum(), 200);
    ASSERT_GT(m.yscroll->maximum(), 200);
    EXPECT_EQ(m.zoom_label->text(), "100%");
    const QSize panel_size = m.placedisplay->size();
    auto wheel = [&](QPoint at, QPoint delta, Qt::KeyboardModifiers mods) {
        QWheelEvent e(at, m.placedisplay->mapToGlobal(at), QPoint(), delta, Qt::NoButton, mods, Qt::NoScrollPhase,
                      false);
        QCoreApplication::sendEvent(m.placedisplay, &e);
        settle(1);
    };
    // The wheel scrolls down, Shift+wheel sideways.
    wheel({100, 100}, {0, -240}, Qt::NoModifier);
    EXPECT_EQ(m.yscroll->value(), 120);
    EXPECT_EQ(m.xscroll->value(), 0);
    wheel({100, 100}, {0, -120}, Qt::ShiftModifier);
    EXPECT_EQ(m.xscroll->value(), 60);
    // Ctrl+wheel zooms in about the pointer: the canvas point under it stays.
    const QPoint at(200, 150);
    const QPoint canvas = QPoint(m.xscroll->value(), m.yscroll->value()) + m.placedisplay->surface_point(at);
    wheel(at, {0, 120}, Qt::ControlModifier);
    EXPECT_EQ(m.placedisplay->zoom(), 1.25);
    EXPECT_EQ(m.zoom_label->text(), "125%");
    EXPECT_NEAR(m.xscroll->value() + m.placedisplay->surface_point(at).x(), canvas.x(), 1);
    EXPECT_NEAR(m.yscroll->value() + m.placedisplay->surface_point(at).y(), canvas.y(), 1);
    EXPECT_EQ(m.placedisplay->size(), panel_size);
    EXPECT_NEAR(panel().width(), panel_size.width() / 1.25, 1);
    // Keys: Ctrl++ to 150%, Ctrl+- back, Ctrl+0 fits (the empty design: 100%, top left).
    QTest::keyClick(&m, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(m.zoom_label->text(), "150%");
    QTest::keyClick(&m, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(&m, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(m.zoom_label->text(), "100%");
    m.idm_zoomin->trigger();
    m.idm_zoomin->trigger();
    m.idm_zoomin->trigger();
    EXPECT_EQ(m.placedisplay->zoom(), 2);
    m.xscroll->setValue(0);
    m.yscroll->setValue(0);
    // At 200% a click at panel (60, 120) is canvas point (30, 60).
    for (const QPoint p : {QPoint(60, 120), QPoint(240, 120), QPoint(240, 240), QPoint(60, 240), QPoint(60, 120)})
        click(p.x(), p.y());
    click(60, 120);
    ASSERT_EQ(m.design.segment_count, 4);
    EXPECT_EQ(m.design.segments[0].x1, 30);
    EXPECT_EQ(m.design.segments[0].y1, 60);
    EXPECT_EQ(m.design.segments[0].x2, 120);
    // The drawn outline is shown twice as large: its top wall at panel y 120.
    EXPECT_EQ(panel().pixel(50, 60), kOutlineColor);
    QTest::keyClick(&m, Qt::Key_0, Qt::ControlModifier);
    // The room with its dimensions is in view, and the next step would not hold it.
    const OutlineBox box = outline_box(m.design);
    const int sx = m.xscroll->value(), sy = m.yscroll->value();
    EXPECT_TRUE(box.min_x >= sx && box.max_x + 80 <= sx + panel().width()) << sx;
    EXPECT_TRUE(box.min_y >= sy && box.max_y + 80 <= sy + panel().height()) << sy;
    const double zoom = m.placedisplay->zoom();
    m.idm_zoomin->trigger();
    const double room_w = (box.max_x - box.min_x + 160) * m.placedisplay->zoom();
    const double room_h = (box.max_y - box.min_y + 160) * m.placedisplay->zoom();
    EXPECT_TRUE(room_w > panel_size.width() || room_h > panel_size.height()) << zoom;
}

// Open scrolls to a design that lies outside the view; one in view stays put.
TEST_F(Window, OpenScrollsToTheDesign) {
    write_file("room.pk1", kRectangleDesign);
    std::string far = kRectangleDesign;
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"30,30,390,30", "1830,1230,2190,1230"},
                                   {"390,30,390,318", "2190,1230,2190,1518"},
                                   {"390,318,30,318", "2190,1518,1830,1518"},
                                   {"30,318,30,30", "1830,1518,1830,1230"}})
        far.replace(far.find(from), from.size(), to);
    write_file("far.pk1", far);
    Tlevmain& m = start({"room.pk1"});
    EXPECT_EQ(m.xscroll->value(), 0);
    EXPECT_EQ(m.yscroll->value(), 0);
    next_open = QString::fromStdString(file("far.pk1").string());
    m.idm_open->trigger();
    settle();
    const int x = m.xscroll->value(), y = m.yscroll->value();
    EXPECT_GT(x, 0);
    EXPECT_GT(y, 0);
    const OutlineBox box = outline_box(m.design);
    EXPECT_TRUE(box.min_x >= x && box.max_x <= x + panel().width()) << x;
    EXPECT_TRUE(box.min_y >= y && box.max_y <= y + panel().height()) << y;
    EXPECT_EQ(panel().pixel(static_cast<int>(2000 - x), static_cast<int>(1230 - y)), kOutlineColor);
    // New goes back to the top left.
    m.idm_new->trigger();
    settle();
    EXPECT_EQ(m.xscroll->value(), 0);
    EXPECT_EQ(m.yscroll->value(), 0);
}

}  // namespace
}  // namespace plk
