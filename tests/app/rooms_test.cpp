// Exact rooms in the window: typed lengths on the panel, the wall table, the
// template form, and undo / redo through a sequence of mixed changes.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QComboBox>
#include <QLabel>
#include <QTableWidget>
#include <QStatusBar>
#include <QTimer>
#include <QUndoStack>

#include "commands/design_commands.h"
#include "design/length_text.h"
#include "design/outline.h"
#include "design/wall_edit.h"
#include "editor/dimensions.h"
#include "editor/feature_draw.h"
#include "design/room_features.h"
#include "design/templates.h"
#include "dialogs/feature_tables.h"
#include "dialogs/templateform.h"
#include "dialogs/wallsform.h"
#include "tests/app/window_fixture.h"

namespace plk {
namespace {

class RoomsTest : public WindowTest {
protected:
    // Runs `fill` on the modal dialog of type D once it shows, then `command`.
    template <class D>
    void with_dialog(const std::function<void(D&)>& fill, const std::function<void()>& command) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = true;
            fill(*dialog);
            // A dialog the test left open would hang the test.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog is still open: " << dialog->message->text().toStdString();
                dialog->reject();
            }
        });
        command();
        settle();
        EXPECT_TRUE(seen);
    }
    void type(const QString& text) {
        QTest::keyClicks(w->placedisplay, text);
        settle(1);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = {}) {
        QTest::keyClick(w->placedisplay, k, m);
        settle(1);
    }
};

