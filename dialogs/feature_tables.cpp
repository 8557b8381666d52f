/*
 * Two dialogs edit a working copy of the design's room: Tobstaclesform edits its obstacles, and
 * Tdoorwaysform its doorways and pipes. Each copies design.room into room_ when built. Positions
 * are shown from the outline's top-left corner, in the design's units. A cell edit is written
 * straight into room_, then check_room_features runs again and any AppError appears in the red
 * message label. Tables are refilled with their signals blocked, through a queued call after each
 * edit. Only accept() copies room_ back, and only when the check passes, so Cancel discards every
 * change.
 */
#include "dialogs/feature_tables.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>

#include "design/length_input.h"
#include "design/length_text.h"
#include "design/outline.h"
#include "design/wall_edit.h"
#include "dialogs/dialog_widgets.h"
#include "platform/error.h"
#include "platform/numfmt.h"

namespace {

// Pixels are converted to feet and then formatted in the design's units. Every length cell in both
// dialogs goes through this.
QString length_cell(const plk::DesignState& d, double pixels) {
    return QString::fromStdString(plk::format_length(d, plk::pixels_to_feet(d, pixels)));
}

// A typed length in the design's units (a bare number is millimetres in
// Metric, inches in English), in canvas pixels.
double typed_pixels(const plk::DesignState& d, const QString& text) {
    // The edit handlers wrap this call and add the row's name in front of any AppError text.
    const double mm = plk::parse_length(
        text.toStdString(), d.unit_system == plk::kMetric ? plk::BareLength::Millimetre : plk::BareLength::Inch);
    return plk::mm_to_pixels(d, mm);
}

// Columns share the width equally, and a whole row is selected at a time, so currentRow() picks
// out the chosen item.
QTableWidget* make_table(QWidget* owner, const char* name, const QStringList& headers) {
    auto* t = new QTableWidget(0, static_cast<int>(headers.size()), owner);
    t->setObjectName(QString::fromLatin1(name));
    t->setHorizontalHeaderLabels(headers);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    return t;
}

// With autoDefault off, pressing Enter does not trigger these row buttons as the dialog's default.
QPushButton* make_row_button(QWidget* owner, QHBoxLayout* row, const QString& text, const QString& tip = {}) {
    auto* b = new QPushButton(text, owner);
    b->setAutoDefault(false);
    if (!tip.isEmpty()) b->setToolTip(tip);
    row->addWidget(b);
    return b;
}

// Only the editable flag is cleared, so the cell can be selected but not typed into. It holds the
// corner count, which follows from the corner list.
QTableWidgetItem* fixed_cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// The room's top-left, from which the tables measure.
void room_origin(const plk::DesignState& d, double& left, double& top) {
    // Non-finite outline bounds fall back to 0, so the offsets shown in the tables stay finite.
    const plk::OutlineBox box = plk::outline_box(d);
    left = std::isfinite(box.min_x) ? box.min_x : 0;
    top = std::isfinite(box.min_y) ? box.min_y : 0;
}

struct Box {
    double min_x, min_y, max_x, max_y;
};

// The bounds start from inverted infinities, so the first corner sets every side. Example: corners
// (2,5), (8,1) and (6,9) give 2..8 across and 1..9 down.
Box box_of(const plk::Obstacle& o) {
    Box b{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const plk::RoomPoint& p : o.corners) {
        b.min_x = std::min(b.min_x, p.x);
        b.min_y = std::min(b.min_y, p.y);
        b.max_x = std::max(b.max_x, p.x);
        b.max_y = std::max(b.max_y, p.y);
    }
    return b;
}

// The call runs later from the event loop on owner's behalf, and is dropped if owner is destroyed
// first.
void refill_later(QObject* owner, const std::function<void()>& fill) {
    // Refilled after Qt has finished with the edited item, which refilling deletes.
    QMetaObject::invokeMethod(owner, fill, Qt::QueuedConnection);
}

// QDialog::accept is virtual, so OK reaches each form's own accept(), which validates before
// closing.
QDialogButtonBox* add_ok_cancel(QDialog* dialog, QVBoxLayout* column) {
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    column->addWidget(box);
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

// A new item's default size in the design's pixels.
double default_pixels(const plk::DesignState& d, double mm) { return plk::mm_to_pixels(d, mm); }

}  // namespace

// ---- Obstacles ------------------------------------------------------------

Tobstaclesform::Tobstaclesform(plk::DesignState& design, QWidget* owner)
    : QDialog(owner), design_(design), room_(design.room) {
    setObjectName(QStringLiteral("obstaclesform"));
    setWindowTitle(QStringLiteral("Obstacles"));
    // The origin is read once, when the dialog opens. Every shown and typed position is relative
    // to it, so it must be set before fill_table.
    room_origin(design_, left_, top_);
    auto* column = new QVBoxLayout(this);

    auto* about = new QLabel(QStringLiteral("Fixed units and columns, where no floor is laid. Measured from the "
                                            "room's left and top walls."),
                             this);
    about->setWordWrap(true);
    column->addWidget(about);
    table = make_table(this, "table",
                       {QStringLiteral("From left"), QStringLiteral("From top"), QStringLiteral("Width"),
                        QStringLiteral("Depth"), QStringLiteral("Corners")});
    table->setToolTip(QStringLiteral("Changing From left or From top moves the obstacle; Width or Depth stretches it."));
    column->addWidget(table);
    auto* rows = new QHBoxLayout;
    addbutton = make_row_button(this, rows, QStringLiteral("&Add a rectangle"),
                                QStringLiteral("600 x 600 mm in the middle of the room, to size in the table."));
    deletebutton = make_row_button(this, rows, QStringLiteral("&Delete this obstacle"));
    column->addLayout(rows);

    column->addWidget(new QLabel(QStringLiteral("Corners of the chosen obstacle, in order:"), this));
    corners = make_table(this, "corners", {QStringLiteral("From left"), QStringLiteral("From top")});
    column->addWidget(corners);
    auto* corner_rows = new QHBoxLayout;
    addcornerbutton = make_row_button(this, corner_rows, QStringLiteral("Add a &corner after"),
                                      QStringLiteral("Halves the side after this corner."));
    deletecornerbutton = make_row_button(this, corner_rows, QStringLiteral("Delete this c&orner"));
    column->addLayout(corner_rows);

    message = plk::make_message_label(this, "message");
    column->addWidget(message);
    add_ok_cancel(this, column);

    connect(addbutton, &QPushButton::clicked, this, [this] { AddClick(); });
    connect(deletebutton, &QPushButton::clicked, this, [this] { DeleteClick(); });
    connect(addcornerbutton, &QPushButton::clicked, this, [this] { AddCornerClick(); });
    connect(deletecornerbutton, &QPushButton::clicked, this, [this] { DeleteCornerClick(); });
    // fill_table and fill_corners block their table's signals, so their own setItem calls never
    // reach these edit handlers.
    connect(table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { cell_edited(item); });
    connect(corners, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { corner_edited(item); });
    // Choosing another obstacle row refills the corner table for that obstacle.
    connect(table, &QTableWidget::currentCellChanged, this, [this] { fill_corners(); });

    resize(560, 520);
    fill_table();
    // Checking at once means a room that already fails shows its reason as soon as the dialog
    // opens.
    check();
}

// Returns -1 when no row is current or the row lies past the obstacle list. Callers test for a
// negative index before indexing room_.obstacles.
int Tobstaclesform::current_obstacle() const {
    const int r = table->currentRow();
    return r >= 0 && r < static_cast<int>(room_.obstacles.size()) ? r : -1;
}

// Signals are blocked, so setCurrentCell here does not emit currentCellChanged. That is why
// fill_corners is called explicitly once the block's scope ends.
void Tobstaclesform::fill_table() {
    {
        const QSignalBlocker quiet(table);
        const int current = table->currentRow();
        table->setRowCount(static_cast<int>(room_.obstacles.size()));
        for (int r = 0; r < table->rowCount(); ++r) {
            const plk::Obstacle& o = room_.obstacles[static_cast<std::size_t>(r)];
            const Box b = box_of(o);
            // Each row shows the obstacle's bounding box: its left and top from the room origin,
            // then its width and depth.
            table->setItem(r, 0, new QTableWidgetItem(length_cell(design_, b.min_x - left_)));
            table->setItem(r, 1, new QTableWidgetItem(length_cell(design_, b.min_y - top_)));
            table->setItem(r, 2, new QTableWidgetItem(length_cell(design_, b.max_x - b.min_x)));
            table->setItem(r, 3, new QTableWidgetItem(length_cell(design_, b.max_y - b.min_y)));
            table->setItem(r, 4, fixed_cell(QString::number(o.corners.size())));
        }
        // The previous selection is kept, clamped to the new row count. Example: with row 4
        // selected, deleting an obstacle leaves 3 rows and selects row 2.
        if (table->rowCount() > 0) table->setCurrentCell(std::clamp(current, 0, table->rowCount() - 1), 0);
    }
    fill_corners();
}

// Shows the corners of the current obstacle, or an empty table when no obstacle is chosen.
void Tobstaclesform::fill_corners() {
    const QSignalBlocker quiet(corners);
    const int o = current_obstacle();
    const int current = corners->currentRow();
    if (o < 0) {
        corners->setRowCount(0);
        return;
    }
    const plk::Obstacle& ob = room_.obstacles[static_cast<std::size_t>(o)];
    corners->setRowCount(static_cast<int>(ob.corners.size()));
    for (int r = 0; r < corners->rowCount(); ++r) {
        const plk::RoomPoint& p = ob.corners[static_cast<std::size_t>(r)];
        corners->setItem(r, 0, new QTableWidgetItem(length_cell(design_, p.x - left_)));
        corners->setItem(r, 1, new QTableWidgetItem(length_cell(design_, p.y - top_)));
    }
    // The previous corner row is kept where it still exists; no current row (-1) clamps to row 0.
    corners->setCurrentCell(std::clamp(current, 0, corners->rowCount() - 1), 0);
}

// Clears the message when the whole working copy passes check_room_features, and otherwise shows
// that check's text. It runs after every change, so the message follows the latest state.
void Tobstaclesform::check() {
    try {
        plk::check_room_features(design_, room_);
        message->clear();
    } catch (const plk::AppError& e) {
        message->setText(QString::fromUtf8(e.what()));
    }
}

// A row edit moves or resizes the whole obstacle rather than one corner. A text that cannot be
// read, or a size of zero or less, throws before anything is written.
void Tobstaclesform::cell_edited(QTableWidgetItem* item) {
    const int r = item->row();
    if (r < 0 || r >= static_cast<int>(room_.obstacles.size())) return;
    plk::Obstacle& o = room_.obstacles[static_cast<std::size_t>(r)];
    // Messages name the row, counted from 1.
    const std::string name = "Obstacle " + std::to_string(r + 1) + ": ";
    try {
        double v = 0;
        try {
            v = typed_pixels(design_, item->text());
        } catch (const plk::AppError& e) {
            throw plk::AppError(name + e.what());
        }
        const Box b = box_of(o);
        switch (item->column()) {
            case 0:
                // Moving shifts every corner by the same amount, so the shape is kept. Example: a
                // box starting at 500 px, left_ 100 and a typed 300 px add 100 + 300 - 500 = -100
                // to each x.
                for (plk::RoomPoint& p : o.corners) p.x += left_ + v - b.min_x;
                break;
            case 1:
                for (plk::RoomPoint& p : o.corners) p.y += top_ + v - b.min_y;
                break;
            case 2:
            case 3: {
                const bool across = item->column() == 2;
                const double old = across ? b.max_x - b.min_x : b.max_y - b.min_y;
                if (!(v > 0)) throw plk::AppError(name + "needs a size greater than 0.");
                // A box with no extent on this axis cannot be scaled, so the edit is ignored and
                // the refill shows the old size.
                if (!(old > 0)) break;
                // Scaling about the box's left or top edge keeps that edge in place. Example:
                // min_x 100, old width 50 and new width 100 move a corner at x 125 to 100 + 25 * 2
                // = 150.
                for (plk::RoomPoint& p : o.corners) {
                    if (across)
                        p.x = b.min_x + (p.x - b.min_x) * v / old;
                    else
                        p.y = b.min_y + (p.y - b.min_y) * v / old;
                }
                break;
            }
            // Only the read-only Corners column lands here; returning also skips the queued
            // refill.
            default:
                return;
        }
        check();
    } catch (const plk::AppError& e) {
        message->setText(QString::fromUtf8(e.what()));
    }
    // The refill runs after errors too, so a rejected text is replaced by the stored value.
    refill_later(this, [this] { fill_table(); });
}

// Sets one coordinate of the chosen corner as an absolute position from the room origin. Unlike
// the row edits, this changes the obstacle's shape.
void Tobstaclesform::corner_edited(QTableWidgetItem* item) {
    const int o = current_obstacle();
    const int r = item->row();
    if (o < 0) return;
    plk::Obstacle& ob = room_.obstacles[static_cast<std::size_t>(o)];
    if (r < 0 || r >= static_cast<int>(ob.corners.size())) return;
    try {
        double v = 0;
        try {
            v = typed_pixels(design_, item->text());
        } catch (const plk::AppError& e) {
            throw plk::AppError("Obstacle " + std::to_string(o + 1) + ", corner " + std::to_string(r + 1) + ": " +
                                e.what());
        }
        // Column 0 writes x relative to left_; any other column writes y relative to top_.
        plk::RoomPoint& p = ob.corners[static_cast<std::size_t>(r)];
        (item->column() == 0 ? p.x : p.y) = (item->column() == 0 ? left_ : top_) + v;
        check();
    } catch (const plk::AppError& e) {
        message->setText(QString::fromUtf8(e.what()));
    }
    // The whole obstacle table is refilled, because a moved corner can change the obstacle's
    // bounding box and so its row.
    refill_later(this, [this] { fill_table(); });
}

// Adds a 600 mm square centred on the outline's bounding box and selects it. The limit is checked
// first, so a full list is left unchanged.
void Tobstaclesform::AddClick() {
    if (room_.obstacles.size() >= plk::kMaxObstacles) {
        message->setText(QStringLiteral("A design holds at most %1 obstacles.").arg(plk::kMaxObstacles));
        return;
    }
    const plk::OutlineBox box = plk::outline_box(design_);
    const double side = default_pixels(design_, 600);
    const double cx = (box.min_x + box.max_x) / 2, cy = (box.min_y + box.max_y) / 2;
    const double x0 = cx - side / 2, y0 = cy - side / 2;
    // The corners run clockwise on screen from the top-left: top-left, top-right, bottom-right,
    // bottom-left.
    room_.obstacles.push_back({{{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}}});
    fill_table();
    // fill_table kept the old selection, so the new last row is selected here. Signals are no
    // longer blocked, so currentCellChanged refills the corners.
    table->setCurrentCell(table->rowCount() - 1, 0);
    check();
}

// The selection index stays where it was, so fill_table's clamping moves it to the next obstacle,
// or to the new last one.
void Tobstaclesform::DeleteClick() {
    const int o = current_obstacle();
    if (o < 0) return;
    room_.obstacles.erase(room_.obstacles.begin() + o);
    fill_table();
    check();
}

// Inserts the midpoint of the side from the chosen corner to the next, wrapping from the last
// corner to the first. Example: corners (0,0), (10,0), (10,10), (0,10) with row 3 chosen insert
// (0,5) after (0,10).
void Tobstaclesform::AddCornerClick() {
    const int o = current_obstacle();
    const int r = corners->currentRow();
    if (o < 0 || r < 0) return;
    plk::Obstacle& ob = room_.obstacles[static_cast<std::size_t>(o)];
    if (ob.corners.size() >= plk::kMaxObstacleCorners) {
        message->setText(QStringLiteral("Obstacle %1: an obstacle has at most %2 corners.")
                             .arg(o + 1)
                             .arg(plk::kMaxObstacleCorners));
        return;
    }
    const std::size_t i = static_cast<std::size_t>(r);
    const plk::RoomPoint a = ob.corners[i], b = ob.corners[(i + 1) % ob.corners.size()];
    ob.corners.insert(ob.corners.begin() + r + 1, {(a.x + b.x) / 2, (a.y + b.y) / 2});
    fill_table();
    // The new corner sits at r + 1; fill_table has just refilled the corner table, and this
    // selects it.
    corners->setCurrentCell(r + 1, 0);
    check();
}

void Tobstaclesform::DeleteCornerClick() {
    const int o = current_obstacle();
    const int r = corners->currentRow();
    if (o < 0 || r < 0) return;
    plk::Obstacle& ob = room_.obstacles[static_cast<std::size_t>(o)];
    // An obstacle is never left with fewer than three corners, so it stays a polygon.
    if (ob.corners.size() <= 3) {
        message->setText(QStringLiteral("Obstacle %1 needs at least 3 corners.").arg(o + 1));
        return;
    }
    ob.corners.erase(ob.corners.begin() + r);
    fill_table();
    check();
}

// The whole copy is checked again rather than trusting the last message. OK on an invalid room
// keeps the dialog open and shows the reason.
void Tobstaclesform::accept() {
    try {
        plk::check_room_features(design_, room_);
    } catch (const plk::AppError& e) {
        message->setText(QString::fromUtf8(e.what()));
        return;
    }
    design_.room = room_;
    QDialog::accept();
}

// ---- Doorways and pipes ---------------------------------------------------

Tdoorwaysform::Tdoorwaysform(plk::DesignState& design, plk::FeatureDefaults& defaults, QWidget* owner)
    : QDialog(owner), design_(design), defaults_(defaults), room_(design.room) {
    setObjectName(QStringLiteral("doorwaysform"));
    setWindowTitle(QStringLiteral("Doorways & Pipes"));
    // As in Tobstaclesform, only pipe positions are measured from this origin.
    room_origin(design_, left_, top_);
    auto* column = new QVBoxLayout(this);

    auto* door_about = new QLabel(QStringLiteral("Doorways: the floor runs on into the opening. Walls are numbered "
                                                 "as Edit > Walls lists them; the offset runs along the wall from "
                                                 "its first corner."),
                                  this);
    door_about->setWordWrap(true);
    column->addWidget(door_about);
    doorways = make_table(this, "doorways",
                          {QStringLiteral("Wall"), QStringLiteral("Offset"), QStringLiteral("Width"),
                           QStringLiteral("Depth"), QStringLiteral("Undercut")});
    doorways->setToolTip(QStringLiteral("Depth: through the wall. Undercut: under each door jamb."));
    column->addWidget(doorways);
    auto* door_rows = new QHBoxLayout;
    adddoorbutton = make_row_button(this, door_rows, QStringLiteral("&Add a doorway"),
                                    QStringLiteral("In the middle of the chosen doorway's wall, or of wall 1."));
    deletedoorbutton = make_row_button(this, door_rows, QStringLiteral("&Delete this doorway"));
    column->addLayout(door_rows);

    auto* pipe_about = new QLabel(QStringLiteral("Pipes through the floor: the centre measured from the room's left "
                                                 "and top walls, and the diameter."),
                                  this);
    pipe_about->setWordWrap(true);
    column->addWidget(pipe_about);
    pipes = make_table(this, "pipes",
                       {QStringLiteral("From left"), QStringLiteral("From top"), QStringLiteral("Diameter")});
    column->addWidget(pipes);
    auto* pipe_rows = new QHBoxLayout;
    addpipebutton = make_row_button(this, pipe_rows, QStringLiteral("Add a &pipe"),
                                    QStringLiteral("In the middle of the room, to place in the table."));
    deletepipebutton = make_row_button(this, pipe_rows, QStringLiteral("Delete this p&ipe"));
    column->addLayout(pipe_rows);

    message = plk::make_message_label(this, "message");
    column->addWidget(message);
    add_ok_cancel(this, column);

    connect(adddoorbutton, &QPushButton::clicked, this, [this] { AddDoorwayClick(); });
    connect(deletedoorbutton, &QPushButton::clicked, this, [this] { DeleteDoorwayClick(); });
    connect(addpipebutton, &QPushButton::clicked, this, [this] { AddPipeClick(); });
    connect(deletepipebutton, &QPushButton::clicked, this, [this] { DeletePipeClick(); });
    // fill_tables blocks both tables' signals, so refilling does not re-enter these handlers.
    connect(doorways, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { doorway_edited(item); });
    connect(pipes, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { pipe_edited(item); });

    resize(560, 520);
    fill_tables();
    check();
}

// Each table gets its own signal blocker. The doorway blocker ends with its scope before the pipe
// table is filled.
void Tdoorwaysform::fill_tables() {
    {
        const QSignalBlocker quiet(doorways);
        const int current = doorways->currentRow();
        doorways->setRowCount(static_cast<int>(room_.doorways.size()));
        for (int r = 0; r < doorways->rowCount(); ++r) {
            const plk::Doorway& w = room_.doorways[static_cast<std::size_t>(r)];
            // Doorway lengths run along and through the wall, so they are shown as plain lengths
            // with no origin subtracted.
            doorways->setItem(r, 0, new QTableWidgetItem(QString::number(w.wall)));
            doorways->setItem(r, 1, new QTableWidgetItem(length_cell(design_, w.offset)));
            doorways->setItem(r, 2, new QTableWidgetItem(length_cell(design_, w.width)));
            doorways->setItem(r, 3, new QTableWidgetItem(length_cell(design_, w.depth)));
            doorways->setItem(r, 4, new QTableWidgetItem(length_cell(design_, w.undercut)));
        }
        if (doorways->rowCount() > 0)
            doorways->setCurrentCell(std::clamp(current, 0, doorways->rowCount() - 1), 0);
    }
    const QSignalBlocker quiet(pipes);
    const int current = pipes->currentRow();
    pipes->setRowCount(static_cast<int>(room_.pipes.size()));
    for (int r = 0; r < pipes->rowCount(); ++r) {
        const plk::Pipe& p = room_.pipes[static_cast<std::size_t>(r)];
        pipes->setItem(r, 0, new QTableWidgetItem(length_cell(design_, p.x - left_)));
        pipes->setItem(r, 1, new QTableWidgetItem(length_cell(design_, p.y - top_)));
        pipes->setItem(r, 2, new QTableWidgetItem(length_cell(design_, p.diameter)));
    }
    if (pipes->rowCount() > 0) pipes->setCurrentCell(std::clamp(current, 0, pipes->rowCount() - 1), 0);
}

void Tdoorwaysform::check() {
    try {
        plk::check_room_features(design_, room_);
        message->clear();
    } catch (const plk::AppError& e) {
        message->setText(QString::fromUtf8(e.what()));
    }
}

// Column 0 takes a whole wall number from 1 to kMaxOutlineSegments. The other columns take
// lengths.
void Tdoorwaysform::doorway_edited(QTableWidgetItem* item) {
    const int r = item->row();
    if (r < 0 || r >= static_cast<int>(room_.doorways.size())) return;
    plk::Doorway& w = room_.doorways[static_cast<std::size_t>(r)];
    const std::string name = "Doorway " + std::to_string(r + 1) + ": ";
    try {
        if (item->column() == 0) {
            int wall = 0;
            try {
                wall = plk::parse_int(item->text().trimmed().toStdString());
            } catch (const plk::AppError&) {
                throw plk::AppError(name + "the wall is a whole number, as Edit > Walls numbers them.");
            }
            if (wall < 1 || wall > plk::kMaxOutlineSegments)
                throw plk::AppError(name + "the wall is counted from 1 to " +
                                    std::to_string(plk::kMaxOutlineSegments) + ".");
            w.wall = wall;
        } else {
            double v = 0;
            try {
                v = typed_pixels(design_, item->text());
            } catch (const plk::AppError& e) {
                throw plk::AppError(name + e.what());
            }
            // Columns 1 to 4 map to the doorway's length fields. Index 0 is unused because column
            // 0 is handled above, and any other column returns without writing.
            double* fields[] = {nullptr, &w.offset, &w.width, &w.depth, &w.undercut};
            if (item->column() < 1 || item->column() > 4) return;
            *fields[item->column()] = v;
        }
        check();
    } catch (const plk::AppError& e) {
        message->setText(QString::fromUtf8(e.what()));
    }
    refill_later(this, [this] { fill_tables(); });
}

// Positions are stored as the room origin plus the typed value; the diameter is stored as typed.
void Tdoorwaysform::pipe_edited(QTableWidgetItem* item) {
    const int r = item->row();
    if (r < 0 || r >= static_cast<int>(room_.pipes.size())) return;
    plk::Pipe& p = room_.pipes[static_cast<std::size_t>(r)];
    try {
        double v = 0;
        try {
            v = typed_pixels(design_, item->text());
        } catch (const plk::AppError& e) {
            throw plk::AppError("Pipe " + std::to_string(r + 1) + ": " + e.what());
        }
        switch (item->column()) {
            case 0: p.x = left_ + v; break;
            case 1: p.y = top_ + v; break;
            case 2: p.diameter = v; break;
            default: return;
        }
        check();
    } catch (const plk::AppError& e) {
        message->setText(QString::fromUtf8(e.what()));
    }
    refill_later(this, [this] { fill_tables(); });
}

// A new doorway goes on the chosen doorway's wall, or on wall 1, with its sizes taken from
// defaults_ in millimetres.
void Tdoorwaysform::AddDoorwayClick() {
    if (room_.doorways.size() >= plk::kMaxDoorways) {
        message->setText(QStringLiteral("A design holds at most %1 doorways.").arg(plk::kMaxDoorways));
        return;
    }
    const int r = doorways->currentRow();
    plk::Doorway w;
    w.wall = r >= 0 && r < static_cast<int>(room_.doorways.size()) ? room_.doorways[static_cast<std::size_t>(r)].wall
                                                                     : 1;
    w.width = default_pixels(design_, defaults_.door_width);
    w.depth = default_pixels(design_, defaults_.door_depth);
    w.undercut = default_pixels(design_, defaults_.door_undercut);
    const std::vector<plk::RoomPoint> corners = plk::room_corners(design_);
    // Wall n runs from corner n - 1 to corner n, and the last wall closes back to the first
    // corner.
    if (static_cast<std::size_t>(w.wall) <= corners.size()) {
        const plk::RoomPoint a = corners[static_cast<std::size_t>(w.wall - 1)];
        const plk::RoomPoint b = corners[static_cast<std::size_t>(w.wall) % corners.size()];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        // A wall narrower than the door gets a doorway of its whole length.
        w.width = std::min(w.width, length);
        // Centres the doorway on the wall. Example: a 3000 px wall and a 900 px door give offset
        // 1050.
        w.offset = std::max(0.0, (length - w.width) / 2);
    }
    room_.doorways.push_back(w);
    fill_tables();
    doorways->setCurrentCell(doorways->rowCount() - 1, 0);
    check();
}

void Tdoorwaysform::DeleteDoorwayClick() {
    const int r = doorways->currentRow();
    if (r < 0 || r >= static_cast<int>(room_.doorways.size())) return;
    room_.doorways.erase(room_.doorways.begin() + r);
    fill_tables();
    check();
}

// A new pipe goes at the centre of the outline's bounding box, with the default diameter.
void Tdoorwaysform::AddPipeClick() {
    if (room_.pipes.size() >= plk::kMaxPipes) {
        message->setText(QStringLiteral("A design holds at most %1 pipes.").arg(plk::kMaxPipes));
        return;
    }
    const plk::OutlineBox box = plk::outline_box(design_);
    room_.pipes.push_back({(box.min_x + box.max_x) / 2, (box.min_y + box.max_y) / 2,
                           default_pixels(design_, defaults_.pipe_diameter)});
    fill_tables();
    pipes->setCurrentCell(pipes->rowCount() - 1, 0);
    check();
}

void Tdoorwaysform::DeletePipeClick() {
    const int r = pipes->currentRow();
    if (r < 0 || r >= static_cast<int>(room_.pipes.size())) return;
    room_.pipes.erase(room_.pipes.begin() + r);
    fill_tables();
    check();
}

void Tdoorwaysform::accept() {
    try {
        plk::check_room_features(design_, room_);
    } catch (const plk::AppError& e) {
        message->setText(QString::fromUtf8(e.what()));
        return;
    }
    // defaults_ is a reference held by the caller, so the new sizes outlast this dialog. A
    // cancelled dialog changes neither the room nor the defaults.
    design_.room = room_;
    // The last doorway's and pipe's sizes are the next ones' on the drawing.
    if (!room_.doorways.empty()) {
        const plk::Doorway& w = room_.doorways.back();
        defaults_.door_width = plk::pixels_to_mm(design_, w.width);
        defaults_.door_depth = plk::pixels_to_mm(design_, w.depth);
        defaults_.door_undercut = plk::pixels_to_mm(design_, w.undercut);
    }
    if (!room_.pipes.empty()) defaults_.pipe_diameter = plk::pixels_to_mm(design_, room_.pipes.back().diameter);
    QDialog::accept();
}
