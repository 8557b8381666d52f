/*
 * Implements the shared dialog widgets, the child-making helpers and the pictures drawn in code.
 * PictureBox paints its stored image and turns mouse presses into pressed(), and a full left click
 * into clicked(). ShapeBox paints an optional fill and then a frame kept inside its bounds. The
 * make_* helpers create children with the given parent, so Qt deletes them along with it.
 * run_handler catches a std::exception from a signal handler and queues its text through
 * report_error_later. The picture functions paint into new QImages; sample_sheet_picture copies a
 * BMP's pixels, or draws numbered cells when reading throws AppError.
 */
#include "dialogs/dialog_widgets.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <cmath>
#include <exception>

#include "design/sample_sheet.h"
#include "dialogs/error_sink.h"
#include "platform/bmp.h"
#include "platform/error.h"

namespace plk {

// ---------------------------------------------------------------- PictureBox

PictureBox::PictureBox(const QImage& image, QWidget* parent, bool stretch)
    : QWidget(parent), image_(image), stretch_(stretch) {}

// Replacing the image does not repaint at once. update() schedules a paintEvent, and Qt merges
// repeated requests made in one event turn into a single paint.
void PictureBox::set_image(const QImage& image) {
    image_ = image;
    update();
}

// With stretch_ set, the image is scaled to the whole widget rect. Otherwise it is drawn at its
// own size from (0,0), clipped by the widget, and any area beyond it stays unpainted.
void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (stretch_)
        p.drawImage(rect(), image_);
    else
        p.drawImage(0, 0, image_);
}

// A left press is recorded so that mouseReleaseEvent can tell a click from a release that began
// elsewhere. pressed() is emitted for every button, with the position in widget coordinates.
void PictureBox::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) left_down_ = true;
    emit pressed(e->button(), e->position().toPoint());
}

// A click needs both the left press recorded by mousePressEvent and a release inside rect().
// left_down_ is cleared first, so a later stray release cannot emit clicked() again. Example:
// press at (5,5), drag to (-3,5) and release there, and no clicked() follows.
void PictureBox::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const bool was_down = left_down_;
    left_down_ = false;
    if (was_down && rect().contains(e->position().toPoint())) emit clicked();
}

// ------------------------------------------------------------------ ShapeBox

ShapeBox::ShapeBox(QWidget* parent, QColor pen, int pen_width, QColor fill)
    : QWidget(parent), pen_(pen), pen_width_(pen_width), fill_(fill) {}

// The fill is painted first, then four pen-coloured strips along the edges, so the frame covers
// the fill at the border.
void ShapeBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int w = width();
    const int h = height();
    if (w <= 0 || h <= 0) return;
    if (fill_.isValid()) p.fillRect(rect(), fill_);
    // The pen lies inside the shape's bounds, so a frame never paints outside it.
    const int pw = std::min({pen_width_, (w + 1) / 2, (h + 1) / 2});
    // Example: pen_width_ 5 on a 6 x 3 widget gives pw = min(5, 3, 2) = 2, so the top and bottom
    // strips overlap and pen covers the whole height. A zero or negative pen width draws no frame
    // and leaves only the fill.
    if (pw <= 0) return;
    p.fillRect(0, 0, w, pw, pen_);
    p.fillRect(0, h - pw, w, pw, pen_);
    p.fillRect(0, 0, pw, h, pen_);
    p.fillRect(w - pw, 0, pw, h, pen_);
}

// Only pressed() is emitted. ShapeBox handles no release, so it has no click signal.
void ShapeBox::mousePressEvent(QMouseEvent* e) {
    emit pressed(e->button(), e->position().toPoint());
}

// ------------------------------------------------------------------- helpers

void make_fixed_dialog(QDialog* dialog, const QString& caption, int width, int height) {
    dialog->setWindowTitle(caption);
    // CustomizeWindowHint together with only WindowTitleHint keeps the title bar but drops the
    // close, minimise and maximise buttons. MSWindowsFixedSizeDialogHint asks Windows for a
    // non-resizable frame.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::MSWindowsFixedSizeDialogHint);
    dialog->setFixedSize(width, height);
    dialog->setModal(true);
    // Children inherit a font set on the dialog unless they set their own. Every control made by
    // the helpers below therefore uses 11-pixel Arial.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    dialog->setFont(font);
}

// Only std::exception and its subclasses are caught. The text is queued rather than shown here, so
// no modal box runs while the signal that called the handler is still on the stack.
void run_handler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        report_error_later(e.what());
    }
}

// The label is placed by position, not by a layout. adjustSize() fits it to the text given here.
QLabel* make_label(QWidget* parent, const char* name, const QString& text, int left, int top) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(left, top);
    label->adjustSize();
    return label;
}

