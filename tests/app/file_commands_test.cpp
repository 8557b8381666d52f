// New, Open, Save and Save As as the user sees them: captions, menu states,
// status texts, files written, and every failure of reading a design.
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <optional>
#include <sys/stat.h>

#include "tests/app/window_fixture.h"

namespace plk {
namespace {

using FileCommands = WindowTest;

constexpr const char* kNewStatus = "Click grid area, move mouse, click at each intersection. Click in place to end.";

TEST_F(FileCommands, NewDiscardsTheDesignAndShowsTheInstruction) {
    write_file("room.pk1", kRectangleDesign);
    Tlevmain& m = start();
    next_open = QString::fromStdString(file("room.pk1").string());
    m.idm_open->trigger();
    m.Memo1->show();
    m.design.material.board_length = 10;
    m.idm_new->trigger();
    settle();
    EXPECT_EQ(m.windowTitle(), "[new design] Plankora");
    EXPECT_EQ(m.application_title(), "[new design] Plankora");
    EXPECT_EQ(m.statusbar->currentMessage(), kNewStatus);
    EXPECT_EQ(m.design.segment_count, 0);
    EXPECT_EQ(m.design.edit_mode, 1);
    EXPECT_EQ(m.design.file_name, "");
    EXPECT_EQ(m.design.material.board_length, 47.6377);
    EXPECT_EQ(m.design.grid_ready, 0);
    EXPECT_FALSE(m.idm_layout->isEnabled());
    EXPECT_FALSE(m.idm_pricecalc->isEnabled());
    EXPECT_FALSE(m.Memo1->isVisible());
    // A white view without grid, with the prompt; the first move brings the grid.
    EXPECT_EQ(panel().pixel(3, 100), kWhite);
    EXPECT_GT(ink(panel(), kPromptColor, Box{0, 0, panel().width() - 1, 40}), 100);
    move_to(50, 100);
    EXPECT_EQ(panel().pixel(3, 100), rgb(240, 240, 240));
    EXPECT_EQ(m.design.grid_ready, 1);
}

TEST_F(FileCommands, NewInTheMiddleOfAChainEndsIt) {
    Tlevmain& m = start();
    click(30, 60);
    click(90, 60);
    m.idm_new->trigger();
    settle();
    EXPECT_EQ(m.design.drawing_active, 0);
    click(150, 150);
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
    ASSERT_EQ(open_requests.size(), 1u);
    EXPECT_EQ(open_requests[0].filter, "Floor Layout|*.PK1");
    EXPECT_EQ(open_requests[0].default_suffix, "PK1");
    EXPECT_EQ(open_requests[0].initial_name, "*.PK1");
    EXPECT_EQ(m.statusbar->currentMessage(), path);
    EXPECT_EQ(m.windowTitle(), "[kitchen.pk1] Floor Plan");
    EXPECT_EQ(m.design.file_name, "kitchen.pk1");
    EXPECT_EQ(m.design.segment_count, 4);
    EXPECT_EQ(m.design.outline_centre, (Point{210, 174}));
    EXPECT_EQ(m.design.edit_mode, 2);
    EXPECT_TRUE(m.idm_layout->isEnabled());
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
    EXPECT_EQ(m.design.segment_count, 4);
    EXPECT_EQ(m.windowTitle(), "Plankora[*]") << "the drawn outline is still unsaved";
}

// The English/Metric marks follow the units of the design read, also when
// reading stops after the units.
TEST_F(FileCommands, OpenSetsTheCheckMarksFromTheFile) {
    std::string metric = kRectangleDesign;
    metric.replace(metric.find("0.083334,3,1"), 12, "0.083334,3,2.9");
    write_file("metric.pk1", metric);
    write_file("english.pk1", kRectangleDesign);
    std::string broken = metric;
    broken.replace(broken.find("390,30,390,318"), 14, "390,30,39O,318");
    write_file("broken.pk1", broken);
    Tlevmain& m = start();
    const struct {
        const char* file;
        UnitSystem units;
    } cases[] = {{"metric.pk1", kMetric}, {"english.pk1", kEnglish}, {"broken.pk1", kMetric}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        next_open = QString::fromStdString(file(c.file).string());
        m.idm_open->trigger();
        settle();
        EXPECT_EQ(m.design.unit_system, c.units);
        EXPECT_EQ(m.Metric1->isChecked(), c.units == kMetric);
        EXPECT_EQ(m.English1->isChecked(), c.units != kMetric);
    }
    ASSERT_EQ(reported_messages().size(), 1u) << "the broken file is reported";
}

// The failure rows of reading a design: the message, and the state left.
TEST_F(FileCommands, OpenFailures) {
    struct Case {
        const char* name;
        const char* file;  // nullptr: the file does not exist
        std::string text;
        const char* message_part;
        int segments_after;
        bool caption_names_file;
    };
    const std::string outline_head = "UNIFORMAT\r\n[PK]\r\n0.083334,3,1\r\n[ENDSEC]\r\n[OUTLINE]\r\n[x1/y1/x2/y2]\r\n";
    const Case cases[] = {
        {"missing file", nullptr, "", "Cannot open file", 0, false},
        {"fewer than 3 lines", "short.pk1", "UNIFORMAT\r\n[PK]\r\n", "List index out of bounds (2)", 0, true},
        {"third line not a number", "units.pk1", "a\r\nb\r\n0.08,3,x\r\n", "'x' is not a valid floating point value",
         0, true},
        {"letter in a coordinate", "letters.pk1",
         outline_head + "30,30,390,30\r\n390,30,39O,318\r\n[ENDSEC]\r\n", "'39O'", 1, true},
        {"blank line in the outline", "blank.pk1", outline_head + "30,30,390,30\r\n\r\n[ENDSEC]\r\n",
         "is not a valid floating point value", 1, true},
        {"consumer line is the last line", "consumer.pk1",
         outline_head + "30,30,390,30\r\n[ENDSEC]\r\n[CONSUMER]\r\n", "List index out of bounds", 1, true},
        {"carton count not an integer", "material.pk1",
         outline_head + "30,30,390,30\r\n[ENDSEC]\r\n[CONSUMER]\r\n40,7,eight,1,1,1,1\r\n",
         "'eight' is not a valid integer value", 1, true},
        // Read in full, then dropped: a floor that crosses itself has no inside.
        {"outline crossing itself", "bowtie.pk1",
         outline_head + "30,30,390,318\r\n390,318,390,30\r\n390,30,30,318\r\n30,318,30,30\r\n[ENDSEC]\r\n",
         "The outline crosses itself at wall 1 and wall 3", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reported_messages().clear();
        if (c.file != nullptr) write_file(c.file, c.text);
        Tlevmain& m = start();
        draw_rectangle();
        const QString caption = m.application_title();
        next_open = QString::fromStdString(file(c.file != nullptr ? c.file : "nowhere.pk1").string());
        m.idm_open->trigger();
        settle();
        ASSERT_EQ(reported_messages().size(), 1u);
        EXPECT_NE(reported_messages()[0].find(c.message_part), std::string::npos) << reported_messages()[0];
        EXPECT_EQ(m.design.segment_count, c.segments_after);
        EXPECT_EQ(m.design.edit_mode, 2) << "left as it was (the drawn outline had finished)";
        if (c.caption_names_file) {
            EXPECT_EQ(m.windowTitle(), QString("[%1] Floor Plan").arg(c.file));
            EXPECT_EQ(m.design.file_name, c.file);
        } else {
            EXPECT_EQ(m.application_title(), caption);
        }
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor is restored";
        // The window goes on working.
        m.idm_new->trigger();
        settle();
        EXPECT_EQ(m.design.segment_count, 0);
    }
}

TEST_F(FileCommands, SaveAndSaveAsWithAnEmptyOutlineDoNothing) {
    Tlevmain& m = start();
    m.idm_save->trigger();
    m.idm_saveas->trigger();
    settle();
    EXPECT_TRUE(save_requests.empty()) << "no dialog";
    EXPECT_FALSE(fs::exists(file("myfloor.pk1")));
    EXPECT_FALSE(fs::exists(file("autosave.pk1")));
    EXPECT_EQ(m.design.file_name, "");
}

TEST_F(FileCommands, SaveWritesMyfloorAndAutosaveInTheWorkingDirectory) {
    fs::create_directory(file("plans"));
    write_file("plans/kitchen.pk1", kRectangleDesign);
    Tlevmain& m = start();
    next_open = QString::fromStdString(file("plans/kitchen.pk1").string());
    m.idm_open->trigger();
    settle();
    m.idm_save->trigger();
    settle();
    EXPECT_EQ(m.design.file_name, "myfloor.pk1");
    EXPECT_EQ(read_text("myfloor.pk1"), kRectangleDesign);
    EXPECT_EQ(read_text("autosave.pk1"), kRectangleDesign);
    EXPECT_EQ(read_text("plans/kitchen.pk1"), kRectangleDesign);
    EXPECT_EQ(m.windowTitle(), "[kitchen.pk1] Floor Plan") << "saving never changes the caption";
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
    EXPECT_EQ(save_requests[0].initial_name, "myfloor.PK1");
    EXPECT_EQ(m.design.file_name, first.toStdString());
    EXPECT_TRUE(fs::exists(file("first.PK1")));
    EXPECT_EQ(read_text("autosave.pk1"), read_text("first.PK1"));
    // Cancelled: nothing written, the name stays.
    next_save.clear();
    fs::remove(file("autosave.pk1"));
    m.idm_saveas->trigger();
    settle();
    ASSERT_EQ(save_requests.size(), 2u);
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
    next_save = existing;
    m.idm_saveas->trigger();
    settle();
    EXPECT_EQ(replace_questions, std::vector<QString>{existing});
    EXPECT_EQ(read_text("kitchen.PK1"), "keep me");
    EXPECT_FALSE(fs::exists(file("autosave.pk1")));
    EXPECT_EQ(m.design.file_name, "");

    replace_answer = true;
    m.idm_saveas->trigger();
    settle();
    EXPECT_EQ(replace_questions.size(), 2u);
    EXPECT_EQ(read_text("kitchen.PK1"), read_text("autosave.pk1"));
    EXPECT_EQ(m.design.file_name, existing.toStdString());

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
    ASSERT_EQ(::mkfifo(file("pipe").c_str(), 0644), 0);
    Tlevmain& m = start();
    next_open = QString::fromStdString(file("room.pk1").string());
    m.idm_open->trigger();
    settle();
    ASSERT_EQ(m.design.segment_count, 4);
    const std::string dll = read_text("quartel.dll");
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
        EXPECT_EQ(reported_messages()[0].rfind(QString::fromStdString(c.message).arg(path).toStdString(), 0), 0u)
            << reported_messages()[0];
    }
    EXPECT_TRUE(replace_questions.empty()) << "refused before the question";
    EXPECT_EQ(read_text("quartel.dll"), dll);
    EXPECT_EQ(read_text("lcolours.qvp"), "samples");
    EXPECT_EQ(read_text("room.pk1"), kRectangleDesign);
    EXPECT_TRUE(fs::is_fifo(file("pipe")));
    EXPECT_FALSE(fs::exists(file("autosave.pk1")));

    // The design saved over its own file is what saving is for.
    reported_messages().clear();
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
    auto last_folder = [&](const std::vector<FileRequest>& rs) {
        return fs::path(rs.back().directory.toStdString());
    };
    next_open = QString::fromStdString(file("plans/kitchen.pk1").string());
    m.idm_open->trigger();
    settle();
    EXPECT_TRUE(fs::equivalent(last_folder(open_requests), dir_));
    m.idm_saveas->trigger();  // cancelled
    settle();
    EXPECT_TRUE(fs::equivalent(last_folder(save_requests), file("plans")));
    next_save = QString::fromStdString(file("backup/kitchen.PK1").string());
    m.idm_saveas->trigger();
    settle();
    next_open.clear();
    m.idm_open->trigger();
    settle();
    EXPECT_TRUE(fs::equivalent(last_folder(open_requests), file("backup")));
    m.idm_save->trigger();  // myfloor.pk1 in the working directory
    settle();
    m.idm_open->trigger();
    settle();
    EXPECT_TRUE(fs::equivalent(last_folder(open_requests), dir_));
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
        other.setOption(QFileDialog::DontUseNativeDialog, true);
        other.setAcceptMode(QFileDialog::AcceptSave);
        other.selectFile("x.txt");
        static_cast<QDialog&>(other).accept();
    }
    Tlevmain& m = start();
    draw_rectangle();
    struct Seen {
        QString directory;
        bool confirms = true;
    };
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
    EXPECT_EQ(real_open_dialog(&m, {"Open", "Floor Layout|*.PK1", "PK1", "*.PK1", m.document.directory()}), "");
    inspect(save_seen);
    const QString remembered = QString::fromStdString(file("elsewhere/first.PK1").string());
    EXPECT_EQ(real_save_dialog(&m, {"Save As", "Floor Layout |*.PK1", "PK1", remembered, {}}), "");
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_TRUE(fs::equivalent(open_seen.directory.toStdString(), dir_)) << open_seen.directory.toStdString();
    EXPECT_TRUE(fs::equivalent(save_seen.directory.toStdString(), dir_))
        << save_seen.directory.toStdString() << ": a request without a folder starts in the program's";
    EXPECT_FALSE(save_seen.confirms) << "Save As asks itself";
}

TEST_F(FileCommands, SaveThenOpenGivesTheSameDesign) {
    Tlevmain& m = start();
    draw_rectangle();
    m.Metric1->trigger();
    m.design.material.sample_index = 7;
    m.design.style.stagger_style = 2;
    m.idm_save->trigger();
    settle();
    const DesignState saved = m.design;
    m.idm_new->trigger();
    next_open = QString::fromStdString(file("myfloor.pk1").string());
    m.idm_open->trigger();
    settle();
    ASSERT_EQ(m.design.segment_count, saved.segment_count);
    for (int i = 0; i < saved.segment_count; ++i) {
        EXPECT_EQ(m.design.segments[i].x1, saved.segments[i].x1);
        EXPECT_EQ(m.design.segments[i].y2, saved.segments[i].y2);
    }
    EXPECT_EQ(m.design.unit_system, kMetric);
    EXPECT_EQ(m.design.material.sample_index, 7);
    EXPECT_EQ(m.design.style.stagger_style, 2);
}

}  // namespace
}  // namespace plk
