/*
 * Shows the design's installer settings in a modal form and, on OK, reads them back into a copy
 * that replaces the design's settings only when every field reads. The constructor records the
 * text it puts in each length field (shown_, saw_cut_shown_), and OkClick compares the typed text
 * with it, so a field left alone keeps its stored value rather than the rounded text. Every length
 * is read through read_length, which names the field in its error. Any AppError raised while
 * reading lands in OkClick's handler, which shows it in error_label and leaves the dialog open.
 */
#include "dialogs/installer_rules_form.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "design/installer_settings.h"
#include "design/length_input.h"
#include "dialogs/dialog_widgets.h"
#include "platform/error.h"
#include "platform/numfmt.h"

namespace {

// The four rule lengths in the one order shared by the name and caption tables below, length_edits
// and shown_: index i means the same rule in each.
const plk::RuleLength kLengths[4] = {plk::RuleLength::Gap, plk::RuleLength::MinPiece, plk::RuleLength::MinOffset,
                                     plk::RuleLength::MinRip};
const char* const kLengthNames[4] = {"gap_edit", "min_piece_edit", "min_offset_edit", "min_rip_edit"};
const char* const kLengthCaptions[4] = {"Expansion gap at the walls:", "Shortest piece:",
                                        "Least end-joint offset between rows:", "Narrowest first and last row:"};
const char* const kSawCutCaption = "Saw cut (with Kerf ticked):";

// A length typed in the field with `caption`: refused, with the caption
// named, when it is not a length or longer than a design keeps.
double read_length(const QLineEdit* edit, const char* caption, plk::BareLength bare) {
    // The caption minus its last character, the colon, so that "Shortest piece:" reads as
    // "Shortest piece: <reason>" in the error.
    QString name = QString::fromLatin1(caption);
    name.chop(1);
    try {
        // bare sets the unit a plain number is read in. Both a parse failure and the over-limit
        // throw below reach the catch and are rethrown with the field's name in front.
        const double mm = plk::parse_length(edit->text().trimmed().toStdString(), bare);
        if (mm > plk::kMaxRuleLength) throw plk::AppError("A length cannot be over 10 km");
        return mm;
    } catch (const plk::AppError& e) {
        throw plk::AppError(name.toStdString() + ": " + e.what());
    }
}

QLineEdit* length_edit(QWidget* parent, const char* name, const QString& text, bool metric) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setText(text);
    // The tooltip matches the bare unit OkClick passes: millimetres in metric designs, inches
    // otherwise.
    e->setToolTip(metric ? QStringLiteral("A length; a plain number is millimetres")
                         : QStringLiteral("A length; a plain number is inches"));
    return e;
}

}  // namespace