// The label starts empty and unplaced; the caller positions it or adds it to a layout.
QLabel* make_message_label(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    // QLabel draws its text in the palette's WindowText role, so changing only that role turns the
    // text red.
    QPalette red = label->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(red);
    return label;
}

// Every edit is a fixed 21 pixels high, whatever font the dialog uses.
QLineEdit* make_edit(QWidget* parent, const char* name, int left, int top, int width) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(left, top, width, 21);
    return edit;
}

QPushButton* make_button(QWidget* parent, const char* name, const QString& text, int left,
                         int top, int width, int height) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, top, width, height);
    return button;
}

// ------------------------------------------------------------------ pictures

namespace {

// Wood colours shared by the board, floor and grain drawings; kJoint draws joints and outlines.
const QColor kWood(206, 160, 104);
const QColor kWoodDark(150, 104, 60);
const QColor kJoint(70, 45, 25);

// Wavy grain lines across a board rectangle.
void draw_grain(QPainter& p, const QRectF& r, int lines, double phase) {
    // save/restore bracket the clip and pen, so the caller's painter state is unchanged after the
    // call.
    p.save();
    p.setClipRect(r);
    p.setPen(QPen(kWoodDark, 1));
    for (int i = 1; i <= lines; ++i) {
        // The lines are spaced evenly inside r. Example: lines = 4 and r 100 high put them 20, 40,
        // 60 and 80 below the top.
        const double y0 = r.top() + r.height() * i / (lines + 1);
        QPainterPath path;
        path.moveTo(r.left(), y0);
        // Each line is sampled every 4 pixels along a sine with amplitude 1.5 and a period of
        // about 56 pixels. phase and the line index i shift the wave, so neighbouring lines and
        // rows do not repeat one curve.
        for (double x = r.left(); x <= r.right(); x += 4)
            path.lineTo(x, y0 + 1.5 * std::sin((x + phase * 37 + i * 13) / 9.0));
        p.drawPath(path);
    }
    p.restore();
}

}  // namespace

