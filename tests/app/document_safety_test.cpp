// Keys and document safety: the standard shortcuts, the prompt about unsaved
// changes before New, Open and closing, and the recent-files list.
#include <QAction>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QSettings>
#include <QStatusBar>
#include <QUndoStack>

#include "app/recent_files.h"
#include "tests/app/window_fixture.h"

namespace plk {
namespace {

using Answer = UnsavedAnswer;

class DocumentSafety : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Clears the program's INI settings before each test so nothing stored by an earlier test
        // leaks in; RecentFilesKeepTheLastEight relies on this when it expects the recent menu to
        // start disabled.
        QSettings(QSettings::IniFormat, QSettings::UserScope, "plankora", "quartel").clear();
    }

    // Gives the fixture's path for `name` as a QString, the form that next_open, next_save, the
    // file requests and RecentFiles are compared in.
    QString path_of(const std::string& name) const { return QString::fromStdString(file(name).string()); }

    // Starts the window and opens `name` (written from `text`).
    Tlevmain& start_with_design(const std::string& name = "room.pk1", const std::string& text = kRectangleDesign) {
        // The file is written before start() so that the Open below can read it.
        write_file(name, text);
        Tlevmain& m = start();
        // next_open is set before the trigger: it is the path the Open command receives in place
        // of a dialog answer.
        next_open = path_of(name);
        m.idm_open->trigger();
        settle();
        // Every caller counts on this starting point, so any modified mark seen later comes from
        // the test's own change.
        EXPECT_FALSE(m.document.is_modified()) << "an opened design is unchanged";
        return m;
    }

    // The items' texts without the folder each shows after the name.
    QStringList recent_texts() const {
        QStringList texts;
        // section("  (", 0, 0) keeps what comes before the first two-space parenthesis, so "&1
        // room.pk1  (/tmp/x)" becomes "&1 room.pk1"; an item without a folder passes through
        // unchanged.
        for (QAction* a : w->recent_menu->actions()) texts << a->text().section("  (", 0, 0);
        return texts;
    }
};

