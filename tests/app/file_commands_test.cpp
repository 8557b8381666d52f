// New, Open, Save and Save As as the user sees them: captions, menu states,
// status texts, files written, and every failure of reading a design.
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/datadirs.h"
#include "tests/app/window_fixture.h"

namespace plk {
namespace {

using FileCommands = WindowTest;

// The status text New is expected to show.
constexpr const char* kNewStatus = "Click grid area, move mouse, click at each intersection. Click in place to end.";

TEST_F(FileCommands, NewDiscardsTheDesignAndShowsTheInstruction) {
    write_file("room.pk1", kRectangleDesign);
    Tlevmain& m = start();
    next_open = QString::fromStdString(file("room.pk1").string());
    m.idm_open->trigger();
    // Memo1 is shown by hand so that New can be seen to hide it.
    m.Memo1->show();
    // A non-default board length shows that New restores the material default.
    m.design.material.board_length = 10;
    m.idm_new->trigger();
    settle();
    // windowTitle() keeps Qt's "[*]" placeholder, which Qt turns into "*" only while the window is
    // marked modified.
    EXPECT_EQ(m.windowTitle(), QString::fromUtf8("New design[*] \u2014 Plankora"));
    EXPECT_EQ(m.application_title(), QString::fromUtf8("New design \u2014 Plankora"));
    EXPECT_EQ(m.statusbar->currentMessage(), kNewStatus);
    EXPECT_EQ(m.design.segment_count, 0);
    EXPECT_EQ(m.design.edit_mode, 1);
    EXPECT_EQ(m.design.file_name, "");
    EXPECT_EQ(m.design.material.board_length, 47.6377);
    EXPECT_FALSE(m.idm_layout->isEnabled());
    EXPECT_FALSE(m.idm_pricecalc->isEnabled());
    EXPECT_FALSE(m.Memo1->isVisible());
    // The grid at once, with the prompt over it.
    EXPECT_EQ(m.design.grid_ready, 1);
    // Two neighbouring columns at the panel's left edge are read, so that the grid is seen drawn
    // right away without a resize or repaint.
    EXPECT_EQ(panel().pixel(3, 100), rgb(200, 212, 228));
    EXPECT_EQ(panel().pixel(4, 100), kWhite);
    // ink() counts pixels of the prompt colour in the top 41 rows; over 100 means the prompt text
    // was drawn over the grid.
    EXPECT_GT(ink(panel(), kPromptColor, Box{0, 0, panel().width() - 1, 40}), 100);
    EXPECT_EQ(m.xscroll->value(), 0);
    EXPECT_EQ(m.yscroll->value(), 0);
}

// Two clicks start an outline chain that is still open when New runs.
TEST_F(FileCommands, NewInTheMiddleOfAChainEndsIt) {
    Tlevmain& m = start();
    click(30, 60);
    click(90, 60);
    m.idm_new->trigger();
    settle();
    EXPECT_EQ(m.design.drawing_active, 0);
    click(150, 150);
    // The first click after New starts a chain again: drawing is active, but no wall exists yet.
    EXPECT_EQ(m.design.segment_count, 0) << "the click starts a new outline";
    EXPECT_EQ(m.design.drawing_active, 1);
}

TEST_F(FileCommands, OpenReadsTheChosenFile) {
    write_file("kitchen.pk1", kRectangleDesign);
    Tlevmain& m = start();
    const QString path = QString::fromStdString(file("kitchen.pk1").string());
    next_open = path;
    m.idm_open->trigger();
    settle();
    // The file request records what the dialog would have been given: filter, default suffix and
    // initial name.
    ASSERT_EQ(open_requests.size(), 1u);
    EXPECT_EQ(open_requests[0].filter, "Floor Layout|*.PK1");
    EXPECT_EQ(open_requests[0].default_suffix, "PK1");
    EXPECT_EQ(open_requests[0].initial_name, "*.PK1");
    // The status bar shows the full path, while file_name keeps only the bare name.
    EXPECT_EQ(m.statusbar->currentMessage(), path);
    EXPECT_EQ(m.windowTitle(), QString::fromUtf8("kitchen.pk1[*] \u2014 Plankora"));
    EXPECT_EQ(m.design.file_name, "kitchen.pk1");
    EXPECT_EQ(m.design.segment_count, 4);
    // (210, 174) is the midpoint of 30..390 across and 30..318 down, the corners in the outline
    // lines edited by the tests below: (30+390)/2 = 210 and (30+318)/2 = 174.
    EXPECT_EQ(m.design.outline_centre, (Point{210, 174}));
    // An opened design is in edit mode 2; after New it is 1.
    EXPECT_EQ(m.design.edit_mode, 2);
    EXPECT_TRUE(m.idm_layout->isEnabled());
    // View Drawing stays off until a layout has run.
    EXPECT_FALSE(m.idm_pricecalc->isEnabled());
    EXPECT_EQ(panel().pixel(200, 30), kOutlineColor);
    EXPECT_TRUE(reported_messages().empty());
}

TEST_F(FileCommands, OpenCancelledDoesNothing) {
    Tlevmain& m = start();
    draw_rectangle();
    next_open.clear();
    m.idm_open->trigger();
    settle();
    // The cancelled Open leaves the drawn outline and its unsaved mark alone.
    EXPECT_EQ(m.design.segment_count, 4);
    EXPECT_EQ(m.windowTitle(), QString::fromUtf8("New design[*] \u2014 Plankora"));
    EXPECT_TRUE(m.isWindowModified()) << "the drawn outline is still unsaved";
}

// The English/Metric marks follow the units of the design read; a file that
// fails leaves the units and marks of the design shown.
TEST_F(FileCommands, OpenSetsTheCheckMarksFromTheFile) {
    std::string metric = kRectangleDesign;
    // 12 is the length of the searched text. The third field of that line is changed, and the test
    // expects the result to read as metric.
    metric.replace(metric.find("0.083334,3,1"), 12, "0.083334,3,2.9");
    write_file("metric.pk1", metric);
    write_file("english.pk1", kRectangleDesign);
    std::string broken = metric;
    // A letter O in place of a zero makes this copy fail to read.
    broken.replace(broken.find("390,30,390,318"), 14, "390,30,39O,318");
    write_file("broken.pk1", broken);
    Tlevmain& m = start();
    const struct {
        const char* file;
        UnitSystem units;
    } cases[] = {{"metric.pk1", kMetric}, {"english.pk1", kEnglish}, {"broken.pk1", kEnglish}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        next_open = QString::fromStdString(file(c.file).string());
        m.idm_open->trigger();
        settle();
        EXPECT_EQ(m.design.unit_system, c.units);
        EXPECT_EQ(m.Metric1->isChecked(), c.units == kMetric);
        EXPECT_EQ(m.English1->isChecked(), c.units != kMetric);
    }
    // Only the broken file is reported; the two good opens add no message.
    ASSERT_EQ(reported_messages().size(), 1u) << "the broken file is reported";
}

// The failure rows of reading a design: the message names the file and the
// line, and the window, its design and its title stay as they were.
TEST_F(FileCommands, OpenFailuresLeaveTheWindowAsItWas) {
    struct Case {
        const char* name;
        const char* file;  // nullptr: the file does not exist
        std::string text;
        std::string message;  // %1: the path
    };
    const std::string outline_head = "UNIFORMAT\r\n[PK]\r\n0.083334,3,2\r\n[ENDSEC]\r\n[OUTLINE]\r\n[x1/y1/x2/y2]\r\n";
    // A valid material block is appended, so that the outline rows fail only for their own reason.
    const std::string consumer = "[CONSUMER]\r\n40,7,8,1,1,1,2\r\n[ENDSEC]\r\n";
    // In the bow-tie, wall 1 runs from (30,30) to (390,318) and wall 3 from (390,30) to (30,318).
    // The two diagonals cross at (210,174).
    const Case cases[] = {
        {"missing file", nullptr, "", "Cannot open file %1"},
        {"a foreign file", "notes.pk1", "Shopping\r\nmilk,2\r\nbread,1\r\n",
         "%1 is not a Plankora design (no outline section)"},
        {"fewer than 3 lines", "short.pk1", "UNIFORMAT\r\n[PK]\r\n", "%1 is not a Plankora design (no outline section)"},
        {"third line not a number", "units.pk1",
         "a\r\nb\r\n0.08,3,x\r\n[OUTLINE]\r\n[x1/y1/x2/y2]\r\n[ENDSEC]\r\n" + consumer,
         "%1 is not a Plankora design (line 3: 'x' is not a valid floating point value)"},
        {"cut short inside the outline", "cut.pk1", outline_head + "30,30,390,30\r\n390,30,390,318\r\n",
         "%1 is not a Plankora design (line 8: the file ends inside the outline)"},
        {"letter in a coordinate", "letters.pk1",
         outline_head + "30,30,390,30\r\n390,30,39O,318\r\n[ENDSEC]\r\n" + consumer,
         "%1 is not a Plankora design (line 8: '39O' is not a valid floating point value)"},
        {"blank line in the outline", "blank.pk1", outline_head + "30,30,390,30\r\n\r\n[ENDSEC]\r\n" + consumer,
         "%1 is not a Plankora design (line 8: '' is not a valid floating point value)"},
        {"no material section", "nomaterial.pk1", outline_head + "30,30,390,30\r\n[ENDSEC]\r\n",
         "%1 is not a Plankora design (no material section)"},
        {"consumer line is the last line", "consumer.pk1",
         outline_head + "30,30,390,30\r\n[ENDSEC]\r\n[CONSUMER]\r\n",
         "%1 is not a Plankora design (line 10: List index out of bounds (9))"},
        {"carton count not an integer", "material.pk1",
         outline_head + "30,30,390,30\r\n[ENDSEC]\r\n[CONSUMER]\r\n40,7,eight,1,1,1,1\r\n",
         "%1 is not a Plankora design (line 10: 'eight' is not a valid integer value)"},
        {"outline crossing itself", "bowtie.pk1",
         outline_head + "30,30,390,318\r\n390,318,390,30\r\n390,30,30,318\r\n30,318,30,30\r\n[ENDSEC]\r\n" + consumer,
         "The outline crosses itself at wall 1 and wall 3"},
    };
    // room.pk1 is the good design opened before each failing Open, so every case checks it stays
    // shown.
    write_file("room.pk1", kRectangleDesign);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case because each case expects exactly one message.
        reported_messages().clear();
        // The missing-file case writes nothing and then opens nowhere.pk1.
        if (c.file != nullptr) write_file(c.file, c.text);
        Tlevmain& m = start();
        next_open = QString::fromStdString(file("room.pk1").string());
        m.idm_open->trigger();
        settle();
        // The layout makes the estimate in Memo1 visible, so the test can check that a failed Open
        // keeps it.
        m.idm_layout->trigger();
        settle();
        ASSERT_TRUE(m.Memo1->isVisible());
        const QString title = m.windowTitle();
        // Design, title and panel pixels are captured just before the failing Open, so the checks
        // after it compare against them.
        const Design before = design_value(m.design);
        const std::vector<std::uint8_t> view = panel().bits();
        const QString path = QString::fromStdString(file(c.file != nullptr ? c.file : "nowhere.pk1").string());
        next_open = path;
        m.idm_open->trigger();
        settle();
        ASSERT_EQ(reported_messages().size(), 1u);
        const QString message = QString::fromStdString(c.message);
        // Only messages containing %1 get the path filled in; the bow-tie message names walls, not
        // the file.
        EXPECT_EQ(reported_messages()[0], (message.contains("%1") ? message.arg(path) : message).toStdString());
        EXPECT_TRUE(design_value(m.design) == before) << "the design is as it was";
        EXPECT_EQ(m.design.file_name, "room.pk1");
        EXPECT_EQ(m.design.edit_mode, 2);
        EXPECT_EQ(m.windowTitle(), title);
        // The document still points to the absolute path of room.pk1.
        EXPECT_EQ(m.document.current_path().toStdString(), fs::absolute(file("room.pk1")).string());
        EXPECT_TRUE(m.Memo1->isVisible()) << "the estimate of the design still shown stays";
        EXPECT_TRUE(panel().bits() == view) << "the view is untouched";
        EXPECT_FALSE(m.isWindowModified());
        // A failed read must still take off the wait cursor.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor is restored";
        // The window goes on working.
        m.idm_new->trigger();
        settle();
        EXPECT_EQ(m.design.segment_count, 0);
    }
}

TEST_F(FileCommands, SaveAndSaveAsWithAnEmptyOutlineDoNothing) {
    Tlevmain& m = start();
    // With no outline, both commands return before showing any dialog.
    m.idm_save->trigger();
    m.idm_saveas->trigger();
    settle();
    EXPECT_TRUE(save_requests.empty()) << "no dialog";
    EXPECT_FALSE(fs::exists(file("myfloor.pk1")));
    // autosave.pk1 is the copy written along with each save (other tests compare it with the saved
    // file), so its absence shows that nothing was saved.
    EXPECT_FALSE(fs::exists(file("autosave.pk1")));
    EXPECT_EQ(m.design.file_name, "");
}

// Save writes the design over its own file (and the backup); the file
// myfloor.pk1 is left alone.
TEST_F(FileCommands, SaveWritesTheDesignsOwnFile) {
    fs::create_directory(file("plans"));
    write_file("plans/kitchen.pk1", kRectangleDesign);
    // A myfloor.pk1 already present shows that Save keeps to the design's own file.
    write_file("myfloor.pk1", "another design");
    Tlevmain& m = start();
    next_open = QString::fromStdString(file("plans/kitchen.pk1").string());
    m.idm_open->trigger();
    settle();
    // Switching to metric makes a change, and that change shows in the saved header line checked
    // below.
    m.Metric1->trigger();
    EXPECT_TRUE(m.isWindowModified());
    QTest::keyClick(&m, Qt::Key_S, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(save_requests.empty()) << "no question: the design has its file";
    const std::string saved = read_text("plans/kitchen.pk1");
    EXPECT_NE(saved.find("0.083334,3,2\r\n"), std::string::npos) << saved;
    EXPECT_EQ(read_text("autosave.pk1"), saved);
    EXPECT_EQ(read_text("myfloor.pk1"), "another design");
    EXPECT_FALSE(m.isWindowModified());
    // The title still shows the bare name of the design's own file.
    EXPECT_EQ(m.windowTitle(), QString::fromUtf8("kitchen.pk1[*] \u2014 Plankora"));
}

// A design without a file asks for a name the first time, offering
// myfloor.pk1 in the working folder, and asks before replacing it; then
// Save writes that file without asking.
TEST_F(FileCommands, FirstSaveOfANewDesignAsksForAName) {
    write_file("myfloor.pk1", "an earlier design");
    Tlevmain& m = start();
    draw_rectangle();
    const QString myfloor = QString::fromStdString(file("myfloor.pk1").string());
    next_save = myfloor;
    // The replacement question gets No, so nothing is written and the design stays unnamed.
    replace_answer = false;
    m.idm_save->trigger();
    settle();
    ASSERT_EQ(save_requests.size(), 1u);
    // The first dialog starts in the working folder (dir_).
    EXPECT_TRUE(fs::equivalent(save_requests[0].directory.toStdString(), dir_));
    EXPECT_EQ(QFileInfo(save_requests[0].initial_name).fileName(), "myfloor.pk1");
    EXPECT_EQ(replace_questions, std::vector<QString>{myfloor});
    EXPECT_EQ(read_text("myfloor.pk1"), "an earlier design") << "not replaced when the answer is No";
    // No backup appears because nothing was saved.
    EXPECT_FALSE(fs::exists(file("autosave.pk1")));
    EXPECT_TRUE(m.isWindowModified());

    // The first Save gave the design no name, so this Save asks again.
    next_save = QString::fromStdString(file("hall.pk1").string());
    m.idm_save->trigger();
    settle();
    ASSERT_EQ(save_requests.size(), 2u);
    EXPECT_EQ(read_text("hall.pk1"), read_text("autosave.pk1"));
    EXPECT_EQ(m.windowTitle(), QString::fromUtf8("hall.pk1[*] \u2014 Plankora"));
    EXPECT_FALSE(m.isWindowModified());

    // From now on Save writes hall.pk1 without asking.
    m.Metric1->trigger();
    m.idm_save->trigger();
    settle();
    EXPECT_EQ(save_requests.size(), 2u);
    EXPECT_NE(read_text("hall.pk1").find("0.083334,3,2\r\n"), std::string::npos);
    EXPECT_EQ(read_text("myfloor.pk1"), "an earlier design");

    // After New the design has no file again: Save asks, and an earlier
    // design is never overwritten silently.
    m.idm_new->trigger();
    draw_rectangle();
    next_save.clear();
    m.idm_save->trigger();
    settle();
    EXPECT_EQ(save_requests.size(), 3u);
    EXPECT_NE(read_text("hall.pk1").find("0.083334,3,2\r\n"), std::string::npos);
}

// An installed example is not replaced by Save: it asks for a name instead.
TEST_F(FileCommands, SaveOfAnExampleAsksForAName) {
    // copy_example installs the example where find_data_file looks for it.
    copy_example("#example1.pk1");
    Tlevmain& m = start();
    const std::string example = find_data_file("#example1.pk1");
    ASSERT_TRUE(fs::exists(example));
    const std::string before = read_text(example);
    next_open = QString::fromStdString(example);
    m.idm_open->trigger();
    settle();
    m.Metric1->trigger();
    next_save.clear();
    // Save on the opened example asks for a name. The dialog is cancelled, so the example's bytes
    // must not change.
    m.idm_save->trigger();
    settle();
    EXPECT_EQ(save_requests.size(), 1u);
    EXPECT_EQ(read_text(example), before);
}

TEST_F(FileCommands, SaveAsRemembersTheLastName) {
    Tlevmain& m = start();
    draw_rectangle();
    const QString first = QString::fromStdString(file("first.PK1").string());
    next_save = first;
    m.idm_saveas->trigger();
    settle();
    ASSERT_EQ(save_requests.size(), 1u);
    EXPECT_EQ(save_requests[0].filter, "Floor Layout |*.PK1");
    EXPECT_EQ(save_requests[0].default_suffix, "PK1");
    // A design without a file is offered myfloor.PK1 first.
    EXPECT_EQ(save_requests[0].initial_name, "myfloor.PK1");
    // After Save As, file_name holds the full path, whereas after Open it holds the bare name.
    EXPECT_EQ(m.design.file_name, first.toStdString());
    EXPECT_TRUE(fs::exists(file("first.PK1")));
    EXPECT_EQ(read_text("autosave.pk1"), read_text("first.PK1"));
    // Cancelled: nothing written, the name stays.
    next_save.clear();
    // The old backup is removed, so that its absence afterwards shows the cancelled Save As wrote
    // nothing.
    fs::remove(file("autosave.pk1"));
    m.idm_saveas->trigger();
    settle();
    ASSERT_EQ(save_requests.size(), 2u);
    // The second dialog offers the name last saved to.
    EXPECT_EQ(save_requests[1].initial_name, first);
    EXPECT_FALSE(fs::exists(file("autosave.pk1")));
    EXPECT_EQ(m.design.file_name, first.toStdString());
}

// Save As onto an existing file asks first; "No" leaves the file and the
// design's name alone. A new name is not asked about.
TEST_F(FileCommands, SaveAsAsksBeforeReplacingAFile) {
    write_file("kitchen.PK1", "keep me");
    Tlevmain& m = start();
    draw_rectangle();
    const QString existing = QString::fromStdString(file("kitchen.PK1").string());
    // With the fixture's default answer the replacement question is answered No, as the unchanged
    // "keep me" shows.
    next_save = existing;
    m.idm_saveas->trigger();
    settle();
    EXPECT_EQ(replace_questions, std::vector<QString>{existing});
    EXPECT_EQ(read_text("kitchen.PK1"), "keep me");
    EXPECT_FALSE(fs::exists(file("autosave.pk1")));
    EXPECT_EQ(m.design.file_name, "");

    // Yes to the same question now: the file is replaced and the design takes its path.
    replace_answer = true;
    m.idm_saveas->trigger();
    settle();
    EXPECT_EQ(replace_questions.size(), 2u);
    EXPECT_EQ(read_text("kitchen.PK1"), read_text("autosave.pk1"));
    EXPECT_EQ(m.design.file_name, existing.toStdString());

    // A name that does not exist yet is not asked about; the question count stays at 2.
    next_save = QString::fromStdString(file("new.PK1").string());
    m.idm_saveas->trigger();
    settle();
    EXPECT_EQ(replace_questions.size(), 2u);
    EXPECT_TRUE(fs::exists(file("new.PK1")));
}

// Save As, Export Cut List and Export PDF refuse, before they ask anything,
// a file the program reads, the open design (for an export) and what is not
// a regular file; nothing is written.
TEST_F(FileCommands, SaveAsAndExportsAreGuardedLikeTheCommandLine) {
    write_file("room.pk1", kRectangleDesign);
    write_file("lcolours.qvp", "samples");
    // mkfifo makes a named pipe, a path that exists but is not a regular file.
    ASSERT_EQ(::mkfifo(file("pipe").c_str(), 0644), 0);
    Tlevmain& m = start();
    next_open = QString::fromStdString(file("room.pk1").string());
    m.idm_open->trigger();
    settle();
    ASSERT_EQ(m.design.segment_count, 4);
    // The support file is read now so the end can show it unchanged.
    const std::string dll = read_text("quartel.dll");
    // Replacement is answered Yes, so any refusal must come from the guard and not from a No.
    replace_answer = true;
    struct Case {
        QAction* action;
        const char* target;
        std::string message;
    } cases[] = {
        {m.idm_saveas, "quartel.dll", "The design cannot be written to %1: it is the support file quartel.dll"},
        {m.idm_saveas, "pipe", "%1 is not a regular file"},
        {m.idm_cutlist, "lcolours.qvp", "The cut list cannot be written to %1: it is the support file lcolours.qvp"},
        {m.idm_cutlist, "room.pk1", "The cut list cannot be written to %1: it is the design being laid out"},
        {m.idm_cutlist, "pipe", "%1 is not a regular file"},
        {m.idm_exportpdf, "quartel.dll", "The PDF cannot be written to %1: it is the support file quartel.dll"},
        {m.idm_exportpdf, "room.pk1", "The PDF cannot be written to %1: it is the design being laid out"},
        {m.idm_exportpdf, "pipe", "%1 is not a regular file"},
    };
    for (const Case& c : cases) {
        const QString path = QString::fromStdString(file(c.target).string());
        SCOPED_TRACE(path.toStdString());
        reported_messages().clear();
        next_save = path;
        c.action->trigger();
        settle();
        ASSERT_EQ(reported_messages().size(), 1u);
        // rfind(text, 0) == 0 is a starts-with test: the message may go on after the expected
        // part.
        EXPECT_EQ(reported_messages()[0].rfind(QString::fromStdString(c.message).arg(path).toStdString(), 0), 0u)
            << reported_messages()[0];
    }
    // Every refusal came before the replacement question, so the question was never asked.
    EXPECT_TRUE(replace_questions.empty()) << "refused before the question";
    EXPECT_EQ(read_text("quartel.dll"), dll);
    EXPECT_EQ(read_text("lcolours.qvp"), "samples");
    EXPECT_EQ(read_text("room.pk1"), kRectangleDesign);
    EXPECT_TRUE(fs::is_fifo(file("pipe")));
    EXPECT_FALSE(fs::exists(file("autosave.pk1")));

    // The design saved over its own file is what saving is for.
    reported_messages().clear();
    // Save As over the design's own file is allowed, unlike the exports that name it.
    next_save = QString::fromStdString(file("room.pk1").string());
    m.idm_saveas->trigger();
    settle();
    EXPECT_TRUE(reported_messages().empty()) << reported_messages()[0];
    EXPECT_TRUE(fs::exists(file("autosave.pk1")));
}

TEST_F(FileCommands, OpenShowsWhatTheFileSkippedInTheStatusBar) {
    write_file("typo.pk1", std::string(kRectangleDesign) + "[INSTALLER]\r\nGAP_MM,12\r\ngap_m,50\r\n[ENDSEC]\r\n");
    Tlevmain& m = start();
    next_open = QString::fromStdString(file("typo.pk1").string());
    m.idm_open->trigger();
    settle();
    EXPECT_TRUE(reported_messages().empty()) << reported_messages()[0];
    EXPECT_EQ(m.design.segment_count, 4);
    // The upper-case GAP_MM is read as gap_mm; only the misspelt key is skipped.
    EXPECT_EQ(m.design.installer.gap_mm, std::optional<double>(12));
    EXPECT_EQ(m.statusbar->currentMessage().toStdString(),
              "Warning: line 17 of the design file: the installer key 'gap_m' is not known (did you mean gap_mm?); "
              "it is skipped");
}

// Open and Save As start in the working directory, then in the folder of the
// design last opened or saved.
TEST_F(FileCommands, FileDialogsStartInTheFolderLastUsed) {
    fs::create_directory(file("plans"));
    fs::create_directory(file("backup"));
    write_file("plans/kitchen.pk1", kRectangleDesign);
    Tlevmain& m = start();
    // Returns the starting folder of the most recent request in the given list.
    auto last_folder = [&](const std::vector<FileRequest>& rs) {
        return fs::path(rs.back().directory.toStdString());
    };
    next_open = QString::fromStdString(file("plans/kitchen.pk1").string());
    m.idm_open->trigger();
    settle();
    EXPECT_TRUE(fs::equivalent(last_folder(open_requests), dir_));
    // next_save is empty, so this Save As is cancelled; it still starts in plans, the folder of
    // the design just opened.
    m.idm_saveas->trigger();  // cancelled
    settle();
    EXPECT_TRUE(fs::equivalent(last_folder(save_requests), file("plans")));
    // A save into backup makes that the folder last used.
    next_save = QString::fromStdString(file("backup/kitchen.PK1").string());
    m.idm_saveas->trigger();
    settle();
    next_open.clear();
    m.idm_open->trigger();
    settle();
    EXPECT_TRUE(fs::equivalent(last_folder(open_requests), file("backup")));
    // Save writes without a dialog, and the Open after it still starts in backup.
    m.idm_save->trigger();  // over backup/kitchen.PK1
    settle();
    m.idm_open->trigger();
    settle();
    EXPECT_TRUE(fs::equivalent(last_folder(open_requests), file("backup")));
}

// The real dialogs start in that folder, not in the one another Qt program
// (or an earlier dialog) visited last, and Save As's question is asked once.
TEST_F(FileCommands, RealFileDialogsStartInTheProgramsFolder) {
    // Qt keeps the last visited folder in its settings: keep them in here.
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(dir_.string()));
    fs::create_directory(file("elsewhere"));
    {
        // Another dialog, accepted in another folder, becomes Qt's "last visited".
        QFileDialog other(nullptr, "Other", QString::fromStdString(file("elsewhere").string()));
        // A non-native dialog is accepted in-process without being shown, which makes Qt record
        // its folder as the last visited.
        other.setOption(QFileDialog::DontUseNativeDialog, true);
        other.setAcceptMode(QFileDialog::AcceptSave);
        other.selectFile("x.txt");
        // The call goes through QDialog&, whose accept is public. The virtual call still runs
        // QFileDialog's override, which records the folder.
        static_cast<QDialog&>(other).accept();
    }
    Tlevmain& m = start();
    draw_rectangle();
    struct Seen {
        QString directory;
        bool confirms = true;
    };
    // Schedules a check 50 ms ahead that finds the visible file dialog, records its folder and
    // overwrite option, and rejects it so that the modal call returns. If no dialog is visible,
    // `seen` keeps its defaults. `seen` is captured by reference, so it must outlive the dialog
    // call.
    auto inspect = [](Seen& seen) {
        QTimer::singleShot(50, [&seen] {
            QFileDialog* d = nullptr;
            for (QWidget* t : QApplication::topLevelWidgets())
                if (auto* f = qobject_cast<QFileDialog*>(t); f != nullptr && f->isVisible()) d = f;
            if (d == nullptr) return;
            seen.directory = d->directory().absolutePath();
            seen.confirms = !d->testOption(QFileDialog::DontConfirmOverwrite);
            d->reject();
        });
    };
    Seen open_seen, save_seen;
    inspect(open_seen);
    // A rejected dialog returns an empty path.
    EXPECT_EQ(real_open_dialog(&m, {"Open", "Floor Layout|*.PK1", "PK1", "*.PK1", m.document.directory()}), "");
    inspect(save_seen);
    const QString remembered = QString::fromStdString(file("elsewhere/first.PK1").string());
    // The request's folder is empty, and its initial name points into elsewhere. The test expects
    // the working folder all the same.
    EXPECT_EQ(real_save_dialog(&m, {"Save As", "Floor Layout |*.PK1", "PK1", remembered, {}}), "");
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_TRUE(fs::equivalent(open_seen.directory.toStdString(), dir_)) << open_seen.directory.toStdString();
    EXPECT_TRUE(fs::equivalent(save_seen.directory.toStdString(), dir_))
        << save_seen.directory.toStdString() << ": a request without a folder starts in the program's";
    // DontConfirmOverwrite is set, so the dialog adds no question of its own on top of the
    // program's replacement question.
    EXPECT_FALSE(save_seen.confirms) << "Save As asks itself";
}

TEST_F(FileCommands, SaveThenOpenGivesTheSameDesign) {
    Tlevmain& m = start();
    draw_rectangle();
    m.Metric1->trigger();
    m.design.material.sample_index = 7;
    m.design.style.stagger_style = 2;
    next_save = QString::fromStdString(file("myfloor.pk1").string());
    m.idm_save->trigger();
    settle();
    // A copy of the state is kept before New discards it.
    const DesignState saved = m.design;
    m.idm_new->trigger();
    next_open = QString::fromStdString(file("myfloor.pk1").string());
    m.idm_open->trigger();
    settle();
    ASSERT_EQ(m.design.segment_count, saved.segment_count);
    // Each wall is compared on x1 and y2, one coordinate from each end.
    for (int i = 0; i < saved.segment_count; ++i) {
        EXPECT_EQ(m.design.segments[i].x1, saved.segments[i].x1);
        EXPECT_EQ(m.design.segments[i].y2, saved.segments[i].y2);
    }
    EXPECT_EQ(m.design.unit_system, kMetric);
    EXPECT_EQ(m.design.material.sample_index, 7);
    EXPECT_EQ(m.design.style.stagger_style, 2);
}

// Right after Open, Layout staggers the rows as the design's own style says
// (the second example: thirds), as the style dialog would have it.
TEST_F(FileCommands, LayoutAfterOpenUsesTheDesignsStagger) {
    copy_example("#example2.pk1");
    Tlevmain& m = start();
    next_open = QString::fromStdString(find_data_file("#example2.pk1"));
    m.idm_open->trigger();
    settle();
    ASSERT_EQ(m.design.style.stagger_style, 2);
    EXPECT_EQ(m.design.style.stagger_on, 1);
    EXPECT_EQ(m.design.style.stagger_divisor, 3);
    m.idm_layout->trigger();
    settle();
    // The estimate after Open is kept for comparison with the run after derive_stagger.
    const QString after_open = m.Memo1->toPlainText();
    EXPECT_NE(after_open.indexOf("Boards: 58 "), -1) << after_open.toStdString();
    // The same as after the style dialog's OK.
    derive_stagger(m.design.style);
    m.idm_layout->trigger();
    settle();
    EXPECT_EQ(m.Memo1->toPlainText(), after_open);
}

// The Kerf box is saved with the design when cleared, and read back; a file
// without it has the box ticked.
TEST_F(FileCommands, KerfIsSavedWithTheDesign) {
    write_file("room.pk1", kRectangleDesign);
    // The design is named on the command line, so no Open command is needed.
    Tlevmain& m = start({"room.pk1"});
    m.document.record_change("Style", [&] { m.design.style.kerf = 0; });
    EXPECT_TRUE(m.isWindowModified()) << "clearing the box is a change to save";
    next_save = QString::fromStdString(file("nokerf.pk1").string());
    m.idm_saveas->trigger();
    settle();
    // Apart from the appended installer section, the saved file equals the base design byte for
    // byte.
    EXPECT_EQ(read_text("nokerf.pk1"), std::string(kRectangleDesign) + "[INSTALLER]\r\nkerf,off\r\n[ENDSEC]\r\n");
    m.idm_new->trigger();
    // New puts the Kerf box back to ticked.
    EXPECT_EQ(m.design.style.kerf, 1);
    next_open = QString::fromStdString(file("nokerf.pk1").string());
    m.idm_open->trigger();
    settle();
    EXPECT_EQ(m.design.style.kerf, 0);
    // A value read from the file is not a change.
    EXPECT_FALSE(m.isWindowModified());
    next_open = QString::fromStdString(file("room.pk1").string());
    m.idm_open->trigger();
    settle();
    EXPECT_EQ(m.design.style.kerf, 1) << "a file without the key has the box ticked";
}

// Export Cut List and View Drawing on a design without a room say why they
// do nothing.
TEST_F(FileCommands, CommandsThatNeedARoomSayWhy) {
    Tlevmain& m = start();
    // View Drawing is greyed out then; its command says the same when run.
    const std::function<void()> commands[] = {[&] { m.idm_cutlist->trigger(); }, [&] { m.idm_pricecalcClick(); }};
    for (const auto& command : commands) {
        // Clearing the status first means each command must set the message itself.
        m.statusbar->clearMessage();
        command();
        settle();
        EXPECT_EQ(m.statusbar->currentMessage(),
                  "The design has no room yet: draw or open one first, then lay it out.");
    }
    EXPECT_TRUE(save_requests.empty());
    // Neither command wrote anything or asked where to write.
    EXPECT_FALSE(fs::exists(file("fdraw.gif")));
}

// The program works in a folder it can write: the one it was started in,
// unless that is the root or not writable; then the user's documents.
TEST_F(FileCommands, WritableWorkingFolder) {
    // Both variables are saved here and restored at the end, so later tests see the real
    // environment.
    const QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
    fs::create_directory(file("home"));
    qputenv("HOME", QByteArray::fromStdString(file("home").string()));
    // The config folder moves into the fake home as well, so that the real account's settings
    // cannot change where Documents resolves.
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(file("home/.config").string()));
    const QString here = QString::fromStdString(dir_.string());
    EXPECT_EQ(writable_folder(here), QDir(here).absolutePath());
    // The root folder falls back to the user's documents, which the check below shows is created
    // when it is missing.
    const QString documents = writable_folder("/");
    EXPECT_EQ(documents.toStdString(), file("home/Documents").string());
    EXPECT_TRUE(fs::is_directory(file("home/Documents")));
    fs::create_directory(file("locked"));
    fs::permissions(file("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    if (::access(file("locked").c_str(), W_OK) != 0) {  // root may write anywhere
        EXPECT_EQ(writable_folder(QString::fromStdString(file("locked").string())), documents);
    }
    // A folder that does not exist also falls back to documents.
    EXPECT_EQ(writable_folder(QString::fromStdString(file("missing").string())), documents);
    // Write permission is given back so the temporary folder can be removed afterwards.
    fs::permissions(file("locked"), fs::perms::owner_all);
    qputenv("HOME", home);
    if (config.isNull()) qunsetenv("XDG_CONFIG_HOME");
    else qputenv("XDG_CONFIG_HOME", config);
}

// A design named on the command line by its full path (as a launcher gives
// it) opens from there.
TEST_F(FileCommands, CommandLinePathOpensThatFile) {
    fs::create_directory(file("plans"));
    write_file("plans/kitchen.pk1", kRectangleDesign);
    Tlevmain& m = start({QString::fromStdString(file("plans/kitchen.pk1").string())});
    EXPECT_EQ(m.design.segment_count, 4);
    // fs::equivalent compares the files themselves, whatever form the stored path takes.
    EXPECT_TRUE(fs::equivalent(m.document.current_path().toStdString(), file("plans/kitchen.pk1")));
    EXPECT_TRUE(reported_messages().empty());
}

}  // namespace
}  // namespace plk