// Draws on a transparent image. The face fills half the height, starting 15% down, with margins of
// 8 pixels on the left and 12 on the right so the 6-pixel offsets of the side and lid fit.
// Example: 200 x 100 gives a face from (8,15) to (188,65) and a lid rising to y = 10.
QImage board_picture(int width, int height) {
    QImage img(width, height, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double top = height * 0.15;
    const double h = height * 0.5;
    const double left = 8;
    const double right = width - 12;
    // Side face for a little depth.
    QPolygonF side;
    side << QPointF(left, top + h) << QPointF(right, top + h) << QPointF(right + 6, top + h - 5)
         << QPointF(right + 6, top - 5) << QPointF(right, top);
    // The side and lid are drawn before the face so the face covers their shared edges. The
    // outline is drawn last, with no brush.
    p.setPen(Qt::NoPen);
    p.setBrush(kWoodDark);
    p.drawPolygon(side);
    QPolygonF lid;
    lid << QPointF(left, top) << QPointF(left + 6, top - 5) << QPointF(right + 6, top - 5)
        << QPointF(right, top);
    p.setBrush(kWood.lighter(115));
    p.drawPolygon(lid);
    const QRectF face(left, top, right - left, h);
    p.setBrush(kWood);
    p.drawRect(face);
    draw_grain(p, face, 4, 0);
    p.setPen(QPen(kJoint, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(face);
    return img;
}

// Draws two stacks of 4 and 6 coins at 32% and 66% of the width. Each coin is a darker ellipse 2
// pixels lower under a lighter one, which shows its rim. Later coins sit 4.5 pixels higher and are
// drawn over earlier ones.
QImage coins_picture(int width, int height) {
    QImage img(width, height, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double rw = width * 0.36;
    const double rh = height * 0.16;
    struct Stack { double cx; int coins; };
    const Stack stacks[] = {{width * 0.32, 4}, {width * 0.66, 6}};
    for (const Stack& s : stacks) {
        for (int i = 0; i < s.coins; ++i) {
            // Example: height 60 gives rh 9.6, so the bottom coin's centre is at 60 - 9.6 - 3 =
            // 47.4 and the sixth coin's at 47.4 - 22.5 = 24.9.
            const double cy = height - rh - 3 - i * 4.5;
            p.setPen(QPen(QColor(140, 100, 20), 1));
            p.setBrush(QColor(212, 170, 50));
            p.drawEllipse(QPointF(s.cx, cy + 2), rw / 2, rh / 2);
            p.setBrush(QColor(244, 204, 80));
            p.drawEllipse(QPointF(s.cx, cy), rw / 2, rh / 2);
        }
    }
    return img;
}

// Five equal rows of boards, each board 45% of the width long. Style 1 shifts every other row by
// half a board. Style 2 cycles the shift through 0, 1/3 and 2/3 of a board. Any other style lines
// all the joints up.
QImage floor_pattern(int style, int width, int height) {
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(kWood);
    QPainter p(&img);
    const int rows = 5;
    const double row_h = static_cast<double>(height) / rows;
    const double board = width * 0.45;
    for (int r = 0; r < rows; ++r) {
        double offset = 0;
        if (style == 1) offset = (r % 2) ? board / 2 : 0;
        if (style == 2) offset = board * (r % 3) / 3.0;
        const QRectF row(0, r * row_h, width, row_h);
        p.fillRect(row, (r % 2) ? kWood : kWood.lighter(108));
        draw_grain(p, row, 1, r);
        p.setPen(QPen(kJoint, 1));
        p.drawLine(QPointF(0, row.top()), QPointF(width, row.top()));
        // End joints are drawn from the right edge leftwards, one board apart, starting offset
        // pixels in. Example: width 100, style 1, row 1 gives board 45 and offset 22.5, so joints
        // fall at 77.5 and 32.5.
        for (double x = width - offset; x > 0; x -= board)
            p.drawLine(QPointF(x, row.top()), QPointF(x, row.bottom()));
    }
    p.setPen(QPen(kJoint, 1));
    p.setBrush(Qt::NoBrush);
    // width - 1 and height - 1 keep the 1-pixel outline inside the image.
    p.drawRect(0, 0, width - 1, height - 1);
    return img;
}

// The blade is a 24-tooth polygon. Each tooth alternates an inner point at its start angle with an
// outer tip 0.7 of a tooth later, giving a long sloped back and a short steep front. The hub and
// the white centre hole are circles at 45% and 12% of the outer radius.
QImage saw_blade_picture(int width, int height) {
    QImage img(width, height, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(width / 2.0, height / 2.0);
    // The radius fits the smaller side, less 1 pixel for the pen. Example: 64 x 48 gives outer 23
    // and inner 19.32.
    const double outer = std::min(width, height) / 2.0 - 1;
    const double inner = outer * 0.84;
    const int teeth = 24;
    QPolygonF blade;
    for (int i = 0; i < teeth; ++i) {
        const double a0 = 2 * M_PI * i / teeth;
        const double a1 = 2 * M_PI * (i + 0.7) / teeth;
        blade << QPointF(c.x() + inner * std::cos(a0), c.y() + inner * std::sin(a0))
              << QPointF(c.x() + outer * std::cos(a1), c.y() + outer * std::sin(a1));
    }
    p.setPen(QPen(QColor(80, 80, 90), 1));
    p.setBrush(QColor(190, 194, 200));
    p.drawPolygon(blade);
    p.setBrush(QColor(160, 164, 172));
    p.drawEllipse(c, outer * 0.45, outer * 0.45);
    p.setBrush(Qt::white);
    p.drawEllipse(c, outer * 0.12, outer * 0.12);
    return img;
}

QImage sample_sheet_picture(const std::string& path, int width, int height, int cell_w,
                            int cell_h) {
    // The image starts white, so a sheet smaller than width x height leaves white margins. A
    // larger sheet is cut to its top-left part.
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    try {
        // An AppError thrown here falls through to the placeholder cells below. Any other
        // exception propagates to the caller.
        const Bitmap sheet = read_bmp(path, BmpLimit{kMaxSamplePictureSide, kMaxSamplePicturePixels});
        const int w = std::min(width, sheet.width());
        const int h = std::min(height, sheet.height());
        for (int y = 0; y < h; ++y) {
            // Format_RGB32 holds one QRgb per pixel, so each scan line can be written as a QRgb
            // array indexed by x.
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const Color c = sheet.pixel(x, y);
                line[x] = qRgb(red_of(c), green_of(c), blue_of(c));
            }
        }
        return img;
    } catch (const AppError&) {
        // No sheet beside the program: numbered cells keep the picker usable.
    }
    QPainter p(&img);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    const int columns = 4;
    // Rows are rounded up so a partial last row is still drawn. Example: height 100 and cell_h 30
    // give 4 rows, numbered 1-4, 5-8, 9-12 and 13-16.
    const int rows = (height + cell_h - 1) / cell_h;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int n = r * columns + c + 1;
            const QRect cell(c * cell_w, r * cell_h, cell_w, cell_h);
            // The shade varies from cell to cell between 120 and 229. Example: cell 1 gives 120 +
            // 37 = 157, painted as (157, 117, 78).
            const int shade = 120 + (n * 37) % 110;
            p.fillRect(cell, QColor(shade, shade * 3 / 4, shade / 2));
            p.setPen(QColor(60, 40, 20));
            p.drawRect(cell.adjusted(0, 0, -1, -1));
            p.setPen(Qt::white);
            p.drawText(cell, Qt::AlignCenter, QString::number(n));
        }
    }
    return img;
}

}  // namespace plk