TEST_F(DocumentSafety, ShortcutsAndUnchangedCaptions) {
    Tlevmain& m = start();
    struct Case {
        QAction* action;
        const char* caption;
        QKeySequence key;
    };
    const Case cases[] = {
        {m.idm_new, "&New", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {m.idm_open, "&Open...", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {m.idm_save, "&Save", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {m.idm_saveas, "Save &As...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {m.idm_quit, "&Quit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {m.idm_help, "&Help...", QKeySequence(Qt::Key_F1)},
        {m.idm_layout, "&Layout", QKeySequence(Qt::CTRL | Qt::Key_L)},
        {m.idm_pricecalc, "&View Drawing", QKeySequence(Qt::CTRL | Qt::Key_D)},
        {m.idm_print, "&Print...", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {m.idm_drawoutline, "&Outline", QKeySequence(Qt::CTRL | Qt::Key_1)},
        {m.idm_drawobstacle, "O&bstacle", QKeySequence(Qt::CTRL | Qt::Key_2)},
        {m.idm_drawdoorway, "&Doorway", QKeySequence(Qt::CTRL | Qt::Key_3)},
        {m.idm_drawpipe, "&Pipe", QKeySequence(Qt::CTRL | Qt::Key_4)},
        {m.idm_zoomfit, "Zoom to &Fit", QKeySequence(Qt::CTRL | Qt::Key_0)},
        {m.idm_zoomin, "Zoom &In", QKeySequence(Qt::CTRL | Qt::Key_Plus)},
        {m.idm_zoomout, "Zoom &Out", QKeySequence(Qt::CTRL | Qt::Key_Minus)},
        {m.idm_undo, "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {m.idm_redo, "&Redo", QKeySequence(Qt::CTRL | Qt::Key_Y)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(c.action->text(), c.caption);
        // contains() rather than equality lets an action carry more than one key; redo also has
        // Ctrl+Shift+Z, which KeysRunTheirCommands uses. On failure the message prints the
        // action's primary shortcut.
        EXPECT_TRUE(c.action->shortcuts().contains(c.key)) << c.action->shortcut().toString().toStdString();
    }
    // No key is given to two commands.
    QList<QKeySequence> all;
    // Gathers every shortcut of every listed action, so a key given to two of these commands,
    // whether as a primary or an extra key, fails here; actions not in the table are not checked.
    for (const Case& c : cases)
        for (const QKeySequence& k : c.action->shortcuts()) {
            EXPECT_FALSE(all.contains(k)) << k.toString().toStdString();
            all << k;
        }
}

TEST_F(DocumentSafety, KeysRunTheirCommands) {
    // F1 further down expects a visible help window, so the help pages are put in place before the
    // window starts.
    copy_help_pages();
    Tlevmain& m = start_with_design();
    // The key goes to the main window, so this checks the shortcut binding and not only the
    // action.
    QTest::keyClick(&m, Qt::Key_L, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(m.idm_pricecalc->isEnabled()) << "Ctrl+L laid the design out";
    EXPECT_FALSE(m.document.is_modified()) << "a layout run is no change";
    QTest::keyClick(&m, Qt::Key_F1);
    settle();
    QWidget* help = m.findChild<QWidget*>("help_window");
    EXPECT_TRUE(help != nullptr && help->isVisible()) << "F1 opened the help window";
    // Closing help and activating the main window again means the Ctrl+N below reaches the main
    // window and not the help window.
    if (help != nullptr) help->close();
    m.activateWindow();
    settle();
    QTest::keyClick(&m, Qt::Key_N, Qt::ControlModifier);
    settle();
    // No prompt is expected: the design was opened and only laid out, and a layout is not a
    // change.
    EXPECT_EQ(m.design.segment_count, 0) << "Ctrl+N started a new design";
    EXPECT_EQ(unsaved_prompts, 0);
    // Ctrl+Z undoes; Ctrl+Y redoes, as Ctrl+Shift+Z does.
    m.Metric1->trigger();
    // Each pass undoes and then redoes, so both redo keys are tried from the same metric state.
    for (const QKeyCombination redo : {Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z}) {
        SCOPED_TRACE(QKeySequence(redo).toString().toStdString());
        QTest::keyClick(&m, Qt::Key_Z, Qt::ControlModifier);
        settle();
        EXPECT_EQ(m.design.unit_system, kEnglish) << "undone";
        // QKeyCombination is split into its key and modifiers because keyClick takes them
        // separately.
        QTest::keyClick(&m, redo.key(), redo.keyboardModifiers());
        settle();
        EXPECT_EQ(m.design.unit_system, kMetric) << "redone";
    }
}

// Every kind of change makes New ask; the caption shows it until then.
TEST_F(DocumentSafety, ChangesMakeNewAsk) {
    struct Case {
        const char* name;
        std::function<void(Tlevmain&)> change;
    };
    // The material, style and outline cases write fields directly and record no undo step, so the
    // test expects is_modified to notice them anyway. Only the units case goes through an action.
    const Case cases[] = {
        {"material", [](Tlevmain& m) { m.design.material.price_per_carton = 30; }},
        {"style", [](Tlevmain& m) { m.design.style.stagger_style = 2; }},
        {"units", [](Tlevmain& m) { m.Metric1->trigger(); }},
        {"outline", [](Tlevmain& m) { m.design.segments[0].x2 += 30; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case because every case expects exactly one prompt.
        unsaved_prompts = 0;
        Tlevmain& m = start_with_design();
        c.change(m);
        // show_modified refreshes the caption after the direct edits, which do not refresh it
        // themselves.
        m.show_modified();
        EXPECT_TRUE(m.document.is_modified());
        EXPECT_TRUE(m.isWindowModified());
        // The native window title shows the "*" mark, while application_title() leaves it out.
        EXPECT_EQ(m.windowHandle()->title(), QString::fromUtf8("room.pk1* \u2014 Plankora"));
        EXPECT_EQ(m.application_title(), QString::fromUtf8("room.pk1 \u2014 Plankora"));
        // With the fixture's default answer the prompt discards the design, as the segment count
        // of 0 below shows.
        m.idm_new->trigger();
        settle();
        EXPECT_EQ(unsaved_prompts, 1);
        EXPECT_EQ(m.design.segment_count, 0) << "discarded";
        EXPECT_FALSE(m.isWindowModified());
    }
}

TEST_F(DocumentSafety, DrawingAnOutlineCountsAndALayoutDoesNot) {
    Tlevmain& m = start();
    EXPECT_FALSE(m.document.is_modified()) << "an empty design has nothing to save";
    draw_rectangle();
    EXPECT_TRUE(m.isWindowModified());
    EXPECT_EQ(m.windowHandle()->title(), QString::fromUtf8("New design* \u2014 Plankora"));

    // Save As writes to the path set in next_save.
    next_save = path_of("drawn.pk1");
    m.idm_saveas->trigger();
    settle();
    EXPECT_FALSE(m.isWindowModified()) << "saving clears the mark";
    EXPECT_EQ(m.windowHandle()->title(), QString::fromUtf8("drawn.pk1 \u2014 Plankora")) << "and names the file";
    m.idm_layout->trigger();
    settle();
    EXPECT_FALSE(m.document.is_modified());
    // Neither the layout nor the cancelled Open counts as a change, so the New below must not ask.
    m.idm_open->trigger();  // next_open is empty: the dialog is cancelled
    m.idm_new->trigger();
    settle();
    EXPECT_EQ(unsaved_prompts, 0);
}

// Undo back to the design as opened leaves nothing unsaved; redo brings the
// change, and the mark, back.
TEST_F(DocumentSafety, UndoBackToTheOpenedDesignIsUnchanged) {
    Tlevmain& m = start_with_design();
    m.Metric1->trigger();
    // Two undo steps are made: the units switch, then the price change recorded through
    // record_change.
    m.document.record_change("Material", [&] { m.design.material.price_per_carton = 31.5; });
    m.show_modified();
    EXPECT_TRUE(m.isWindowModified());
    m.idm_undo->trigger();
    // One undo removes only the later price change.
    EXPECT_TRUE(m.document.is_modified()) << "the units are still changed";
    m.idm_undo->trigger();
    EXPECT_FALSE(m.document.is_modified());
    EXPECT_FALSE(m.isWindowModified());
    EXPECT_EQ(m.windowHandle()->title(), QString::fromUtf8("room.pk1 \u2014 Plankora"));
    // Redo brings back only the price change, and with it the mark; the undo that follows returns
    // to the opened state, so New does not ask.
    m.idm_redo->trigger();
    EXPECT_TRUE(m.isWindowModified());
    m.idm_undo->trigger();
    m.idm_new->trigger();
    settle();
    EXPECT_EQ(unsaved_prompts, 0);
}

// The stagger pair derived from the style is not in the file: changing it is
// an undo step but leaves nothing to save. The Kerf box is kept in the file.
TEST_F(DocumentSafety, ChangesTheFileDoesNotKeepAreNoChange) {
    std::string third = kRectangleDesign;
    // 6 is the length of "22,1\r\n". The assertion below shows the edit gives the file stagger
    // style 2.
    third.replace(third.find("22,1\r\n"), 6, "22,2\r\n");
    Tlevmain& m = start_with_design("third.pk1", third);
    ASSERT_EQ(m.design.style.stagger_style, 2);
    ASSERT_EQ(m.design.style.stagger_divisor, 3) << "Open derives the pair from the style";
    m.document.record_change("Style", [&] { m.design.style.stagger_divisor = 2; });
    m.show_modified();
    // The divisor change is still pushed as one undo step.
    EXPECT_EQ(m.document.undo_stack()->count(), 1);
    EXPECT_FALSE(m.document.is_modified());
    EXPECT_FALSE(m.isWindowModified());
    // No show_modified call follows: record_change is expected to update the mark by itself.
    m.document.record_change("Style", [&] { m.design.style.kerf = 0; });
    EXPECT_TRUE(m.isWindowModified()) << "the Kerf box is saved with the design";
    // After the undo only the divisor step remains on the stack, and that step is not a saved
    // change, so the mark goes away.
    m.idm_undo->trigger();
    EXPECT_FALSE(m.isWindowModified());
    EXPECT_TRUE(m.close());
    EXPECT_EQ(unsaved_prompts, 0);
}

// Cancel keeps the design, and keeps the window open.
TEST_F(DocumentSafety, CancelKeepsEverything) {
    Tlevmain& m = start_with_design();
    // A direct edit with no undo step; is_modified is expected to report it, as the last check
    // shows.
    m.design.material.price_per_carton = 30;
    unsaved_answer = Answer::Cancel;
    write_file("other.pk1", kRectangleDesign);
    next_open = path_of("other.pk1");
    // Open, New, Quit and close each ask, and Cancel answers each one; this gives the four prompts
    // counted below.
    m.idm_open->trigger();
    m.idm_new->trigger();
    m.idm_quit->trigger();
    EXPECT_FALSE(m.close());
    settle();
    EXPECT_EQ(unsaved_prompts, 4);
    // The one request is the Open made by start_with_design; the cancelled Open never got as far
    // as a dialog.
    EXPECT_EQ(open_requests.size(), 1u) << "the cancelled Open showed no dialog";
    EXPECT_EQ(m.design.file_name, "room.pk1");
    EXPECT_EQ(m.design.segment_count, 4);
    EXPECT_EQ(m.design.material.price_per_carton, 30);
    EXPECT_TRUE(m.isVisible());
    EXPECT_TRUE(m.document.is_modified());
}

TEST_F(DocumentSafety, ClosingAsksOnlyWhenChanged) {
    Tlevmain& m = start_with_design();
    EXPECT_TRUE(m.close());
    EXPECT_EQ(unsaved_prompts, 0);
    // The second start replaces the window, so from here the test reaches the new one through w
    // rather than through the old reference m.
    start_with_design();
    w->design.material.tax_percent = 0;
    // The default answer discards, so the close goes ahead after one prompt.
    EXPECT_TRUE(w->close()) << "Discard closes";
    EXPECT_EQ(unsaved_prompts, 1);
    EXPECT_FALSE(w->isVisible());
}

// Save in the prompt asks where, writes, and then goes on; a cancelled or
// failed save discards nothing.
TEST_F(DocumentSafety, SaveFromThePrompt) {
    Tlevmain& m = start_with_design("plans.pk1");
    m.design.material.price_per_carton = 30;
    unsaved_answer = Answer::Save;

    // An empty next_save cancels the save dialog. The prompt's Save then stops New, and the design
    // stays.
    next_save.clear();
    m.idm_new->trigger();
    settle();
    ASSERT_EQ(save_requests.size(), 1u);
    // The dialog offers the design's own path as the initial name.
    EXPECT_EQ(save_requests[0].initial_name, path_of("plans.pk1")) << "the design's own file is offered";
    EXPECT_EQ(m.design.segment_count, 4) << "save cancelled: nothing discarded";

    // A folder that does not exist makes the write fail. The message is reported and New does not
    // go on.
    next_save = path_of("missing/dir/x.pk1");
    m.idm_new->trigger();
    settle();
    ASSERT_EQ(reported_messages().size(), 1u);
    EXPECT_NE(reported_messages()[0].find("Cannot create file"), std::string::npos) << reported_messages()[0];
    EXPECT_EQ(m.design.segment_count, 4) << "save failed: nothing discarded";
    EXPECT_TRUE(m.document.is_modified());

    // With the answer still Save, closing writes to the new name and then closes.
    next_save = path_of("priced.pk1");
    EXPECT_TRUE(m.close());
    const std::string saved = read_text("priced.pk1");
    EXPECT_FALSE(saved.empty());
    EXPECT_NE(saved, kRectangleDesign) << "the changed price was saved";
    EXPECT_EQ(read_text("plans.pk1"), kRectangleDesign) << "the opened file is untouched";
}

TEST_F(DocumentSafety, RecentFilesKeepTheLastEight) {
    Tlevmain& m = start();
    EXPECT_FALSE(m.recent_menu->isEnabled()) << "nothing yet";
    // Nine opens into a list of eight: room1 is the one pushed out.
    for (int i = 1; i <= 9; ++i) {
        const std::string name = "room" + std::to_string(i) + ".pk1";
        write_file(name, kRectangleDesign);
        next_open = path_of(name);
        m.idm_open->trigger();
        settle();
    }
    next_open = path_of("room5.pk1");  // again: moves to the top
    m.idm_open->trigger();
    next_save = path_of("myfloor.pk1");
    m.idm_saveas->trigger();  // a file saved joins too
    settle();
    EXPECT_TRUE(m.recent_menu->isEnabled());
    // After nine opens the list is room9 down to room2. Opening room5 again moves it to the front,
    // and saving myfloor then pushes room2 off the end. That gives myfloor, room5, room9, room8,
    // room7, room6, room4, room3.
    EXPECT_EQ(recent_texts(), (QStringList{"&1 myfloor.pk1", "&2 room5.pk1", "&3 room9.pk1", "&4 room8.pk1",
                                           "&5 room7.pk1", "&6 room6.pk1", "&7 room4.pk1", "&8 room3.pk1"}));
    // Each item's data holds the full path; the text shows only the name.
    EXPECT_EQ(m.recent_menu->actions()[1]->data().toString(), path_of("room5.pk1"));

    // A new session finds the same list.
    w.reset();
    Tlevmain& again = start();
    EXPECT_EQ(again.recent_menu->actions().size(), RecentFiles::kMaxEntries);
    // Item 3 (counted from 0) is room8; opening it moves it to the front, as the last check shows.
    again.recent_menu->actions()[3]->trigger();
    settle();
    EXPECT_EQ(again.design.file_name, "room8.pk1");
    EXPECT_EQ(again.design.segment_count, 4);
    EXPECT_EQ(recent_texts().value(0), "&1 room8.pk1");
}

TEST_F(DocumentSafety, RecentFileChosenAfterChangesAsksFirst) {
    write_file("a.pk1", kRectangleDesign);
    // Added before start so the new window's menu holds a.pk1 as its first item.
    RecentFiles().add(path_of("a.pk1"));
    Tlevmain& m = start();
    draw_rectangle();
    unsaved_answer = Answer::Cancel;
    m.recent_menu->actions()[0]->trigger();
    settle();
    EXPECT_EQ(unsaved_prompts, 1);
    // The cancelled prompt leaves the new, unnamed design in place.
    EXPECT_EQ(m.design.file_name, "") << "cancelled";
    unsaved_answer = Answer::Discard;
    m.recent_menu->actions()[0]->trigger();
    settle();
    EXPECT_EQ(m.design.file_name, "a.pk1");
}

// Two designs of one name in different folders stay apart: each item shows
// the name, then the folder.
TEST_F(DocumentSafety, RecentFilesShowTheirFolders) {
    fs::create_directory(file("a"));
    fs::create_directory(file("b"));
    write_file("a/room.pk1", kRectangleDesign);
    write_file("b/room.pk1", kRectangleDesign);
    RecentFiles().add(path_of("a/room.pk1"));
    // b is added last, so it comes first in the menu.
    RecentFiles().add(path_of("b/room.pk1"));
    Tlevmain& m = start();
    const QList<QAction*> items = m.recent_menu->actions();
    ASSERT_EQ(items.size(), 2);
    // Same-named designs are told apart by the absolute folder after two spaces; recent_texts()
    // strips this part.
    EXPECT_EQ(items[0]->text(), QString("&1 room.pk1  (%1)").arg(QFileInfo(path_of("b/room.pk1")).absolutePath()));
    EXPECT_EQ(items[1]->text(), QString("&2 room.pk1  (%1)").arg(QFileInfo(path_of("a/room.pk1")).absolutePath()));
}

TEST_F(DocumentSafety, MissingRecentFileIsRemovedWithAMessage) {
    write_file("gone.pk1", kRectangleDesign);
    write_file("kept.pk1", kRectangleDesign);
    RecentFiles().add(path_of("kept.pk1"));
    // Opening current.pk1 puts it at the front, so the menu reads current, gone, kept.
    RecentFiles().add(path_of("gone.pk1"));
    Tlevmain& m = start_with_design("current.pk1");
    fs::remove(file("gone.pk1"));
    m.recent_menu->actions()[1]->trigger();  // current, gone, kept
    settle();
    ASSERT_EQ(reported_messages().size(), 1u);
    EXPECT_NE(reported_messages()[0].find(path_of("gone.pk1").toStdString()), std::string::npos);
    EXPECT_NE(reported_messages()[0].find("removed from the recent files"), std::string::npos);
    EXPECT_EQ(recent_texts(), (QStringList{"&1 current.pk1", "&2 kept.pk1"}));
    // A fresh RecentFiles finds two paths, so the removal was stored and not only taken off the
    // menu.
    EXPECT_EQ(RecentFiles().paths().size(), 2);
    EXPECT_EQ(m.design.file_name, "current.pk1") << "the open design stays";
    // The shown design was unchanged, so nothing asks before the attempt.
    EXPECT_EQ(unsaved_prompts, 0);
}

TEST(RecentFilesList, AddingMovesToTheFrontAndCutsAtEight) {
    QStringList list;
    // with_added works on a plain list. Ten adds capped at eight leave /d/9 first and /d/2 last,
    // because /d/0 and /d/1 drop off.
    for (int i = 0; i < 10; ++i) list = RecentFiles::with_added(list, QString("/d/%1.pk1").arg(i));
    EXPECT_EQ(list.size(), 8);
    EXPECT_EQ(list.first(), "/d/9.pk1");
    EXPECT_EQ(list.last(), "/d/2.pk1");
    // An entry already present moves to the front without a duplicate, and the size stays at
    // eight.
    list = RecentFiles::with_added(list, "/d/5.pk1");
    EXPECT_EQ(list.size(), 8);
    EXPECT_EQ(list.first(), "/d/5.pk1");
    EXPECT_EQ(list.count("/d/5.pk1"), 1);
    // Relative names are stored absolute.
    EXPECT_EQ(RecentFiles::with_added({}, "x.pk1").first(), QFileInfo("x.pk1").absoluteFilePath());
}

}  // namespace
}  // namespace plk