TinstallerRulesForm::TinstallerRulesForm(plk::DesignState& design, QWidget* owner)
    : QDialog(owner), design_(design) {
    setObjectName(QStringLiteral("installer_rules_form"));
    setWindowTitle(QStringLiteral("Installer Rules"));
    setModal(true);
    const plk::InstallerSettings& s = design.installer;
    const bool metric = design.unit_system == plk::kMetric;

    auto* form = new QFormLayout;
    plan_box = new QComboBox(this);
    plan_box->setObjectName(QStringLiteral("plan_box"));
    plan_box->addItems({QStringLiteral("Classic (the board walk)"), QStringLiteral("Installer (laying rules, fewest boards)")});
    // Only kInstallerPlan selects the second entry; any other stored plan shows as Classic.
    plan_box->setCurrentIndex(s.plan == plk::kInstallerPlan ? 1 : 0);
    // Wide enough for the longest choice, closing bracket included.
    plan_box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    form->addRow(QStringLiteral("Plan:"), plan_box);
    for (int i = 0; i < 4; ++i) {
        // Each field's text is kept in shown_ as well, for OkClick's untouched test.
        shown_[i] = QString::fromStdString(plk::rule_length_text(plk::rule_mm(s, kLengths[i], design.unit_system),
                                                                 design.unit_system));
        length_edits[i] = length_edit(this, kLengthNames[i], shown_[i], metric);
        form->addRow(QString::fromLatin1(kLengthCaptions[i]), length_edits[i]);
    }
    direction_box = new QComboBox(this);
    direction_box->setObjectName(QStringLiteral("direction_box"));
    direction_box->addItems({QStringLiteral("Along x (across the screen)"), QStringLiteral("Along y (down the screen)"),
                             QStringLiteral("Automatic (fewer boards)")});
    // Index 1 is rows along y, 2 is automatic, and any other stored direction shows as along x;
    // OkClick maps the index back the same way.
    direction_box->setCurrentIndex(s.direction == plk::kRowsAlongY ? 1 : s.direction == plk::kRowsAuto ? 2 : 0);
    direction_box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    form->addRow(QStringLiteral("Rows:"), direction_box);
    spare_edit = new QLineEdit(this);
    spare_edit->setObjectName(QStringLiteral("spare_edit"));
    // Printed with format_file_number so that OkClick reads it back with the matching
    // parse_file_number.
    spare_edit->setText(QString::fromStdString(plk::format_file_number(s.spare_percent)));
    form->addRow(QStringLiteral("Spare boards (%):"), spare_edit);
    saw_cut_shown_ = QString::fromStdString(plk::rule_length_text(s.saw_cut_mm, design.unit_system));
    saw_cut_edit = length_edit(this, "saw_cut_edit", saw_cut_shown_, metric);
    form->addRow(QString::fromLatin1(kSawCutCaption), saw_cut_edit);

    error_label = plk::make_message_label(this, "error_label");

    ok_button = new QPushButton(QStringLiteral("OK"), this);
    ok_button->setObjectName(QStringLiteral("ok_button"));
    ok_button->setDefault(true);
    cancel_button = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_button->setObjectName(QStringLiteral("cancel_button"));
    // OK goes through OkClick, which calls accept only when every field reads; Cancel rejects at
    // once.
    connect(ok_button, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(cancel_button, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_button);
    buttons->addWidget(cancel_button);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(error_label);
    top->addLayout(buttons);
}

void TinstallerRulesForm::OkClick() {
    // Works on a copy, so a refused OK leaves design_.installer as it was.
    plk::InstallerSettings s = design_.installer;
    const plk::BareLength bare =
        design_.unit_system == plk::kMetric ? plk::BareLength::Millimetre : plk::BareLength::Inch;
    try {
        for (int i = 0; i < 4; ++i) {
            // Untouched: a default stays the unit system's default.
            if (length_edits[i]->text().trimmed() == shown_[i]) continue;
            s.length(kLengths[i]) = read_length(length_edits[i], kLengthCaptions[i], bare);
        }
        std::string spare = spare_edit->text().trimmed().toStdString();
        // A trailing percent sign is allowed: "5%" reads as 5.
        if (!spare.empty() && spare.back() == '%') spare.pop_back();
        double v = -1;
        try {
            // A text that does not parse leaves v at -1, so the range test below refuses it with
            // the one percent message.
            v = plk::parse_file_number(spare);
        } catch (const plk::AppError&) {
        }
        // Written as a negated range so that a NaN result is refused too.
        if (!(v >= 0 && v <= 100)) throw plk::AppError("Spare boards must be between 0 and 100 percent");
        s.spare_percent = v;
        // Untouched: the width as stored, not the rounded text ("3.8 mm" for 3.81).
        if (saw_cut_edit->text().trimmed() != saw_cut_shown_)
            s.saw_cut_mm = plk::whole_micrometres(read_length(saw_cut_edit, kSawCutCaption, bare));
    } catch (const plk::AppError& e) {
        // Only the first failing field is reported, since the first throw ends the loop.
        error_label->setText(QString::fromStdString(e.what()));
        return;
    }
    // The two boxes are read only after every typed field has passed, so they cannot half-apply.
    s.plan = plan_box->currentIndex() == 1 ? plk::kInstallerPlan : plk::kClassicPlan;
    const int dir = direction_box->currentIndex();
    s.direction = dir == 1 ? plk::kRowsAlongY : dir == 2 ? plk::kRowsAuto : plk::kRowsAlongX;
    design_.installer = s;
    // Closes the dialog with Accepted.
    accept();
}
