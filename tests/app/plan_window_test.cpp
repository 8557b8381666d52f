// Edit > Installer Rules..., File > Export Cut List... and the layout
// commands with the installer plan, driven from the window.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "dialogs/installer_rules_form.h"
#include "tests/app/window_fixture.h"

namespace plk {
namespace {

struct PlanWindow : WindowTest {
    // Runs Edit > Installer Rules... with `act` done on the open dialog.
    void with_rules_dialog(const std::function<void(TinstallerRulesForm&)>& act) {
        bool seen = false;
        QTimer::singleShot(50, [&] {
            auto* f = qobject_cast<TinstallerRulesForm*>(QApplication::activeModalWidget());
            if (f == nullptr) return;
            seen = true;
            act(*f);
            if (f->isVisible()) f->reject();
        });
        w->idm_rules->trigger();
        settle();
        EXPECT_TRUE(seen) << "the dialog did not open";
    }
    std::vector<std::string> memo_lines() const {
        std::vector<std::string> lines;
        for (const QString& l : w->Memo1->toPlainText().split('\n', Qt::SkipEmptyParts))
            lines.push_back(l.toStdString());
        return lines;
    }
};

TEST_F(PlanWindow, RulesDialogStoresOnOkAndNotOnCancel) {
    write_file("room.pk1", kRectangleDesign);
    Tlevmain& m = start();
    next_open = QString::fromStdString(file("room.pk1").string());
    m.idm_open->trigger();

    // Lengths shown in the design's units (English here).
    with_rules_dialog([](TinstallerRulesForm& f) {
        EXPECT_EQ(f.length_edits[0]->text(), QStringLiteral("3/8\""));
        EXPECT_EQ(f.length_edits[1]->text(), QStringLiteral("12\""));
        f.plan_box->setCurrentIndex(1);
        f.length_edits[0]->setText(QStringLiteral("1/2"));  // a bare number is inches
        QTest::mouseClick(f.cancel_button, Qt::LeftButton);
    });
    EXPECT_TRUE(m.design.installer.is_default());

    with_rules_dialog([](TinstallerRulesForm& f) {
        f.length_edits[3]->setText(QStringLiteral("-2in"));
        QTest::mouseClick(f.ok_button, Qt::LeftButton);
        EXPECT_TRUE(f.isVisible());  // refused: stays open and says why
        EXPECT_TRUE(f.error_label->text().startsWith(QStringLiteral("Narrowest first and last row: ")))
            << f.error_label->text().toStdString();
        f.length_edits[3]->setText(QStringLiteral("2\""));
        f.plan_box->setCurrentIndex(1);
        f.length_edits[0]->setText(QStringLiteral("1/2"));
        f.direction_box->setCurrentIndex(2);
        f.spare_edit->setText(QStringLiteral("5"));
        QTest::mouseClick(f.ok_button, Qt::LeftButton);
        EXPECT_FALSE(f.isVisible());
    });
    const InstallerSettings& s = m.design.installer;
    EXPECT_EQ(s.plan, kInstallerPlan);
    EXPECT_EQ(s.gap_mm, std::optional<double>(12.7));
    // Untouched, or typed back as shown: still the unit system's default.
    EXPECT_FALSE(s.min_piece_mm.has_value());
    EXPECT_FALSE(s.min_rip_mm.has_value());
    EXPECT_EQ(s.direction, kRowsAuto);
    EXPECT_EQ(s.spare_percent, 5);

    // Layout makes the installer plan: five lines, then the plan line.
    m.idm_layout->trigger();
    settle();
    const std::vector<std::string> lines = memo_lines();
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[5].rfind("Installer plan: ", 0), 0u) << lines[5];
    EXPECT_TRUE(m.idm_pricecalc->isEnabled());
    EXPECT_TRUE(reported_messages().empty());

    // Export Cut List writes the CSV where the save dialog says.
    next_save = QString::fromStdString(file("cut.csv").string());
    m.idm_cutlist->trigger();
    settle();
    ASSERT_FALSE(save_requests.empty());
    EXPECT_EQ(save_requests.back().caption, QStringLiteral("Export Cut List"));
    EXPECT_EQ(read_text("cut.csv").rfind("piece,row,board,x0_mm,y0_mm,x1_mm,y1_mm,length_mm,width_mm,from,offcut,shape\n1,",
                                         0),
              0u);
    // Cancelled: nothing written.
    next_save.clear();
    m.idm_cutlist->trigger();
    EXPECT_FALSE(fs::exists(file("cutlist.csv")));
}

}  // namespace
}  // namespace plk