TEST_F(RoomsTest, TypedRoomInTheWindow) {
    Tlevmain& win = start();
    win.Metric1Click();
    click(60, 60);
    move_to(200, 60);
    type("3460");
    EXPECT_EQ(win.dimlabel->text(), "3460");
    move_to(220, 60);
    EXPECT_EQ(win.dimlabel->text(), "3460");  // the mouse does not overwrite it
    key(Qt::Key_Backspace);
    type("0mm");
    key(Qt::Key_Return);
    ASSERT_EQ(win.design.segment_count, 1);
    EXPECT_EQ(win.design.segments[0].x2, 60 + mm_to_pixels(win.design, 3460));
    // The wall's dimension text (the dimension drawings' own rule) says 3.460m.
    const OutlineSegment& s = win.design.segments[0];
    EXPECT_EQ(format_length(win.design, pixels_to_feet(win.design, s.x2 - s.x1)), "3.460m");

    // A wrong entry: a message, nothing changed.
    move_to(win.editor.draw_start().x, 200);
    type("3,4,5");
    key(Qt::Key_Return);
    EXPECT_EQ(win.design.segment_count, 1);
    EXPECT_FALSE(win.statusbar->currentMessage().isEmpty());
    // Escape: first the typing, then the chain.
    QKeyEvent first(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(win.placedisplay, &first);
    EXPECT_TRUE(first.isAccepted());
    EXPECT_FALSE(win.editor.typing());
    EXPECT_EQ(win.design.drawing_active, 1);

    type("2m");
    key(Qt::Key_Return);
    EXPECT_EQ(win.design.segment_count, 2);
    EXPECT_EQ(win.document.undo_stack()->count(), 4);  // units, chain started, two walls

    QKeyEvent second(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(win.placedisplay, &second);
    EXPECT_EQ(win.design.drawing_active, 0);
    EXPECT_EQ(win.design.segment_count, 0);
    win.document.undo_stack()->undo();  // the cancelled chain comes back
    EXPECT_EQ(win.design.drawing_active, 1);
    EXPECT_EQ(win.design.segment_count, 2);
}

TEST_F(RoomsTest, WallTableAndTemplateForm) {
    Tlevmain& win = start();
    // The wall table needs a closed outline.
    win.idm_wallsClick();
    EXPECT_FALSE(win.statusbar->currentMessage().isEmpty());

    with_dialog<Ttemplateform>(
        [](Ttemplateform& f) {
            f.shapebox->setCurrentIndex(1);  // L
            f.sides[0]->setText("20'");
            f.sides[1]->setText("12'");
            f.sides[2]->setText("30'");  // wider than the room: refused in the form
            f.accept();
            EXPECT_TRUE(f.isVisible());
            EXPECT_NE(f.message->text().indexOf("smaller"), -1);
            f.sides[2]->setText("8'");
            f.sides[3]->setText("60");  // inches
            f.accept();
        },
        [&] { win.idm_templateClick(); });
    ASSERT_EQ(win.design.segment_count, 6);
    EXPECT_TRUE(win.idm_layout->isEnabled());
    EXPECT_NEAR(pixels_to_mm(win.design, win.design.segments[1].x1 - 120), 12 * 304.8, 1e-9);

    // An edit that makes the outline cross itself is refused in the table.
    with_dialog<Twallsform>(
        [](Twallsform& f) {
            ASSERT_EQ(f.table->rowCount(), 6);
            f.table->item(0, 1)->setText("180");  // the first wall turned back to the left
            settle();
            f.CloseClick();
            f.accept();
            EXPECT_TRUE(f.isVisible());
            EXPECT_NE(f.message->text().indexOf("cross"), -1);
            f.table->setCurrentCell(0, 0);
            f.DeleteClick();  // a new edit: the old reason goes
            EXPECT_TRUE(f.message->text().isEmpty()) << f.message->text().toStdString();
            f.reject();
        },
        [&] { win.idm_wallsClick(); });
    EXPECT_NEAR(pixels_to_mm(win.design, win.design.segments[1].y2 - 90), 60 * 25.4, 1e-9);
    EXPECT_EQ(win.document.undo_stack()->count(), 1);

    with_dialog<Twallsform>(
        [](Twallsform& f) {
            f.table->setCurrentCell(0, 0);
            f.InsertClick();  // splits the first wall: still closed
            EXPECT_EQ(f.table->rowCount(), 7);
            EXPECT_EQ(f.closing->text(), "Closing error: 0' 0\"");
            f.table->setCurrentCell(1, 0);
            f.DeleteClick();  // half of the first wall gone
            EXPECT_EQ(f.table->rowCount(), 6);
            EXPECT_EQ(f.closing->text(), "Closing error: 6' 0\"");
            f.CloseClick();
            EXPECT_EQ(f.closing->text(), "Closing error: 0' 0\"");
            f.accept();
        },
        [&] { win.idm_wallsClick(); });
    EXPECT_EQ(win.design.segment_count, 6);
    EXPECT_EQ(win.document.undo_stack()->count(), 2);
}

// The window as one undo step leaves it.
struct Seen {
    UndoState state;
    std::vector<std::uint8_t> pixels;
    bool english = false;
    bool view_drawing = false;
    bool dimlabel = false;
};

TEST_F(RoomsTest, UndoAndRedoTenMixedChanges) {
    Tlevmain& win = start();
    // The one-second start-up timer redraws the window when it fires; on a
    // busy machine that fell between a change and its undo and the panels
    // differed. It does its work now, before anything is compared.
    if (win.Timer3->isActive()) {
        win.Timer3->stop();
        win.Timer3Timer();
    }
    auto seen = [&] {
        settle();
        return Seen{win.document.undo_state(), panel().bits(), win.English1->isChecked(), win.idm_pricecalc->isEnabled(),
                    win.dimlabel->isVisible()};
    };
    std::vector<Seen> at{seen()};
    const std::vector<std::function<void()>> changes = {
        [&] { click(30, 30); },   // 1 a chain started
        [&] { click(240, 30); },  // 2 a wall added
        [&] {                     // 3 a typed wall
            move_to(240, 200);
            type("1.5m");
            key(Qt::Key_Return);
        },
        [&] { click(30, win.editor.draw_start().y, Qt::RightButton); },  // 4 the chain closed
        [&] { win.Metric1Click(); },                                      // 5 units
        [&] {  // 6 a wall-table change
            with_dialog<Twallsform>(
                [](Twallsform& f) {
                    f.table->item(0, 0)->setText("3460mm");
                    settle();
                    f.CloseClick();
                    f.accept();
                },
                [&] { win.idm_wallsClick(); });
        },
        [&] {  // 7 the material (as its dialog's OK stores it)
            win.document.record_change("Material", [&] { win.design.material.price_per_carton = 31.5; });
            show_design_view(win.design, win);
        },
        [&] {  // 8 the style
            win.document.record_change("Style", [&] {
                win.design.style.stagger_style = 2;
                derive_stagger(win.design.style);
            });
            show_design_view(win.design, win);
        },
        [&] {  // 9 a template in place of the room
            with_dialog<Ttemplateform>([](Ttemplateform& f) { f.accept(); }, [&] { win.idm_templateClick(); });
        },
        [&] { win.English1Click(); },  // 10 units
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        changes[i]();
        at.push_back(seen());
        EXPECT_EQ(win.document.undo_stack()->count(), static_cast<int>(i + 1)) << "change " << i + 1;
    }
    ASSERT_EQ(win.document.undo_stack()->count(), 10);
    for (std::size_t i = 1; i < at.size(); ++i) ASSERT_FALSE(at[i].state.design == at[i - 1].state.design) << i;

    auto expect_as = [&](const Seen& now, const Seen& then, const std::string& where) {
        EXPECT_TRUE(now.state.design == then.state.design) << where;
        EXPECT_EQ(now.state.layout_enabled, then.state.layout_enabled) << where;
        EXPECT_EQ(now.english, then.english) << where;
        EXPECT_EQ(now.view_drawing, then.view_drawing) << where;
        EXPECT_EQ(now.dimlabel, then.dimlabel) << where;
        EXPECT_TRUE(now.pixels == then.pixels) << where << ": the panel differs";
    };
    for (int i = 10; i > 0; --i) {
        win.idm_undo->trigger();
        expect_as(seen(), at[static_cast<std::size_t>(i - 1)], "undo to " + std::to_string(i - 1));
    }
    EXPECT_FALSE(win.idm_undo->isEnabled());
    for (int i = 1; i <= 10; ++i) {
        win.idm_redo->trigger();
        expect_as(seen(), at[static_cast<std::size_t>(i)], "redo to " + std::to_string(i));
    }
    EXPECT_FALSE(win.idm_redo->isEnabled());

    // New clears the history; so does opening a design.
    win.idm_newClick();
    EXPECT_EQ(win.document.undo_stack()->count(), 0);
    win.Metric1Click();
    EXPECT_EQ(win.document.undo_stack()->count(), 1);
    write_file("room.pk1", kRectangleDesign);
    win.load_design("room.pk1");
    EXPECT_EQ(win.document.undo_stack()->count(), 0);
}

// The wall table may move the outline past the canvas's left or top edge; it
// is moved back onto the canvas by whole grid steps, its shape unchanged,
// and is laid and seen there.
TEST_F(RoomsTest, WallTableKeepsTheOutlineOnTheCanvas) {
    write_file("room.pk1", kRectangleDesign);
    Tlevmain& win = start({"room.pk1"});
    with_dialog<Twallsform>(
        [](Twallsform& f) {
            // The same 10' x 8' room, drawn to the left of its start corner.
            f.table->item(0, 1)->setText("180");
            f.table->item(2, 1)->setText("0");
            settle();
            f.accept();
        },
        [&] { win.idm_wallsClick(); });
    ASSERT_EQ(win.design.segment_count, 4);
    const OutlineBox box = outline_box(win.design);
    EXPECT_EQ(box.min_x, 30);
    EXPECT_EQ(box.max_x, 390);
    EXPECT_EQ(box.min_y, 30);
    EXPECT_EQ(box.max_y, 318);
    EXPECT_EQ(panel().pixel(200, 30), kOutlineColor) << "the outline is drawn";
    win.idm_layoutClick();
    settle();
    EXPECT_NE(win.Memo1->toPlainText().indexOf("Boards: "), -1);
}

// A layout's estimate leaves the screen as soon as the design changes: a
// change, undo, redo, the wall table, a template, New.
TEST_F(RoomsTest, TheEstimateGoesWhenTheDesignChanges) {
    write_file("room.pk1", kRectangleDesign);
    Tlevmain& win = start({"room.pk1"});
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"units", [&] { win.Metric1->trigger(); }},
        {"undo", [&] { win.idm_undo->trigger(); }},
        {"redo", [&] { win.idm_redo->trigger(); }},
        {"wall table", [&] {
             with_dialog<Twallsform>(
                 [](Twallsform& f) {
                     f.table->item(0, 0)->setText("12'");
                     f.table->item(2, 0)->setText("12'");
                     settle();
                     f.accept();
                 },
                 [&] { win.idm_wallsClick(); });
         }},
        {"template", [&] {
             with_dialog<Ttemplateform>([](Ttemplateform& f) { f.accept(); }, [&] { win.idm_templateClick(); });
         }},
        {"material", [&] { win.document.record_change("Material", [&] { win.design.material.tax_percent = 20; }); }},
        {"new", [&] { win.idm_newClick(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        win.idm_layoutClick();
        settle();
        ASSERT_TRUE(win.Memo1->isVisible());
        ASSERT_TRUE(win.idm_pricecalc->isEnabled());
        c.change();
        settle();
        EXPECT_FALSE(win.Memo1->isVisible());
        EXPECT_TRUE(win.Memo1->toPlainText().isEmpty());
        EXPECT_FALSE(win.idm_pricecalc->isEnabled()) << "no drawing of the design as it was";
    }
}

// A wall's dimension text is its exact length: a typed 3' wall at 45 degrees
// says 3' 0" as the wall table does, and the slanted wall of the third
// example its 1952mm (not the length of the wall rounded to whole pixels).
TEST_F(RoomsTest, SlantedWallsAreLabelledWithTheirExactLength) {
    Tlevmain& win = start();
    click(60, 60);
    move_to(120, 120);
    type("3'");
    key(Qt::Key_Return, Qt::ShiftModifier);
    ASSERT_EQ(win.design.segment_count, 1);
    const OutlineSegment& s = win.design.segments[0];
    EXPECT_NEAR(s.x2 - s.x1, s.y2 - s.y1, 1e-9) << "45 degrees";
    EXPECT_EQ(segment_length_text(win.design, s), "3' 0\"");

    DesignState example;
    example.unit_system = kMetric;
    const OutlineSegment slanted{786, 270, 642, 450};
    EXPECT_EQ(segment_length_text(example, slanted), "1952mm");
    EXPECT_EQ(segment_length_text(example, OutlineSegment{210, 90, 786, 90}), "4877mm") << "one unit on a drawing";
}


// Obstacles, doorways and pipes from the Edit menu's tables and from the
// drawing's tools, each one undo step, saved with the design.
TEST_F(RoomsTest, RoomFeaturesInTheWindow) {
    write_file("room.pk1", kRectangleDesign);
    Tlevmain& win = start({"room.pk1"});
    // The 10' x 8' room from (30, 30) to (390, 318) on the canvas.
    auto at = [&](double x, double y) { return QPoint(int(x) - win.scroll_x(), int(y) - win.scroll_y()); };
    auto click_at = [&](double x, double y, Qt::MouseButton b = Qt::LeftButton) {
        const QPoint p = at(x, y);
        click(p.x(), p.y(), b);
    };
    std::vector<RoomFeatures> steps{win.design.room};
    auto step = [&](const char* what) {
        EXPECT_EQ(win.document.undo_stack()->count(), static_cast<int>(steps.size())) << what;
        EXPECT_FALSE(win.design.room == steps.back()) << what << ": " << win.statusbar->currentMessage().toStdString();
        steps.push_back(win.design.room);
    };

    with_dialog<Tobstaclesform>(
        [](Tobstaclesform& f) {
            f.AddClick();
            f.accept();
        },
        [&] { win.idm_obstaclesClick(); });
    step("the obstacles table");
    ASSERT_EQ(win.design.room.obstacles.size(), 1u);

    win.set_draw_tool(DrawTool::Pipe);
    EXPECT_TRUE(win.idm_drawpipe->isChecked());
    click_at(100, 280);
    step("a pipe");
    win.set_draw_tool(DrawTool::Doorway);
    click_at(300, 318);
    step("a doorway");
    ASSERT_EQ(win.design.room.doorways.size(), 1u);
    EXPECT_EQ(win.design.room.doorways[0].wall, 3);

    // An obstacle's corners are no change of their own: it is one step once ended.
    win.set_draw_tool(DrawTool::Obstacle);
    click_at(300, 60);
    click_at(360, 60);
    click_at(360, 120);
    EXPECT_EQ(win.document.undo_stack()->count(), 3);
    EXPECT_TRUE(win.features.drawing_obstacle());
    // Escape drops it, no step either; drawn again and ended.
    key(Qt::Key_Escape);
    EXPECT_FALSE(win.features.drawing_obstacle());
    click_at(300, 60);
    click_at(360, 60);
    click_at(360, 120);
    click_at(300, 120, Qt::RightButton);
    step("an obstacle drawn");
    ASSERT_EQ(win.design.room.obstacles.size(), 2u);
    EXPECT_GT(ink(panel(), kObstacleColor, {at(300, 60).x() + 3, at(300, 60).y() - 1, at(360, 60).x() - 3,
                                            at(300, 60).y() + 1}),
              50);
    // Outside the room: refused, named, no step.
    click_at(370, 300);
    click_at(420, 300);
    click_at(420, 310, Qt::RightButton);
    EXPECT_EQ(win.document.undo_stack()->count(), 4);
    EXPECT_NE(win.statusbar->currentMessage().indexOf("Obstacle 3 crosses a wall"), -1)
        << win.statusbar->currentMessage().toStdString();

    with_dialog<Tdoorwaysform>(
        [](Tdoorwaysform& f) {
            ASSERT_EQ(f.pipes->rowCount(), 1);
            f.pipes->item(0, 2)->setText("1\"");
            settle();
            f.accept();
        },
        [&] { win.idm_doorwaysClick(); });
    step("the doorway and pipe table");
    EXPECT_NEAR(pixels_to_mm(win.design, win.design.room.pipes[0].diameter), 25.4, 1e-9);
    // Its size is the next pipe's on the drawing.
    EXPECT_NEAR(win.features.defaults.pipe_diameter, 25.4, 1e-9);

    win.set_draw_tool(DrawTool::Outline);
    for (std::size_t i = steps.size() - 1; i > 0; --i) {
        win.idm_undo->trigger();
        settle();
        EXPECT_EQ(win.design.room, steps[i - 1]) << "undo to " << i - 1;
    }
    for (std::size_t i = 1; i < steps.size(); ++i) {
        win.idm_redo->trigger();
        settle();
        EXPECT_EQ(win.design.room, steps[i]) << "redo to " << i;
    }

    // Saved with the design and read back as it was.
    win.idm_saveClick();
    const RoomFeatures saved = win.design.room;
    EXPECT_NE(read_text("room.pk1").find("[OBSTACLES]"), std::string::npos);
    win.load_design("room.pk1");
    EXPECT_EQ(win.design.room, saved);
}

// Ctrl+1 to Ctrl+4 choose the Draw tools, also with the drawing panel in
// focus, where digits without Ctrl type a length.
TEST_F(RoomsTest, KeysChooseTheDrawTools) {
    write_file("room.pk1", kRectangleDesign);
    Tlevmain& win = start({"room.pk1"});
    struct Case {
        Qt::Key key;
        DrawTool tool;
        QAction* item;
    };
    const Case cases[] = {
        {Qt::Key_4, DrawTool::Pipe, win.idm_drawpipe},
        {Qt::Key_2, DrawTool::Obstacle, win.idm_drawobstacle},
        {Qt::Key_3, DrawTool::Doorway, win.idm_drawdoorway},
        {Qt::Key_1, DrawTool::Outline, win.idm_drawoutline},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item->text().toStdString());
        key(c.key, Qt::ControlModifier);
        EXPECT_EQ(win.features.tool(), c.tool);
        EXPECT_TRUE(c.item->isChecked());
    }
    EXPECT_EQ(win.document.undo_stack()->count(), 0) << "choosing a tool is no change";
}

// The wall table keeps doorways on their walls: a wall with a doorway is not
// deleted; one inserted before it renumbers it.
TEST_F(RoomsTest, WallTableAndDoorways) {
    write_file("room.pk1", kRectangleDesign);
    Tlevmain& win = start({"room.pk1"});
    win.document.record_change("Doorway", [&] { win.design.room.doorways = {{3, 200, 60, 10, 2}}; });
    with_dialog<Twallsform>(
        [](Twallsform& f) {
            f.table->setCurrentCell(2, 0);
            f.DeleteClick();
            EXPECT_EQ(f.table->rowCount(), 4);
            EXPECT_NE(f.message->text().indexOf("Wall 3 holds doorway 1"), -1) << f.message->text().toStdString();
            f.table->setCurrentCell(0, 0);
            f.InsertClick();
            f.accept();
        },
        [&] { win.idm_wallsClick(); });
    EXPECT_EQ(win.design.segment_count, 5);
    ASSERT_EQ(win.design.room.doorways.size(), 1u);
    EXPECT_EQ(win.design.room.doorways[0].wall, 4);
    win.idm_undo->trigger();
    EXPECT_EQ(win.design.room.doorways[0].wall, 3);
}

// Splitting a wall under a doorway: one across the split point moves into the
// half that holds its middle; one wider than a half stops the split, named.
TEST_F(RoomsTest, WallTableSplitsAWallUnderADoorway) {
    write_file("room.pk1", kRectangleDesign);
    Tlevmain& win = start({"room.pk1"});
    // Walls 1 and 3 are 360 pixels: halves of 180.
    win.document.record_change("Doorways", [&] {
        win.design.room.doorways = {{1, 150, 60, 10, 2}, {3, 40, 200, 10, 2}};
    });
    with_dialog<Twallsform>(
        [](Twallsform& f) {
            f.table->setCurrentCell(2, 0);
            f.InsertClick();
            EXPECT_EQ(f.table->rowCount(), 4);
            EXPECT_NE(f.message->text().indexOf("Wall 3 is not split: doorway 2"), -1)
                << f.message->text().toStdString();
            f.table->setCurrentCell(0, 0);
            f.InsertClick();
            EXPECT_EQ(f.table->rowCount(), 5);
            f.accept();
        },
        [&] { win.idm_wallsClick(); });
    EXPECT_EQ(win.design.segment_count, 5);
    ASSERT_EQ(win.design.room.doorways.size(), 2u);
    EXPECT_EQ(win.design.room.doorways[0].wall, 1);
    EXPECT_NEAR(win.design.room.doorways[0].offset, 120, 1e-9);
    EXPECT_EQ(win.design.room.doorways[1].wall, 4);
}

TEST_F(RoomsTest, RoomWithADoorFromTheTemplates) {
    Tlevmain& win = start();
    win.Metric1Click();
    with_dialog<Ttemplateform>(
        [](Ttemplateform& f) {
            f.shapebox->setCurrentIndex(static_cast<int>(RoomShape::Door));
            EXPECT_EQ(f.sides[2]->text(), "800mm");
            f.accept();
        },
        [&] { win.idm_templateClick(); });
    ASSERT_EQ(win.design.room.doorways.size(), 1u);
    EXPECT_EQ(win.design.room.doorways[0].wall, 3);
    EXPECT_GT(ink(panel(), kDoorwayColor, {0, 0, panel().width() - 1, panel().height() - 1}), 50);
    // The features need a closed room: without one the tables say so.
    win.idm_newClick();
    win.idm_obstaclesClick();
    EXPECT_NE(win.statusbar->currentMessage().indexOf("closed outline"), -1);
}

}  // namespace
}  // namespace plk
