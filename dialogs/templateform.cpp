/*
 * Builds the New from Template dialog: a shape chooser, four side fields A to D, a hint and an
 * error line. Choosing a shape shows only the sides that shape uses and resets C and D to that
 * shape's defaults in the design's units. OK parses each used side into millimetres and hands them
 * to apply_template. A parse or template error is shown in the dialog and keeps it open.
 */
#include "dialogs/templateform.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "design/length_input.h"
#include "dialogs/dialog_widgets.h"
#include "platform/error.h"

namespace {

// One hint per shape, in the same order as the combo box entries; shape_changed indexes it by the
// current index, so both lists must keep the same length and order.
const char* const kHints[] = {
    "A: width, B: depth.",
    "A x B without its top right corner of C (wide) x D (deep).",
    "A x B with an opening C wide and D deep in the middle of the top side.",
    "A bar A wide and B deep, with a stem C wide and D long in the middle below it.",
    "A x B with a square column C a side, its corner D from the left and the top wall.",
    "A x B with an L-shaped kitchen block C deep along the top wall and down the left wall to D from the top.",
    "A x B with a doorway C wide in the bottom wall, D from the left wall (100 mm deep, 20 mm jamb "
    "undercut each side; Edit > Doorways & Pipes changes them).",
};

// Sides C and D of each shape, metric and English, put in when the shape is chosen.
struct CornerDefaults {
    const char* metric[2];
    const char* english[2];
};
// Indexed by shape like kHints; the sixth entry, L kitchen, puts 600mm and 2400mm, or 2' and 8',
// into C and D.
const CornerDefaults kCornerDefaults[] = {
    {{"1500mm", "1500mm"}, {"5'", "5'"}},   {{"1500mm", "1500mm"}, {"5'", "5'"}},
    {{"1500mm", "1500mm"}, {"5'", "5'"}},   {{"1500mm", "1500mm"}, {"5'", "5'"}},
    {{"300mm", "1500mm"}, {"1'", "5'"}},    {{"600mm", "2400mm"}, {"2'", "8'"}},
    {{"800mm", "600mm"}, {"2' 8\"", "2'"}},
};

}  // namespace

Ttemplateform::Ttemplateform(plk::DesignState& design, QWidget* owner) : QDialog(owner), design_(design) {
    setObjectName(QStringLiteral("templateform"));
    setWindowTitle(QStringLiteral("New from Template"));
    // Wide enough for its title and the longest shape's hint on two lines.
    setMinimumWidth(380);
    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    shapebox = new QComboBox(this);
    shapebox->setObjectName(QStringLiteral("shapebox"));
    shapebox->addItems({QStringLiteral("Rectangle"), QStringLiteral("L shape"), QStringLiteral("U shape"),
                        QStringLiteral("T shape"), QStringLiteral("Rectangle with a column"),
                        QStringLiteral("L kitchen"), QStringLiteral("Room with a door")});
    form->addRow(QStringLiteral("&Shape"), shapebox);
    const bool metric = design.unit_system == plk::kMetric;
    // A and B get these defaults only here; later shape changes leave what the user typed.
    const char* defaults[4] = {"4000mm", "3000mm", "1500mm", "1500mm"};
    const char* english[4] = {"13'", "10'", "5'", "5'"};
    for (int i = 0; i < 4; ++i) {
        sides[i] = new QLineEdit(QString::fromLatin1(metric ? defaults[i] : english[i]), this);
        sides[i]->setObjectName(QStringLiteral("side%1").arg(QChar('A' + i)));
        side_labels_[i] = new QLabel(QStringLiteral("&%1").arg(QChar('A' + i)), this);
        side_labels_[i]->setBuddy(sides[i]);
        form->addRow(side_labels_[i], sides[i]);
    }
    column->addLayout(form);
    hint = new QLabel(this);
    hint->setWordWrap(true);
    column->addWidget(hint);
    message = plk::make_message_label(this, "message");
    column->addWidget(message);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    column->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, this, &Ttemplateform::accept);
    connect(box, &QDialogButtonBox::rejected, this, &Ttemplateform::reject);
    connect(shapebox, &QComboBox::currentIndexChanged, this, [this] { shape_changed(); });
    // Called once directly so the first shape's hint, visible sides and C, D defaults are set
    // before showing; the signal fires only on later changes.
    shape_changed();
}

void Ttemplateform::shape_changed() {
    const int shape = shapebox->currentIndex();
    // Fields at index `used` and above are hidden together with their labels.
    const int used = plk::sides_used(static_cast<plk::RoomShape>(shape));
    for (int i = 0; i < 4; ++i) {
        sides[i]->setVisible(i < used);
        side_labels_[i]->setVisible(i < used);
    }
    hint->setText(QString::fromLatin1(kHints[shape]));
    const bool metric = design_.unit_system == plk::kMetric;
    // C and D are overwritten on every shape change, even when typed by the user or hidden.
    for (int i = 0; i < 2; ++i)
        sides[2 + i]->setText(QString::fromLatin1(metric ? kCornerDefaults[shape].metric[i]
                                                         : kCornerDefaults[shape].english[i]));
    message->clear();
    // Taller or shorter with its texts, so that none is cut off.
    adjustSize();
}

void Ttemplateform::accept() {
    const auto shape = static_cast<plk::RoomShape>(shapebox->currentIndex());
    // A number typed without a unit is read as millimetres in metric designs and as inches
    // otherwise.
    const plk::BareLength bare = design_.unit_system == plk::kMetric ? plk::BareLength::Millimetre : plk::BareLength::Inch;
    // Sides the shape does not use stay 0 in the RoomSides passed on.
    double mm[4] = {0, 0, 0, 0};
    try {
        for (int i = 0; i < plk::sides_used(shape); ++i) {
            try {
                mm[i] = plk::parse_length(sides[i]->text().toStdString(), bare);
            } catch (const plk::AppError& e) {
                // Prefixes the side letter, such as "Side C: ", to the parser's message and passes
                // it to the outer catch.
                throw plk::AppError(std::string("Side ") + char('A' + i) + ": " + e.what());
            }
        }
        plk::apply_template(design_, shape, plk::RoomSides{mm[0], mm[1], mm[2], mm[3]});
    } catch (const plk::AppError& e) {
        message->setText(QString::fromUtf8(e.what()));
        // Resizes so the new message text is not cut off.
        adjustSize();
        return;
    }
    // Reached only when every used side parsed and the template was applied.
    QDialog::accept();
}
