// Edit > Installer Rules...: the saw cut and the limits of the lengths typed.
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <cmath>

#include "design/installer_settings.h"
#include "dialogs/installer_rules_form.h"
#include "tests/dialogs/test_app.h"

namespace {

// The saw cut shown and typed in the design's units; an untouched field keeps
// the stored width (the text "3.8 mm" is not 3.81); a length in inches lands
// on whole micrometres, so typing the default back keeps the design plain.
TEST(InstallerRulesForm, SawCut) {
    const struct {
        const char* name;
        int units;
        const char* shown;
        const char* typed;  // nullptr: left as shown
        double stored;      // mm
    } cases[] = {
        {"metric, untouched", plk::kMetric, "3.8 mm", nullptr, 3.81},
        {"metric, a bare number is mm", plk::kMetric, "3.8 mm", "2.5", 2.5},
        {"metric, in inches", plk::kMetric, "3.8 mm", "1/8in", 3.175},
        {"metric, none", plk::kMetric, "3.8 mm", "0", 0},
        {"English, untouched", plk::kEnglish, "0.15\"", nullptr, 3.81},
        {"English, the default typed back", plk::kEnglish, "0.15\"", "0.15", 3.81},
        {"English, a bare number is inches", plk::kEnglish, "0.15\"", "1/8", 3.175},
        {"English, in mm", plk::kEnglish, "0.15\"", "4mm", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plk::DesignState d;
        d.unit_system = c.units;
        TinstallerRulesForm f(d, nullptr);
        EXPECT_EQ(f.saw_cut_edit->text().toStdString(), c.shown);
        if (c.typed) f.saw_cut_edit->setText(QString::fromLatin1(c.typed));
        f.OkClick();
        EXPECT_EQ(f.result(), QDialog::Accepted) << f.error_label->text().toStdString();
        EXPECT_EQ(d.installer.saw_cut_mm, c.stored);
        EXPECT_EQ(d.installer.is_default(), c.stored == plk::kDefaultSawCutMm);
        EXPECT_FALSE(d.installer.rules_set());  // a width, not a rule the classic plan is checked against
    }
}

// What the design file would refuse on opening is refused here first: no
// negative length, nothing but a length, nothing over 10 km, for the saw cut
// and the rule lengths alike. The dialog stays open and the design as it was.
TEST(InstallerRulesForm, RefusedLengths) {
    const struct {
        bool saw_cut;  // else the expansion gap
        const char* typed;
        const char* message;
    } cases[] = {
        {true, "-1mm", "Saw cut (with Kerf ticked): A length cannot be negative"},
        {true, "thin", "Saw cut (with Kerf ticked): "},
        {true, "", "Saw cut (with Kerf ticked): Enter a length"},
        {true, "11km", "Saw cut (with Kerf ticked): "},
        {true, "20000m", "Saw cut (with Kerf ticked): A length cannot be over 10 km"},
        {false, "20000m", "Expansion gap at the walls: A length cannot be over 10 km"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        plk::DesignState d;
        d.unit_system = plk::kMetric;
        TinstallerRulesForm f(d, nullptr);
        (c.saw_cut ? f.saw_cut_edit : f.length_edits[0])->setText(QString::fromLatin1(c.typed));
        f.OkClick();
        EXPECT_NE(f.result(), QDialog::Accepted);
        EXPECT_EQ(f.error_label->text().toStdString().rfind(c.message, 0), 0u) << f.error_label->text().toStdString();
        EXPECT_TRUE(d.installer.is_default());
    }
}

}  // namespace
