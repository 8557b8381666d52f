/*
 * Builds the Styles dialog at fixed pixel positions: three stagger pictures under a red frame, a
 * Kerf box, and a board picture with the saw cut B. Clicking a picture writes the style straight
 * into the design and moves the frame. OK then stores only the Kerf box, while reject restores the
 * style saved at construction. FormActivate runs once, on the first show, to place the frame and
 * tick the box from the design.
 */
#include "dialogs/styleform.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "design/installer_settings.h"
#include "dialogs/dialog_widgets.h"

#include <algorithm>

namespace {

QFont arial_bold(int pixels) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

// Bold 12-pixel label in the given text colour, resized to fit its text.
QLabel* coloured_label(QWidget* parent, const char* name, const QString& text, int left,
                       int top, const QColor& colour) {
    QLabel* label = plk::make_label(parent, name, text, left, top);
    label->setFont(arial_bold(12));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    label->adjustSize();
    return label;
}

}  // namespace

Tstyleform::Tstyleform(plk::DesignState& design, QWidget* owner)
    : QDialog(owner), design_(design), style_on_opening_(design.style.stagger_style) {
    setObjectName(QStringLiteral("styleform"));
    plk::make_fixed_dialog(this, QStringLiteral("Styles"), 322, 356);

    Label1 = plk::make_label(this, "Label1", QStringLiteral("0"), 68, 6);
    Label2 = plk::make_label(this, "Label2", QStringLiteral("1/2"), 154, 6);
    Label3 = plk::make_label(this, "Label3", QStringLiteral("1/3"), 246, 6);
    for (QLabel* l : {Label1, Label2, Label3}) {
        l->setFont(arial_bold(13));
        l->adjustSize();
    }

    // Picture i gets floor_pattern(i, …) at left 32, 124 or 216, so the array index equals the
    // stagger style that move_frame looks up.
    plk::PictureBox** pictures[] = {&Image1, &Image2, &Image3};
    const int lefts[] = {32, 124, 216};
    for (int i = 0; i < 3; ++i) {
        auto* box = new plk::PictureBox(plk::floor_pattern(i, 80, 45), this);
        box->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        box->setGeometry(lefts[i], 28, 80, 45);
        box->setCursor(Qt::PointingHandCursor);
        *pictures[i] = box;
    }
    // The frame lets clicks through to the picture under it.
    Shape1 = new plk::ShapeBox(this, Qt::red, 2);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    // Starts over the first picture; FormActivate moves it to the design's style.
    Shape1->setGeometry(32, 28, 80, 45);
    Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);

    kerfcheck = new QCheckBox(QStringLiteral("Kerf"), this);
    kerfcheck->setObjectName(QStringLiteral("kerfcheck"));
    kerfcheck->setGeometry(36, 120, 57, 17);
    kerfcheck->setFont(arial_bold(12));
    Label7 = plk::make_label(this, "Label7", QStringLiteral("L = AC - B"), 110, 120);
    Label7->setFont(arial_bold(12));
    Label7->adjustSize();

    Image5 = new plk::PictureBox(plk::board_picture(251, 60), this);
    Image5->setObjectName(QStringLiteral("Image5"));
    Image5->setGeometry(36, 146, 251, 60);
    coloured_label(this, "Label4", QStringLiteral("A"), 46, 150, Qt::yellow);
    coloured_label(this, "Label5", QStringLiteral("C"), 236, 150, Qt::yellow);
    Image4 = new plk::PictureBox(plk::saw_blade_picture(83, 85), this, true);
    Image4->setObjectName(QStringLiteral("Image4"));
    Image4->setGeometry(148, 186, 83, 85);
    // B: the saw cut the layout allows for when Kerf is ticked.
    Label6 = coloured_label(this, "Label6",
                            QStringLiteral("B = %1").arg(QString::fromStdString(plk::rule_length_text(
                                design_.installer.saw_cut_mm, design_.unit_system))),
                            126, 218, Qt::red);
    // Right-aligns Label6 to end at x 140, with its left edge never below 4: a 60-pixel label goes
    // to 80, a 150-pixel one would go to -10 and is held at 4.
    Label6->move(std::max(4, 140 - Label6->width()), 218);

    BitBtn1 = plk::make_button(this, "BitBtn1", QStringLiteral("OK"), 48, 282, 107, 57);
    BitBtn1->setDefault(true);
    cancel_button = plk::make_button(this, "cancel_button", QStringLiteral("Cancel"), 167, 282, 107, 57);
    // Tab order runs OK, Kerf, Cancel.
    setTabOrder(BitBtn1, kerfcheck);
    setTabOrder(kerfcheck, cancel_button);

    connect(Image1, &plk::PictureBox::clicked, this, [this] { Image1Click(); });
    connect(Image2, &plk::PictureBox::clicked, this, [this] { Image2Click(); });
    connect(Image3, &plk::PictureBox::clicked, this, [this] { Image3Click(); });
    // Only OK goes through plk::run_handler; the picture clicks call their handlers directly.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { plk::run_handler([this] { BitBtn1Click(); }); });
    connect(cancel_button, &QPushButton::clicked, this, &QDialog::reject);
}

void Tstyleform::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // activated_ limits FormActivate to the first show, so showing again does not reset a Kerf box
    // the user already changed.
    if (activated_) return;
    activated_ = true;
    FormActivate();
}

void Tstyleform::reject() {
    // The style clicked while the dialog was open is taken back.
    design_.style.stagger_style = style_on_opening_;
    QDialog::reject();
}

void Tstyleform::FormActivate() {
    move_frame();
    // Any non-zero kerf ticks the box; OK writes back only 0 or 1.
    kerfcheck->setChecked(design_.style.kerf != 0);
}

void Tstyleform::Image1Click() {
    design_.style.stagger_style = 0;
    move_frame();
}

void Tstyleform::Image2Click() {
    design_.style.stagger_style = 1;
    move_frame();
}

void Tstyleform::Image3Click() {
    design_.style.stagger_style = 2;
    move_frame();
}

void Tstyleform::BitBtn1Click() {
    design_.style.kerf = kerfcheck->isChecked() ? 1 : 0;
    // done(Accepted) closes without passing through reject, so the clicked style is kept.
    done(QDialog::Accepted);
}

void Tstyleform::move_frame() {
    const plk::PictureBox* pictures[] = {Image1, Image2, Image3};
    const int style = design_.style.stagger_style;
    // A stored style outside 0..2 would index past the three pictures, so the frame stays put.
    if (style < 0 || style > 2) return;
    Shape1->move(pictures[style]->pos());
}
