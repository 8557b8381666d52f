/*
 * Edits a copy of the design's walls, taken by walls_of at construction, in a two-column table of
 * length and direction. Cell edits, closing, inserting and deleting all change only that copy, set
 * edited_ on success and refill the table, which also shows the closing error. Failures go to the
 * message line. OK writes the copy back through apply_walls only when something was edited, and
 * stays open with the message if that fails; Cancel drops the copy.
 */
#include "dialogs/wallsform.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "design/length_input.h"
#include "design/length_text.h"
#include "dialogs/dialog_widgets.h"
#include "platform/error.h"
#include "platform/numfmt.h"

Twallsform::Twallsform(plk::DesignState& design, QWidget* owner)
    : QDialog(owner), design_(design), chain_(plk::walls_of(design)) {
    setObjectName(QStringLiteral("wallsform"));
    setWindowTitle(QStringLiteral("Walls"));
    auto* column = new QVBoxLayout(this);

    table = new QTableWidget(0, 2, this);
    table->setObjectName(QStringLiteral("table"));
    table->setHorizontalHeaderLabels({QStringLiteral("Length"), QStringLiteral("Direction (degrees)")});
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setToolTip(QStringLiteral("Direction: 0 = to the right, 90 = down."));
    column->addWidget(table);

    closing = new QLabel(this);
    closing->setObjectName(QStringLiteral("closing"));
    column->addWidget(closing);

    auto* buttons = new QHBoxLayout;
    closebutton = new QPushButton(QStringLiteral("&Close with the last wall"), this);
    insertbutton = new QPushButton(QStringLiteral("&Insert a wall after"), this);
    deletebutton = new QPushButton(QStringLiteral("&Delete this wall"), this);
    insertbutton->setToolTip(QStringLiteral("Splits this wall in two halves."));
    for (QPushButton* b : {closebutton, insertbutton, deletebutton}) {
        // With autoDefault off, Enter goes to the dialog's default button rather than to a focused
        // wall button.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    column->addLayout(buttons);
    connect(closebutton, &QPushButton::clicked, this, [this] { CloseClick(); });
    connect(insertbutton, &QPushButton::clicked, this, [this] { InsertClick(); });
    connect(deletebutton, &QPushButton::clicked, this, [this] { DeleteClick(); });

    message = plk::make_message_label(this, "message");
    column->addWidget(message);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    column->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, this, &Twallsform::accept);
    connect(box, &QDialogButtonBox::rejected, this, &Twallsform::reject);
    connect(table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { cell_edited(item); });

    resize(460, 420);
    fill_table();
}

void Twallsform::fill_table() {
    // Blocks itemChanged during the rebuild; otherwise each setItem would call cell_edited and
    // queue yet another refill.
    const QSignalBlocker quiet(table);
    // The old row is restored after the refill, clamped to 0..rows-1: -1 becomes 0, and an empty
    // table gives -1.
    const int current = table->currentRow();
    table->setRowCount(static_cast<int>(chain_.walls.size()));
    for (int r = 0; r < table->rowCount(); ++r) {
        const plk::Wall& w = chain_.walls[static_cast<std::size_t>(r)];
        // Lengths are kept in pixels; each is converted to feet and formatted in the design's
        // units.
        const std::string length = plk::format_length(design_, plk::pixels_to_feet(design_, w.length));
        table->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(length)));
        // Directions to a tenth of a degree; the stored angle keeps its digits
        // until the cell is edited.
        table->setItem(r, 1, new QTableWidgetItem(QString::fromStdString(plk::format_fixed(w.angle, 1))));
    }
    table->setCurrentCell(std::min(std::max(current, 0), table->rowCount() - 1), 0);
    closing->setText(QStringLiteral("Closing error: ") +
                     QString::fromStdString(plk::closing_error_text(design_, chain_)));
}

void Twallsform::show_message(const QString& text) { message->setText(text); }

void Twallsform::cell_edited(QTableWidgetItem* item) {
    const std::size_t r = static_cast<std::size_t>(item->row());
    // Ignores a row the chain does not have.
    if (r >= chain_.walls.size()) return;
    const std::string text = item->text().toStdString();
    try {
        if (item->column() == 0) {
            // A bare number means millimetres in metric designs and inches otherwise; the
            // millimetres are then converted to pixels.
            const double mm = plk::parse_length(
                text, design_.unit_system == plk::kMetric ? plk::BareLength::Millimetre : plk::BareLength::Inch);
            chain_.walls[r].length = plk::mm_to_pixels(design_, mm);
        } else {
            chain_.walls[r].angle = plk::parse_float_regional(text);
        }
        edited_ = true;
        show_message({});
    } catch (const plk::AppError& e) {
        show_message(QString::fromUtf8(e.what()));
    }
    // Refilled after Qt has finished with the edited item, which refilling deletes.
    QMetaObject::invokeMethod(this, [this] { fill_table(); }, Qt::QueuedConnection);
}

void Twallsform::CloseClick() {
    try {
        plk::close_with_last_wall(chain_);
        edited_ = true;
        show_message({});
    } catch (const plk::AppError& e) {
        show_message(QString::fromUtf8(e.what()));
    }
    // Refilled on failure too, so the table and closing error always match the chain.
    fill_table();
}

void Twallsform::InsertClick() {
    const int r = table->currentRow();
    if (r < 0) return;
    // Refused before trying once the chain holds kMaxOutlineSegments walls.
    if (chain_.walls.size() >= static_cast<std::size_t>(plk::kMaxOutlineSegments)) {
        show_message(QStringLiteral("The outline holds at most %1 walls.").arg(plk::kMaxOutlineSegments));
        return;
    }
    try {
        // A doorway across the split point that fits in neither half stops the split.
        plk::insert_wall_after(chain_, static_cast<std::size_t>(r));
    } catch (const plk::AppError& e) {
        show_message(QString::fromUtf8(e.what()));
        return;
    }
    edited_ = true;
    show_message({});
    fill_table();
    // Selects the new wall, one row below the split one.
    table->setCurrentCell(r + 1, 0);
}

void Twallsform::DeleteClick() {
    const int r = table->currentRow();
    // With no current row there is no wall to delete.
    if (r < 0) return;
    try {
        // A wall with a doorway is not deleted: the doorway would lose its place.
        plk::delete_wall(chain_, static_cast<std::size_t>(r));
    } catch (const plk::AppError& e) {
        show_message(QString::fromUtf8(e.what()));
        return;
    }
    edited_ = true;
    show_message({});
    fill_table();
}

void Twallsform::accept() {
    // Without edits OK closes and leaves the design untouched.
    if (edited_) {
        try {
            plk::apply_walls(design_, chain_);
        } catch (const plk::AppError& e) {
            show_message(QString::fromUtf8(e.what()));
            return;
        }
    }
    QDialog::accept();
}
