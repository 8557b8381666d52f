// The Edit menu's dialogs and layout commands driven from the window.
#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>

#include "dialogs/materialform.h"
#include "dialogs/styleform.h"
#include "tests/app/window_fixture.h"

namespace plk {
namespace {

// Puts a script named imgview first on PATH; the script writes its arguments to viewer_args.txt,
// so the test can see how the viewer was started.
struct LayoutCommands : WindowTest {
    void SetUp() override {
        WindowTest::SetUp();
        // A picture viewer that records its arguments, found on PATH.
        viewer_dir_ = file("viewer");
        fs::create_directory(viewer_dir_);
        {
            std::ofstream script(viewer_dir_ / "imgview");
            // echo joins the arguments with spaces and adds a newline, which is why the expected
            // file reads "fdraw.gif\n".
            script << "#!/bin/sh\necho \"$@\" > \"" << file("viewer_args.txt").string() << "\"\n";
        }
        // Without execute permission the script could not be started as the viewer.
        fs::permissions(viewer_dir_ / "imgview", fs::perms::owner_all);
        const char* old = std::getenv("PATH");
        // A PATH that was not set counts as empty; TearDown writes the saved value back.
        old_path_ = old != nullptr ? old : "";
        ::setenv("PATH", (viewer_dir_.string() + ":" + old_path_).c_str(), 1);
    }
    void TearDown() override {
        ::setenv("PATH", old_path_.c_str(), 1);
        WindowTest::TearDown();
    }
    // Empty lines are dropped, so blank lines in the memo do not count toward the expected totals.
    std::vector<std::string> memo_lines() const {
        std::vector<std::string> lines;
        for (const QString& l : w->Memo1->toPlainText().split('\n', Qt::SkipEmptyParts))
            lines.push_back(l.toStdString());
        return lines;
    }
    fs::path viewer_dir_;
    std::string old_path_;
};

TEST_F(LayoutCommands, LayoutFillsTheMemoTheSameEachTimeAndEnablesViewDrawing) {
    write_file("room.pk1", kRectangleDesign);
    Tlevmain& m = start();
    next_open = QString::fromStdString(file("room.pk1").string());
    m.idm_open->trigger();
    ASSERT_TRUE(m.idm_layout->isEnabled());
    m.idm_layout->trigger();
    settle();
    const std::vector<std::string> first = memo_lines();
    // The rectangle design yields five non-empty memo lines, and running the layout a second time
    // must repeat them exactly.
    EXPECT_EQ(first.size(), 5u);
    EXPECT_TRUE(m.Memo1->isVisible());
    EXPECT_TRUE(m.idm_pricecalc->isEnabled());
    EXPECT_FALSE(m.dimlabel->isVisible());
    m.idm_layout->trigger();
    settle();
    EXPECT_EQ(memo_lines(), first);
    EXPECT_TRUE(reported_messages().empty());

    // New and Open disable "&View Drawing" again.
    m.idm_new->trigger();
    EXPECT_FALSE(m.idm_pricecalc->isEnabled());
    m.idm_open->trigger();
    m.idm_layout->trigger();
    EXPECT_TRUE(m.idm_pricecalc->isEnabled());
    m.idm_open->trigger();
    EXPECT_FALSE(m.idm_pricecalc->isEnabled());
}

TEST_F(LayoutCommands, ViewDrawingSavesThePictureAndStartsTheViewerOnIt) {
    Tlevmain& m = start();
    draw_rectangle();
    m.idm_layout->trigger();
    settle();
    m.idm_pricecalc->trigger();
    settle();
    EXPECT_TRUE(fs::exists(file("fdraw.gif")));
    // The viewer receives only the bare picture name, not a full path.
    EXPECT_EQ(read_text("viewer_args.txt"), "fdraw.gif\n");
    EXPECT_EQ(memo_lines().size(), 5u);
}

TEST_F(LayoutCommands, MaterialAndStyleDialogsRunModallyFromTheMenu) {
    Tlevmain& m = start();
    // A design whose derived stagger disagrees with its style (as after Open).
    m.design.style.stagger_style = 2;
    m.design.style.stagger_on = 1;
    m.design.style.stagger_divisor = 2;
    QStringList seen;
    // Each call queues a 50 ms timer that presses BitBtn1 on whatever modal is showing. It is
    // queued before each trigger because the trigger blocks until its dialog closes.
    auto press_ok_on_modal = [&] {
        QTimer::singleShot(50, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr) return;
            seen << modal->windowTitle();
            if (auto* ok = modal->findChild<QPushButton*>("BitBtn1")) ok->click();
        });
    };
    press_ok_on_modal();
    m.idm_material->trigger();
    press_ok_on_modal();
    m.idm_style->trigger();
    settle();
    EXPECT_EQ(seen, (QStringList{"Material", "Styles"}));
    EXPECT_EQ(m.design.style.stagger_divisor, 3) << "derived again after the style dialog";
    // Both dialogs were closed, so none is left open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace plk
