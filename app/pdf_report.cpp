/*
 * Paints the layout report on any paged device and turns it into PDF bytes or a PDF file.
 * paint_layout_report insets the page so no edge is nearer the paper than the least margin, paints
 * page 1 as either the site plan or the drawing page, then adds cut-list pages when the report has
 * pieces. pdf_report_bytes points a landscape QPdfWriter of the unit system's paper size at an
 * in-memory buffer and returns what was painted; write_pdf_report checks the path and writes those
 * bytes atomically. Lengths, paper size and scale bar all follow the report's unit system.
 */
#include "app/pdf_report.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <map>

#include "app/site_plan.h"
#include "design/length_text.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/numfmt.h"

namespace plk {

QFont report_font(double points, bool bold) {
    // The style hint lets Qt's font matching fall back to another sans-serif face where DejaVu
    // Sans is not installed.
    QFont f("DejaVu Sans");
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

namespace {

// About 3.2808 feet to the metre; scale_bar_for works in metres for metric designs and converts
// the chosen bar back to feet.
constexpr double kFeetPerMetre = 1 / 0.3048;

QString qs(const std::string& s) { return QString::fromStdString(s); }

// The drawing as an image sharing the bitmap's pixels (32-bit rows are
// B, G, R, 0: Format_RGB32); other depths are converted pixel by pixel.
QImage image_of(const Bitmap& b) {
    // This QImage does not own its pixels, so it is valid only while the bitmap lives;
    // paint_drawing_page copies the cropped part at once.
    if (b.bpp() == 32)
        return QImage(b.bits().data(), b.width(), b.height(), b.stride(), QImage::Format_RGB32);
    QImage image(b.width(), b.height(), QImage::Format_RGB32);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const Color c = b.pixel(x, y);
            image.setPixel(x, y, qRgb(red_of(c), green_of(c), blue_of(c)));
        }
    return image;
}

// Page 1, drawn inside `page`: the title on top; the drawing as large as it
// can be, with the scale bar under it; the estimate lines under the drawing
// or, when that leaves the drawing larger, in a column on its right.
void paint_drawing_page(QPainter& p, const QRectF& page, const LayoutReport& r) {
    const double gap = page.height() * 0.025;
    double top = page.top();

    p.setFont(report_font(16, true));
    const QFontMetricsF title_metrics(p.font(), p.device());
    p.drawText(QRectF(page.left(), top, page.width(), title_metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
               qs(r.name));
    top += title_metrics.height() + gap;

    const QFont line_font = report_font(11);
    const QFontMetricsF line_metrics(line_font, p.device());
    const double lines_height = line_metrics.lineSpacing() * static_cast<double>(r.lines.size());
    double lines_width = 0;
    for (const std::string& line : r.lines) lines_width = std::max(lines_width, line_metrics.horizontalAdvance(qs(line)));
    // Room for the scale bar is kept only when the report has a scale; without one the drawing may
    // use that height.
    const double bar_height = r.pixels_per_foot > 0 ? line_metrics.height() * 2.2 : 0;

    const QRect drawn = drawn_area(r.drawing);
    // Under the drawing sit the bar, the estimate lines and one gap; beside it the lines take
    // their widest width plus two gaps, and only the bar is taken from the height.
    const QRectF below_area(page.left(), top, page.width(), page.bottom() - top - bar_height - lines_height - gap);
    const QRectF beside_area(page.left(), top, page.width() - lines_width - 2 * gap, page.bottom() - top - bar_height);
    // The scale at which the drawn part fills the area in its tighter direction: drawn 1000×500 in
    // a 2000×800 area gives min(2, 1.6) = 1.6. Zero when nothing is drawn or the lines squeeze the
    // area out, which skips the picture.
    auto fit = [&](const QRectF& area) {
        if (drawn.isEmpty() || area.width() <= 0 || area.height() <= 0) return 0.0;
        return std::min(area.width() / drawn.width(), area.height() / drawn.height());
    };
    // A tie keeps the lines under the drawing.
    const bool beside = fit(beside_area) > fit(below_area);
    const double k = beside ? fit(beside_area) : fit(below_area);

    double below = top;
    double drawing_right = page.left();
    if (k > 0) {
        const QRectF target(page.left(), top, drawn.width() * k, drawn.height() * k);
        // Cropping to the non-white part drops the blank margins and also detaches the picture
        // from the bitmap's pixels.
        const QImage image = image_of(r.drawing).copy(drawn);
        // Shrinking keeps thin board lines visible when smoothed; the picture
        // is stored losslessly, as JPEG would smear its lines and labels.
        p.setRenderHint(QPainter::SmoothPixmapTransform, k < 1);
        p.setRenderHint(QPainter::LosslessImageRendering, true);
        p.drawImage(target, image);
        below = target.bottom() + gap / 2;
        drawing_right = target.right();

        if (r.pixels_per_foot > 0) {
            // The bar: a quarter of the drawing's width at most.
            paint_scale_bar(p, QPointF(target.left(), below), target.width() / 4, r.pixels_per_foot * k / kMmPerFoot,
                            r.unit_system);
            below += bar_height;
        }
    }

    p.setFont(line_font);
    p.setPen(Qt::black);
    // Beside: the lines start at the drawing's top, two gaps to its right. Below: they follow the
    // bar, or the title when no picture was drawn.
    QPointF at = beside ? QPointF(drawing_right + 2 * gap, top) : QPointF(page.left(), below + gap / 2);
    for (const std::string& line : r.lines) {
        p.drawText(QPointF(at.x(), at.y() + line_metrics.ascent()), qs(line));
        at.ry() += line_metrics.lineSpacing();
    }
}

// The piece's cut in a fitter's words ("rip to 137 mm"), when the report has them.
QString cut_text(const LayoutReport& r, const plan::Piece& piece) {
    // Piece numbers start at 1 and index both cuts and pieces; the text is used only when that
    // entry exists and the piece there carries the same number, else the cell is empty.
    const std::size_t i = static_cast<std::size_t>(piece.number - 1);
    return piece.number >= 1 && i < r.cuts.size() && r.pieces[i].number == piece.number ? qs(r.cuts[i]) : QString();
}

struct Column {
    const char* title;
    double share;  // of the table's width
    Qt::Alignment align;
};

// The shares add up to 1.00. The row texts in paint_cut_list are matched to these columns by
// position, so both must keep the same seven entries in the same order.
const Column kColumns[] = {
    {"Piece", 0.07, Qt::AlignRight},       {"Board", 0.07, Qt::AlignRight},
    {"Length", 0.13, Qt::AlignRight},      {"Width", 0.13, Qt::AlignRight},
    {"Cut from", 0.08, Qt::AlignHCenter},  {"Leaves offcut", 0.12, Qt::AlignHCenter},
    {"Cut", 0.40, Qt::AlignLeft},
};

// The cut-list pages: a heading and the column titles on every page, each
// row's pieces under a band naming the row.
void paint_cut_list(QPainter& p, QPagedPaintDevice& device, const QRectF& page, const LayoutReport& r) {
    // The map orders rows by ascending row number; within a row, pieces are sorted by their
    // number.
    std::map<int, std::vector<const plan::Piece*>> rows;
    for (const plan::Piece& piece : r.pieces) rows[piece.row].push_back(&piece);
    for (auto& [row, pieces] : rows)
        std::sort(pieces.begin(), pieces.end(),
                  [](const plan::Piece* a, const plan::Piece* b) { return a->number < b->number; });

    const QFont body = report_font(10);
    const QFont bold = report_font(10, true);
    const QFontMetricsF metrics(body, p.device());
    // Each table line is 1.35 times the font height, and each cell is inset one average character
    // width on both sides.
    const double line = metrics.height() * 1.35;
    const double pad = metrics.averageCharWidth();
    double y = 0;

    auto cell = [&](double left, double width, Qt::Alignment align, const QString& text) {
        p.drawText(QRectF(left + pad, y, width - 2 * pad, line), align | Qt::AlignVCenter, text);
    };
    // Every cut-list page follows another page.
    auto start_page = [&] {
        if (!device.newPage()) throw AppError("Cannot start a new page");
        y = page.top();
        p.setFont(report_font(14, true));
        const QFontMetricsF heading(p.font(), p.device());
        p.drawText(QRectF(page.left(), y, page.width(), heading.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QString("Cut list: %1").arg(qs(r.name)));
        y += heading.height() * 1.5;
        p.setFont(bold);
        double left = page.left();
        for (const Column& c : kColumns) {
            cell(left, page.width() * c.share, c.align, c.title);
            left += page.width() * c.share;
        }
        y += line;
        p.drawLine(QPointF(page.left(), y), QPointF(page.right(), y));
    };
    // True when `lines` more table lines fit above the page's bottom.
    auto room_for = [&](int lines) { return y + lines * line <= page.bottom(); };

    start_page();
    for (const auto& [row, pieces] : rows) {
        bool band_due = true;
        for (const plan::Piece* piece : pieces) {
            // A band needs at least one piece under it on the same page.
            if (!room_for(band_due ? 2 : 1)) {
                start_page();
                band_due = true;
            }
            if (band_due) {
                p.fillRect(QRectF(page.left(), y, page.width(), line), QColor(225, 225, 225));
                p.setFont(bold);
                // A band that is not over the row's first piece can only come from a page break,
                // so it is marked continued.
                const bool continued = piece != pieces.front();
                cell(page.left(), page.width(), Qt::AlignLeft,
                     QString("Row %1%2").arg(row).arg(continued ? " (continued)" : ""));
                y += line;
                band_due = false;
            }
            p.setFont(body);
            const QString texts[] = {QString::number(piece->number), QString::number(piece->board),
                                     cut_length_text(piece->length, r.unit_system),
                                     cut_length_text(piece->width, r.unit_system), qs(piece->from),
                                     piece->offcut.empty() ? QString("-") : qs(piece->offcut),
                                     cut_text(r, *piece)};
            double left = page.left();
            for (std::size_t i = 0; i < std::size(kColumns); ++i) {
                cell(left, page.width() * kColumns[i].share, kColumns[i].align, texts[i]);
                left += page.width() * kColumns[i].share;
            }
            y += line;
        }
    }
}

}  // namespace

QString cut_length_text(double mm, int unit_system) {
    if (unit_system == kMetric) return qs(plan::format_mm(mm));
    // 1285 mm is 50.59 in, or 809 sixteenths after rounding; 809 / 192 gives 4 feet, leaving 41
    // sixteenths, which is 2 inches and 9/16: 4' 2 9/16".
    long sixteenths = std::lround(mm / 25.4 * 16);
    const long feet = sixteenths / 192;
    sixteenths %= 192;
    const long inches = sixteenths / 16;
    long numerator = sixteenths % 16;
    long denominator = 16;
    // Halving reduces the fraction to lowest terms: 12/16 becomes 6/8, then 3/4; odd numerators
    // stay over 16.
    while (numerator != 0 && numerator % 2 == 0) {
        numerator /= 2;
        denominator /= 2;
    }
    // Whole feet are written only when there are any, so 298 mm reads 11 3/4".
    QString text = feet > 0 ? QString("%1' ").arg(feet) : QString();
    text += QString::number(inches);
    if (numerator != 0) text += QString(" %1/%2").arg(numerator).arg(denominator);
    return text + '"';
}

QPageSize report_page_size(int unit_system) {
    return QPageSize(unit_system == kMetric ? QPageSize::A4 : QPageSize::Letter);
}

QRect drawn_area(const Bitmap& drawing) {
    // Bounds start inverted; right stays −1 when every pixel is white, giving the empty rectangle.
    // The corner form of QRect includes both corners.
    int left = drawing.width(), top = drawing.height(), right = -1, bottom = -1;
    for (int y = 0; y < drawing.height(); ++y)
        for (int x = 0; x < drawing.width(); ++x) {
            const Color c = drawing.bpp() == 32 ? drawing.pixel32(x, y) : drawing.pixel(x, y);
            if (c == kWhite) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    if (right < 0) return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

ScaleBar scale_bar_for(double max_feet, int unit_system) {
    const bool metric = unit_system == kMetric;
    const double unit_feet = metric ? kFeetPerMetre : 1.0;
    const double max_units = max_feet / unit_feet;
    // Candidates run from 0.01 to 5,000,000 units; the tiny tolerance keeps a bar that equals the
    // limit but rounds just above it. For 30 ft metric the limit is 9.144 m, giving a 5 m bar of
    // 16.4 ft.
    double best = 0.01;
    for (int exponent = -2; exponent <= 6; ++exponent)
        for (const double m : {1.0, 2.0, 5.0}) {
            const double units = m * std::pow(10.0, exponent);
            if (units <= max_units * (1 + 1e-9)) best = std::max(best, units);
        }
    ScaleBar bar;
    bar.feet = best * unit_feet;
    // Metric bars under a metre are labelled in whole centimetres ("50 cm"); English ones under a
    // foot keep two decimals ("0.50 ft").
    if (metric && best < 1)
        bar.label = format_fixed(best * 100, 0) + " cm";
    else
        bar.label = format_fixed(best, best < 1 ? 2 : 0) + (metric ? " m" : " ft");
    return bar;
}

void paint_layout_report(QPagedPaintDevice& device, const LayoutReport& r) {
    QPainter p;
    if (!p.begin(&device)) throw AppError("Cannot print the layout");
    // Whatever margins the device keeps, nothing is printed nearer the
    // paper's edge than the least margin.
    const QMarginsF kept = device.pageLayout().margins(QPageLayout::Millimeter);
    const double dots_per_mm = device.logicalDpiX() / 25.4;
    // The extra inset for an edge, in device dots, when the device keeps less than kLeastMarginMm
    // there: with 4 mm kept at 300 dpi it is (kLeastMarginMm − 4) × 11.81 dots; a wider kept
    // margin adds nothing.
    auto more = [&](double have) { return std::max(0.0, kLeastMarginMm - have) * dots_per_mm; };
    const QRectF page = QRectF(0, 0, device.width(), device.height())
                            .adjusted(more(kept.left()), more(kept.top()), -more(kept.right()), -more(kept.bottom()));
    if (has_site_plan(r))
        paint_site_plan(p, device, page, r);
    else
        paint_drawing_page(p, page, r);
    // A report with no pieces ends after page 1.
    if (!r.pieces.empty()) paint_cut_list(p, device, page, r);
    p.end();
}

std::vector<std::uint8_t> pdf_report_bytes(const LayoutReport& r) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) throw AppError("Cannot paint the report");
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(qs(r.name));
        writer.setCreator("Plankora");
        // At 300 dots per inch the painting's device units are those dots; the 12 mm margins are
        // what paint_layout_report reads back as the kept margins.
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(report_page_size(r.unit_system), QPageLayout::Landscape,
                                         QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
        paint_layout_report(writer, r);
    }
    buffer.close();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

void write_pdf_report(const std::string& path, const LayoutReport& r) {
    // A device, a pipe or a folder in the way is refused before the painting.
    check_output_file(path);
    write_file_atomic(path, pdf_report_bytes(r));
}

}  // namespace plk
