#include "app/site_plan.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "app/pdf_report.h"
#include "design/length_text.h"
#include "platform/error.h"
#include "platform/numfmt.h"

namespace plk {

namespace {

// Paper around the floor kept for the dimensions: the overall sizes and the
// rips go on the top and the left.
constexpr double kLabelSideMm = 36;
constexpr double kLabelFarMm = 5;
constexpr double kDimensionMm = 2.0;  // capital height of dimension figures
constexpr int kMostSheets = 500;

QString qs(const std::string& s) { return QString::fromStdString(s); }

// The estimate lines as printed: a line wider than `width` (the installer
// plan's line of rules) breaks after a comma, the rest indented.
QStringList wrapped_lines(const std::vector<std::string>& lines, const QFontMetricsF& m, double width) {
    QStringList out;
    for (const std::string& line : lines) {
        const QStringList parts = qs(line).split(", ");
        QString current;
        for (const QString& part : parts) {
            const QString next = current.isEmpty() ? part : current + ", " + part;
            if (!current.isEmpty() && m.horizontalAdvance(next + ",") > width) {
                out << current + ",";
                current = "    " + part;
            } else {
                current = next;
            }
        }
        out << current;
    }
    return out;
}

// A font whose capitals and figures are `mm` high on paper.
QFont font_with_cap_height(QPaintDevice* device, double mm, double dots_per_mm, bool bold = false) {
    QFont f("DejaVu Sans");
    f.setStyleHint(QFont::SansSerif);
    f.setBold(bold);
    f.setPixelSize(100);
    const double cap = QFontMetricsF(f, device).capHeight();
    // A little over, so rounding to whole pixels never leaves it short.
    f.setPixelSize(std::max(1, static_cast<int>(std::ceil(100 * mm * dots_per_mm * 1.03 / std::max(cap, 1.0)))));
    return f;
}

// A length as the plan writes it: bare millimetres with up to one decimal
// (the page says the unit) or feet and inches.
QString plan_length(double mm, int unit_system) {
    if (unit_system != kMetric) return cut_length_text(mm, unit_system);
    const double tenths = std::round(mm * 10) / 10;
    return qs(format_fixed(tenths, std::fabs(tenths - std::round(tenths)) < 1e-9 ? 0 : 1));
}

QRectF piece_rect(const plan::Piece& p) { return QRectF(QPointF(p.x0, p.y0), QPointF(p.x1, p.y1)); }

QPolygonF piece_polygon(const plan::Piece& p) {
    QPolygonF poly;
    if (p.shape.size() >= 3) {
        for (const plan::Pt& q : p.shape) poly << QPointF(q.x, q.y);
    } else {
        const QRectF r = piece_rect(p);
        poly << r.topLeft() << r.topRight() << r.bottomRight() << r.bottomLeft();
    }
    return poly;
}

// Where a piece's number goes: the centre of its floor.
QPointF piece_centre(const plan::Piece& p) {
    if (p.shape.size() < 3) return piece_rect(p).center();
    double a = 0, cx = 0, cy = 0;
    for (std::size_t i = 0; i < p.shape.size(); ++i) {
        const plan::Pt& u = p.shape[i];
        const plan::Pt& v = p.shape[(i + 1) % p.shape.size()];
        const double c = u.x * v.y - v.x * u.y;
        a += c;
        cx += (u.x + v.x) * c;
        cy += (u.y + v.y) * c;
    }
    if (std::fabs(a) < 1e-9) return piece_rect(p).center();
    const QPointF centre(cx / (3 * a), cy / (3 * a));
    return QPolygonF(piece_polygon(p)).containsPoint(centre, Qt::OddEvenFill) ? centre : piece_rect(p).center();
}

// Rows run along x unless most pieces are longer down than across.
bool rows_along_x(const LayoutReport& r) {
    int along_x = 0, along_y = 0;
    for (const plan::Piece& p : r.pieces) {
        const double dx = std::fabs(p.length - (p.x1 - p.x0)), dy = std::fabs(p.length - (p.y1 - p.y0));
        if (std::fabs((p.x1 - p.x0) - (p.y1 - p.y0)) < 1) continue;  // square: says nothing
        (dx <= dy ? along_x : along_y)++;
    }
    return along_x >= along_y;
}

QRectF floor_bounds(const LayoutReport& r) {
    double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
    auto take = [&](double x, double y) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    };
    for (const plan::Pt& q : r.outline) take(q.x, q.y);
    // A doorway's floor reaches out of the outline.
    for (const LayoutReport::DoorwayMm& door : r.doorways)
        for (const plan::Pt& q : door.floor) take(q.x, q.y);
    for (const plan::Piece& p : r.pieces) {
        take(p.x0, p.y0);
        take(p.x1, p.y1);
    }
    if (right < left) return {};
    // A floor with no width or depth still gets a millimetre to scale by.
    return QRectF(QPointF(left, top), QPointF(std::max(right, left + 1), std::max(bottom, top + 1)));
}

// Where floor millimetres land on the device.
struct Frame {
    double k = 1;       // device units per floor millimetre
    QPointF origin;     // device position of the floor's (0, 0)
    double dpmm = 1;    // device units per paper millimetre
    QPointF at(double x, double y) const { return origin + QPointF(x * k, y * k); }
    QPointF at(const QPointF& q) const { return at(q.x(), q.y()); }
};

// Text centred on `centre`, turned by `angle` degrees, on a white ground so
// that lines under it do not hide it.
void centred_text(QPainter& p, const QPointF& centre, const QString& text, const QColor& colour, double angle = 0,
                  bool ground = true) {
    const QFontMetricsF m(p.font(), p.device());
    const double w = m.horizontalAdvance(text), h = m.capHeight();
    p.save();
    p.translate(centre);
    p.rotate(angle);
    if (ground) p.fillRect(QRectF(-w / 2 - h * 0.15, -h * 0.75, w + h * 0.3, h * 1.5), Qt::white);
    p.setPen(colour);
    p.drawText(QPointF(-w / 2, h / 2), text);
    p.restore();
}

// The white ground centred_text puts under a text centred on `centre`, as a
// rectangle in device units; `upright` for a text turned by 90 degrees.
QRectF text_ground(const QFontMetricsF& m, const QString& text, const QPointF& centre, bool upright = false) {
    const double w = m.horizontalAdvance(text), h = m.capHeight();
    const double half_along = w / 2 + h * 0.15, half_across = h * 0.75;
    const double hw = upright ? half_across : half_along, hh = upright ? half_along : half_across;
    return QRectF(centre.x() - hw, centre.y() - hh, 2 * hw, 2 * hh);
}

// A dimension line from a to b (device units) with slanted ticks at its ends.
void dimension_line(QPainter& p, const QPointF& a, const QPointF& b, double tick) {
    p.drawLine(a, b);
    const QPointF d = b - a;
    const double len = std::hypot(d.x(), d.y());
    if (len <= 0) return;
    const QPointF u = d / len, n(-u.y(), u.x());
    const QPointF slant = (u + n) * (tick / 2);
    p.drawLine(a - slant, a + slant);
    p.drawLine(b - slant, b + slant);
}

// A figure written inside a shaped piece beside one of its cut edges: every
// edge that is not on the piece's rectangle is a cut, given its length.
struct EdgeFigure {
    QPointF centre;
    QString text;
    bool upright = false;
};

std::vector<EdgeFigure> edge_figures(const LayoutReport& r, const Frame& f) {
    std::vector<EdgeFigure> out;
    for (const plan::Piece& piece : r.pieces) {
        if (piece.shape.size() < 3) continue;
        const QPolygonF poly = piece_polygon(piece);
        const QPointF centre = f.at(piece_centre(piece));
        auto on_side = [&](const QPointF& a, const QPointF& b) {
            const double e = 0.05;
            return (std::fabs(a.x() - piece.x0) < e && std::fabs(b.x() - piece.x0) < e) ||
                   (std::fabs(a.x() - piece.x1) < e && std::fabs(b.x() - piece.x1) < e) ||
                   (std::fabs(a.y() - piece.y0) < e && std::fabs(b.y() - piece.y0) < e) ||
                   (std::fabs(a.y() - piece.y1) < e && std::fabs(b.y() - piece.y1) < e);
        };
        for (int i = 0; i < poly.size(); ++i) {
            const QPointF a = poly[i], b = poly[(i + 1) % poly.size()];
            const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
            if (len < 0.5 || on_side(a, b)) continue;
            // The figure sits inside the piece, beside the cut edge.
            const QPointF mid = f.at((a + b) / 2);
            QPointF in = centre - mid;
            const double d = std::hypot(in.x(), in.y());
            in = d > 0 ? in / d : QPointF();
            out.push_back({mid + in * (2.2 * f.dpmm), plan_length(len, r.unit_system),
                           std::fabs(b.y() - a.y()) > std::fabs(b.x() - a.x())});
        }
    }
    return out;
}

// Text boxes that must stay clear of each other, found through a grid of
// square cells so that a plan of thousands of pieces is checked box by
// neighbouring box, not against every box.
class BoxGrid {
public:
    explicit BoxGrid(double cell) : cell_(cell > 0 ? cell : 1) {}
    bool free(const QRectF& b) const {
        bool clear = true;
        visit(b, [&](std::int64_t key) {
            const auto it = cells_.find(key);
            if (it == cells_.end()) return;
            for (const std::size_t i : it->second)
                if (boxes_[i].intersects(b)) clear = false;
        });
        return clear;
    }
    void add(const QRectF& b) {
        const std::size_t i = boxes_.size();
        boxes_.push_back(b);
        visit(b, [&](std::int64_t key) { cells_[key].push_back(i); });
    }

private:
    template <typename Fn>
    void visit(const QRectF& b, Fn&& fn) const {
        const auto lo_x = static_cast<std::int64_t>(std::floor(b.left() / cell_));
        const auto hi_x = static_cast<std::int64_t>(std::floor(b.right() / cell_));
        const auto lo_y = static_cast<std::int64_t>(std::floor(b.top() / cell_));
        const auto hi_y = static_cast<std::int64_t>(std::floor(b.bottom() / cell_));
        for (std::int64_t y = lo_y; y <= hi_y; ++y)
            for (std::int64_t x = lo_x; x <= hi_x; ++x) fn(x * 4000003 + y);
    }
    double cell_;
    std::vector<QRectF> boxes_;
    std::unordered_map<std::int64_t, std::vector<std::size_t>> cells_;
};

// Two numbers' figures keep at least this much paper between them, mm: half
// of it is each number's white ground.
constexpr double kNumberClearMm = 0.7;
// How far a leader may reach from its piece's centre to its number's box,
// and the spacing of the places tried for the box, paper mm.
constexpr double kLeaderReachMm = 20;
constexpr double kLeaderStepMm = 1;

// The room's obstacles (hatched, where no floor is laid), the doorways'
// floor into the opening with the opening's width, and the pipes as circles
// of their diameter with it written beside them.
void paint_room_features(QPainter& p, const LayoutReport& r, const Frame& f, const QFont& font) {
    if (r.obstacles.empty() && r.doorways.empty() && r.pipes.empty()) return;
    const QColor obstacle_colour(110, 60, 20), door_colour(0, 90, 170), pipe_colour(170, 0, 130);
    p.save();
    p.setFont(font);
    QPen edge(obstacle_colour);
    edge.setWidthF(0.35 * f.dpmm);
    edge.setJoinStyle(Qt::MiterJoin);
    p.setPen(edge);
    QBrush hatch(obstacle_colour, Qt::BDiagPattern);
    // The hatching's spacing follows the device's resolution.
    hatch.setTransform(QTransform::fromScale(f.dpmm / 3, f.dpmm / 3));
    for (const std::vector<plan::Pt>& o : r.obstacles) {
        QPolygonF poly;
        for (const plan::Pt& q : o) poly << f.at(q.x, q.y);
        p.setBrush(Qt::white);
        p.drawPolygon(poly);
        p.setBrush(hatch);
        p.drawPolygon(poly);
    }
    QPen door(door_colour);
    door.setWidthF(0.2 * f.dpmm);
    door.setStyle(Qt::DashLine);
    for (const LayoutReport::DoorwayMm& w : r.doorways) {
        p.setPen(door);
        p.setBrush(Qt::NoBrush);
        QPolygonF poly;
        for (const plan::Pt& q : w.floor) poly << f.at(q.x, q.y);
        p.drawPolygon(poly);
        if (w.floor.size() == 4) {
            // The width beside the opening, out past the floor's rectangle.
            const QPointF out = (f.at(w.floor[3].x, w.floor[3].y) - f.at(w.floor[0].x, w.floor[0].y));
            const double depth = std::hypot(out.x(), out.y());
            const QPointF unit = depth > 0 ? out / depth : QPointF();
            const QPointF mid = (f.at(w.from.x, w.from.y) + f.at(w.to.x, w.to.y)) / 2;
            const bool upright = std::fabs(unit.x()) > std::fabs(unit.y());
            centred_text(p, mid + unit * (depth + 2.5 * f.dpmm), QStringLiteral("door ") + plan_length(w.width, r.unit_system),
                         door_colour, upright ? -90 : 0);
        }
    }
    QPen pipe(pipe_colour);
    pipe.setWidthF(0.25 * f.dpmm);
    for (const LayoutReport::PipeMm& q : r.pipes) {
        p.setPen(pipe);
        p.setBrush(Qt::white);
        // At least a millimetre across on paper, so that a pipe shows at any scale.
        const double radius = std::max(q.diameter / 2 * f.k, 0.5 * f.dpmm);
        const QPointF c = f.at(q.centre.x, q.centre.y);
        p.drawEllipse(c, radius, radius);
        p.drawLine(c - QPointF(radius * 1.4, 0), c + QPointF(radius * 1.4, 0));
        p.drawLine(c - QPointF(0, radius * 1.4), c + QPointF(0, radius * 1.4));
        const QString text = QString::fromUtf8("\u00d8 ") + plan_length(q.diameter, r.unit_system);
        const QFontMetricsF m(p.font(), p.device());
        centred_text(p, c + QPointF(radius + 1 * f.dpmm + m.horizontalAdvance(text) / 2, -radius - 1.5 * f.dpmm), text,
                     pipe_colour);
    }
    p.restore();
}

// The whole plan: pieces, outline, overall sizes and, given the numbers'
// places (worked out at the frame's scale), rips, cut lengths, notches and
// piece numbers (the key to a tiled plan leaves those to its sheets).
void paint_plan(QPainter& p, const LayoutReport& r, const Frame& f, const NumberLayout* numbers = nullptr) {
    const QRectF bounds = floor_bounds(r);
    const bool along_x = rows_along_x(r);
    const QColor line_colour(60, 60, 60), dim_colour(0, 60, 150), number_colour(200, 0, 0);

    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // Pieces: a light fill and a thin edge.
    QPen thin(line_colour);
    thin.setWidthF(0.15 * f.dpmm);
    p.setPen(thin);
    p.setBrush(QColor(246, 236, 214));
    for (const plan::Piece& piece : r.pieces) {
        QPolygonF poly;
        for (const QPointF& q : piece_polygon(piece)) poly << f.at(q);
        p.drawPolygon(poly);
    }
    // The floor's outline, heavy.
    if (r.outline.size() >= 2) {
        QPen heavy(Qt::black);
        heavy.setWidthF(0.5 * f.dpmm);
        heavy.setJoinStyle(Qt::MiterJoin);
        p.setPen(heavy);
        p.setBrush(Qt::NoBrush);
        QPolygonF poly;
        for (const plan::Pt& q : r.outline) poly << f.at(q.x, q.y);
        p.drawPolygon(poly);
    }

    const QFont dim_font = font_with_cap_height(p.device(), kDimensionMm, f.dpmm);
    paint_room_features(p, r, f, dim_font);
    const QFont number_font = font_with_cap_height(p.device(), kPieceNumberMm, f.dpmm, true);
    const double tick = 1.6 * f.dpmm;
    QPen dim_pen(dim_colour);
    dim_pen.setWidthF(0.18 * f.dpmm);
    p.setPen(dim_pen);
    p.setFont(dim_font);

    // Overall sizes: the width above the floor, the depth on its left.
    {
        const QPointF tl = f.at(bounds.topLeft()), tr = f.at(bounds.topRight()), bl = f.at(bounds.bottomLeft());
        const double off = 8 * f.dpmm;
        dimension_line(p, tl - QPointF(0, off), tr - QPointF(0, off), tick);
        centred_text(p, (tl + tr) / 2 - QPointF(0, off + 2.2 * f.dpmm), plan_length(bounds.width(), r.unit_system),
                     dim_colour);
        dimension_line(p, tl - QPointF(off, 0), bl - QPointF(off, 0), tick);
        centred_text(p, (tl + bl) / 2 - QPointF(off + 2.2 * f.dpmm, 0), plan_length(bounds.height(), r.unit_system),
                     dim_colour, -90);
    }

    if (numbers == nullptr) {
        p.restore();
        return;
    }

    // Rips: each ripped row once, beside the floor where its rows start.
    if (r.board_width > 0) {
        std::map<int, std::pair<double, double>> span;  // row -> extent across the rows
        std::map<int, double> rip;                      // row -> ripped width
        for (const plan::Piece& piece : r.pieces) {
            const double from = along_x ? piece.y0 : piece.x0, to = along_x ? piece.y1 : piece.x1;
            auto [it, fresh] = span.emplace(piece.row, std::make_pair(from, to));
            if (!fresh) it->second = {std::min(it->second.first, from), std::max(it->second.second, to)};
            if (piece.width < r.board_width - 0.05 && piece.shape.empty() && !rip.count(piece.row))
                rip[piece.row] = piece.width;
        }
        const double off = 16 * f.dpmm;
        for (const auto& [row, width] : rip) {
            const auto [from, to] = span[row];
            const QString text = QString("rip %1").arg(plan_length(width, r.unit_system));
            const QFontMetricsF m(p.font(), p.device());
            if (along_x) {
                const QPointF a = f.at(bounds.left(), from) - QPointF(off, 0), b = f.at(bounds.left(), to) - QPointF(off, 0);
                dimension_line(p, a, b, tick);
                centred_text(p, (a + b) / 2 - QPointF(m.horizontalAdvance(text) / 2 + 1.5 * f.dpmm, 0), text,
                             dim_colour);
            } else {
                const QPointF a = f.at(from, bounds.top()) - QPointF(0, off), b = f.at(to, bounds.top()) - QPointF(0, off);
                dimension_line(p, a, b, tick);
                centred_text(p, (a + b) / 2 - QPointF(0, m.horizontalAdvance(text) / 2 + 1.5 * f.dpmm), text,
                             dim_colour, -90);
            }
        }
    }

    // Notches and angle cuts: each cut edge's length beside it.
    for (const EdgeFigure& e : edge_figures(r, f)) centred_text(p, e.centre, e.text, dim_colour, e.upright ? -90 : 0);

    // Cut lengths along the piece, then the piece number on top of everything.
    const QFontMetricsF number_metrics(number_font, p.device());
    const QFontMetricsF dim_metrics(dim_font, p.device());
    // A cut length goes beside its piece's number, else over or under it,
    // wherever it stays within its piece along the row (centred on the piece
    // across it: a narrow ripped row still shows its lengths) and clear of
    // every number and of the lengths placed before it; where it fits nowhere
    // it is left out (the cut list gives every length).
    std::vector<QRectF> taken;
    taken.reserve(r.pieces.size() * 2);
    for (std::size_t i = 0; i < r.pieces.size(); ++i)
        if (numbers->places[i].placed)
            taken.push_back(text_ground(number_metrics, QString::number(r.pieces[i].number),
                                        f.origin + numbers->places[i].centre));
    auto free_place = [&](const QRectF& ground, const QRectF& inside) {
        if (!inside.contains(ground.center())) return false;
        if (along_x ? ground.left() < inside.left() || ground.right() > inside.right()
                    : ground.top() < inside.top() || ground.bottom() > inside.bottom())
            return false;
        for (const QRectF& t : taken)
            if (t.intersects(ground)) return false;
        return true;
    };
    QPen leader_pen(number_colour);
    leader_pen.setWidthF(0.15 * f.dpmm);
    for (std::size_t i = 0; i < r.pieces.size(); ++i) {
        const plan::Piece& piece = r.pieces[i];
        const NumberPlace& place = numbers->places[i];
        const QPointF centre = f.at(piece_centre(piece));
        const QString number = QString::number(piece.number);
        const bool cut = r.board_length > 0 && piece.length < r.board_length - 0.05;
        if (cut) {
            p.setPen(dim_pen);
            p.setFont(dim_font);
            const double inset = 0.6 * f.dpmm;
            const QString text = plan_length(piece.length, r.unit_system);
            QPointF a, b, along, along_tight, across;
            double angle = 0;
            const double gap = number_metrics.horizontalAdvance(number) / 2 + dim_metrics.horizontalAdvance(text) / 2 +
                               1.2 * f.dpmm;
            // Beside the number with room between, or, in a short piece, with
            // the two white grounds just apart.
            const QRectF number_ground = text_ground(number_metrics, number, QPointF());
            const double tight = (along_x ? number_ground.width() : number_ground.height()) / 2 +
                                 text_ground(dim_metrics, text, QPointF()).width() / 2 + 0.2 * f.dpmm;
            const double stack = 0.75 * (number_metrics.capHeight() + dim_metrics.capHeight()) + 0.3 * f.dpmm;
            if (along_x) {
                a = f.at(piece.x0, 0) + QPointF(inset, 0);
                b = f.at(piece.x1, 0) + QPointF(-inset, 0);
                a.setY(centre.y());
                b.setY(centre.y());
                along = QPointF(gap, 0);
                along_tight = QPointF(tight, 0);
                across = QPointF(0, stack);
            } else {
                a = f.at(0, piece.y0) + QPointF(0, inset);
                b = f.at(0, piece.y1) + QPointF(0, -inset);
                a.setX(centre.x());
                b.setX(centre.x());
                along = QPointF(0, gap);
                along_tight = QPointF(0, tight);
                across = QPointF(stack, 0);
                angle = 90;
            }
            dimension_line(p, a, b, tick);
            const QRectF inside = QRectF(f.at(piece.x0, piece.y0), f.at(piece.x1, piece.y1)).normalized();
            for (const QPointF& label : {centre + along, centre - along, centre + along_tight, centre - along_tight,
                                         centre - across, centre + across}) {
                const QRectF ground = text_ground(dim_metrics, text, label, angle != 0);
                if (!free_place(ground, inside)) continue;
                taken.push_back(ground);
                centred_text(p, label, text, dim_colour, angle);
                break;
            }
        }
        if (!place.placed) continue;
        if (place.leader) {
            // From the edge of the number's box to a dot on the piece.
            const QRectF box = place.box.translated(f.origin);
            const QPointF to = f.origin + place.anchor;
            const QPointF from(std::clamp(to.x(), box.left(), box.right()), std::clamp(to.y(), box.top(), box.bottom()));
            p.setPen(leader_pen);
            p.setBrush(number_colour);
            p.drawLine(from, to);
            p.drawEllipse(to, 0.35 * f.dpmm, 0.35 * f.dpmm);
        }
        p.setFont(number_font);
        p.fillRect(place.box.translated(f.origin), Qt::white);
        centred_text(p, f.origin + place.centre, number, number_colour, 0, false);
    }
    p.restore();
}

}  // namespace

bool NumberLayout::readable() const {
    return complete() && static_cast<std::size_t>(leaders) <= std::max<std::size_t>(3, places.size() / 10);
}

NumberLayout place_piece_numbers(const LayoutReport& r, double k, double dpmm, QPaintDevice* device,
                                 bool stop_at_unplaced) {
    NumberLayout out;
    out.places.resize(r.pieces.size());
    if (r.pieces.empty()) return out;
    const Frame f{k, QPointF(), dpmm};
    const QFontMetricsF m(font_with_cap_height(device, kPieceNumberMm, dpmm, true), device);
    const QFontMetricsF dim(font_with_cap_height(device, kDimensionMm, dpmm), device);
    const double pad = kNumberClearMm / 2 * dpmm, cap = m.capHeight();
    const double line = cap + 2 * pad;
    // The box of a number whose figures are centred on c: the figures' width
    // and capital height with the pad all round, which is also the white
    // ground drawn under them.
    auto box_at = [&](const QPointF& c, double width) {
        return QRectF(c.x() - width / 2 - pad, c.y() - cap / 2 - pad, width + 2 * pad, line);
    };
    BoxGrid taken(2 * line);
    // The cut edges' figures stay readable: no number goes over one.
    for (const EdgeFigure& e : edge_figures(r, f)) taken.add(text_ground(dim, e.text, e.centre, e.upright));
    // Leaders reach no further than the paper kept beyond the floor's right
    // and bottom; the overall dimensions on its top and left stay clear.
    const QRectF bounds = floor_bounds(r);
    const double margin = kLabelFarMm * dpmm;
    const QRectF limits = QRectF(f.at(bounds.topLeft()), f.at(bounds.bottomRight())).adjusted(-margin, -margin, margin, margin);

    std::vector<double> widths(r.pieces.size());
    // First every number that fits inside its piece, at the piece's centre.
    for (std::size_t i = 0; i < r.pieces.size(); ++i) {
        const plan::Piece& piece = r.pieces[i];
        NumberPlace& place = out.places[i];
        widths[i] = m.horizontalAdvance(QString::number(piece.number));
        place.anchor = f.at(piece_centre(piece));
        const QRectF figures(place.anchor.x() - widths[i] / 2, place.anchor.y() - cap / 2, widths[i], cap);
        QPolygonF poly;
        for (const QPointF& q : piece_polygon(piece)) poly << f.at(q);
        bool inside = true;
        for (const QPointF& corner : {figures.topLeft(), figures.topRight(), figures.bottomLeft(), figures.bottomRight()})
            inside = inside && poly.containsPoint(corner, Qt::OddEvenFill);
        const QRectF box = box_at(place.anchor, widths[i]);
        if (!inside || !taken.free(box)) continue;
        place.centre = place.anchor;
        place.box = box;
        place.placed = true;
        taken.add(box);
    }
    // Then the others beside their pieces with a leader: the free place
    // whose box is nearest to the piece's centre, on a grid of places a
    // millimetre apart within reach.
    const double step = kLeaderStepMm * dpmm, reach = kLeaderReachMm * dpmm;
    const int across = static_cast<int>(std::ceil(reach / step));
    for (std::size_t i = 0; i < r.pieces.size(); ++i) {
        NumberPlace& place = out.places[i];
        if (place.placed) continue;
        const double half_w = widths[i] / 2 + pad, half_h = line / 2;
        // Places by the leader's length: from the centre to the box's edge.
        std::vector<std::pair<double, QPointF>> tries;
        const int wide = across + static_cast<int>(std::ceil(half_w / step));
        for (int v = -across; v <= across; ++v)
            for (int u = -wide; u <= wide; ++u) {
                const QPointF offset(u * step, v * step);
                const double gx = std::max(0.0, std::fabs(offset.x()) - half_w);
                const double gy = std::max(0.0, std::fabs(offset.y()) - half_h);
                const double length = std::hypot(gx, gy);
                if (length <= reach) tries.emplace_back(length * 1e6 + std::hypot(offset.x(), offset.y()), offset);
            }
        std::sort(tries.begin(), tries.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [rank, offset] : tries) {
            const QPointF c = place.anchor + offset;
            const QRectF box = box_at(c, widths[i]);
            if (!limits.contains(box) || !taken.free(box)) continue;
            place.centre = c;
            place.box = box;
            place.placed = place.leader = true;
            taken.add(box);
            break;
        }
        if (!place.placed) {
            ++out.unplaced;
            if (stop_at_unplaced) return out;
            continue;
        }
        ++out.leaders;
    }
    return out;
}

double paint_scale_bar(QPainter& p, const QPointF& origin, double max_width, double k, int unit_system) {
    const QFont font = report_font(10);
    const QFontMetricsF m(font, p.device());
    const double device_per_foot = k * kMmPerFoot;
    const ScaleBar bar = scale_bar_for(max_width / device_per_foot, unit_system);
    const double length = bar.feet * device_per_foot;
    const double thick = m.height() * 0.4;
    p.save();
    p.setFont(font);
    QPen pen(Qt::black);
    pen.setWidthF(std::max(1.0, thick / 8));
    p.setPen(pen);
    for (int i = 0; i < 4; ++i) {
        const QRectF part(origin.x() + length * i / 4, origin.y(), length / 4, thick);
        p.fillRect(part, i % 2 == 0 ? Qt::black : Qt::white);
        p.drawRect(part);
    }
    const double label_top = origin.y() + thick;
    p.drawText(QRectF(origin.x() - length, label_top, 2 * length, m.height()), Qt::AlignHCenter, "0");
    p.drawText(QRectF(origin.x(), label_top, 2 * length, m.height()), Qt::AlignHCenter, qs(bar.label));
    p.restore();
    return thick + m.height();
}

namespace {

// The sheets of a tiled plan: paper millimetres of the whole drawing at its
// scale, counted from the top-left of the label margin.
struct Sheets {
    int rows = 1, columns = 1;
    double width = 0, height = 0;  // of one sheet's drawing area, paper mm
    double step_x = 0, step_y = 0;
    QRectF sheet(int row, int column) const { return QRectF(column * step_x, row * step_y, width, height); }
};

int sheets_needed(double whole, double one, double step) {
    if (whole <= one) return 1;
    return 1 + static_cast<int>(std::ceil((whole - one) / step - 1e-9));
}

QString sheet_name(int row, int column) {
    QString letters;
    for (int n = row + 1; n > 0; n = (n - 1) / 26) letters.prepend(QChar('A' + (n - 1) % 26));
    return letters + QString::number(column + 1);
}

}  // namespace

bool has_site_plan(const LayoutReport& r) { return r.outline.size() >= 3 || !r.pieces.empty(); }

void paint_site_plan(QPainter& p, QPagedPaintDevice& device, const QRectF& page, const LayoutReport& r) {
    const double dpmm = device.logicalDpiX() / 25.4;
    const QRectF floor = floor_bounds(r);
    const double side = kLabelSideMm * dpmm, far = kLabelFarMm * dpmm;
    const double gap = page.height() * 0.025;

    // The title line.
    p.setPen(Qt::black);
    p.setFont(report_font(16, true));
    const QFontMetricsF title_metrics(p.font(), p.device());
    const QRectF title_box(page.left(), page.top(), page.width(), title_metrics.height());
    p.drawText(title_box, Qt::AlignLeft | Qt::AlignVCenter, qs(r.name));
    double top = page.top() + title_metrics.height() + gap;

    const QFont line_font = report_font(11);
    const QFontMetricsF line_metrics(line_font, p.device());
    const QStringList lines = wrapped_lines(r.lines, line_metrics, page.width());
    const double lines_height = line_metrics.lineSpacing() * static_cast<double>(lines.size());
    double lines_width = 0;
    for (const QString& line : lines) lines_width = std::max(lines_width, line_metrics.horizontalAdvance(line));
    // The scale bar, and the scale in words under it.
    const double bar_height = line_metrics.height() * 2.2 + line_metrics.lineSpacing();

    const QRectF below_area(page.left(), top, page.width(), page.bottom() - top - bar_height - lines_height - gap);
    const QRectF beside_area(page.left(), top, page.width() - lines_width - 2 * gap, page.bottom() - top - bar_height);
    auto fit = [&](const QRectF& area) {
        const double w = area.width() - side - far, h = area.height() - side - far;
        if (w <= 0 || h <= 0) return 0.0;
        return std::min(w / floor.width(), h / floor.height());
    };
    const bool beside = fit(beside_area) > fit(below_area);
    const QRectF area = beside ? beside_area : below_area;
    const double fitted = fit(area);
    if (fitted <= 0) throw AppError("The page is too small for the plan");

    // The sheets of a plan tiled at 1:scale, worked out in paper millimetres
    // of the drawing at that scale, under a header line on each page.
    QRectF tile_page = page;
    tile_page.setTop(page.top() + title_metrics.height() + gap);
    auto sheets_at = [&](int scale) {
        Sheets sh;
        sh.width = tile_page.width() / dpmm;
        sh.height = tile_page.height() / dpmm;
        sh.step_x = sh.width - kSheetOverlapMm;
        sh.step_y = sh.height - kSheetOverlapMm;
        if (sh.step_x <= 0 || sh.step_y <= 0) throw AppError("The page is too small for the plan's sheets");
        sh.columns = sheets_needed(floor.width() / scale + kLabelSideMm + kLabelFarMm, sh.width, sh.step_x);
        sh.rows = sheets_needed(floor.height() / scale + kLabelSideMm + kLabelFarMm, sh.height, sh.step_y);
        return sh;
    };
    auto too_many = [](const Sheets& sh) { return static_cast<double>(sh.columns) * sh.rows > kMostSheets; };

    // The scale: the one chosen, or fitted to the page where the piece
    // numbers read there, else the smallest offered scale, over sheets, where
    // they do.
    int scale = r.print_scale;
    NumberLayout numbers;
    if (scale > 0) {
        // The scale chosen holds; a number with no room is left out and the
        // page says how many.
        numbers = place_piece_numbers(r, dpmm / scale, dpmm, p.device(), false);
    } else {
        numbers = place_piece_numbers(r, fitted, dpmm, p.device());
        if (!numbers.readable()) {
            // The best of the rest: readable, else every number placed with the fewest leaders.
            struct Choice {
                int scale;
                NumberLayout numbers;
            };
            std::vector<Choice> choices;
            if (numbers.complete()) choices.push_back({0, numbers});
            for (const int s : {100, 50, 20}) {
                if (dpmm / s <= fitted || too_many(sheets_at(s))) continue;
                choices.push_back({s, place_piece_numbers(r, dpmm / s, dpmm, p.device())});
                if (choices.back().numbers.readable()) break;
            }
            const Choice* best = nullptr;
            for (const Choice& c : choices) {
                if (!c.numbers.complete()) continue;
                if (c.numbers.readable()) {
                    best = &c;
                    break;
                }
                if (best == nullptr || c.numbers.leaders < best->numbers.leaders) best = &c;
            }
            if (best == nullptr) throw AppError("The plan has no room for every piece number, even at 1:20");
            scale = best->scale;
            numbers = best->numbers;
        }
    }
    const bool scaled = scale > 0;
    const bool fell_back = scaled && r.print_scale == 0;

    // At a scale the plan fits on this page, or the page becomes the key to
    // its sheets.
    const double scaled_k = scaled ? dpmm / scale : 0;
    const bool tiled = scaled && scaled_k > fitted * (1 + 1e-9);
    const double k = scaled && !tiled ? scaled_k : fitted;
    Frame frame{k, QPointF(area.left() + side - floor.left() * k, area.top() + side - floor.top() * k), dpmm};
    paint_plan(p, r, frame, tiled ? nullptr : &numbers);

    Sheets sheets;
    if (tiled) {
        sheets = sheets_at(scale);
        if (too_many(sheets))
            throw AppError("The plan needs " + std::to_string(sheets.columns * sheets.rows) + " sheets at " +
                           print_scale_name(scale) + "; choose a smaller scale or fit to page");
        // The key: each sheet's part of the floor, named.
        p.save();
        QPen pen(QColor(0, 110, 0));
        pen.setWidthF(0.35 * dpmm);
        pen.setStyle(Qt::DashLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.setFont(font_with_cap_height(p.device(), 5, dpmm, true));
        // Only the drawing's part of the page shows the sheets.
        p.setClipRect(area);
        const double to_floor = scale;  // floor mm per paper mm
        for (int row = 0; row < sheets.rows; ++row)
            for (int column = 0; column < sheets.columns; ++column) {
                const QRectF s = sheets.sheet(row, column);
                const QRectF on_floor(QPointF(floor.left() + (s.left() - kLabelSideMm) * to_floor,
                                              floor.top() + (s.top() - kLabelSideMm) * to_floor),
                                      QSizeF(s.width() * to_floor, s.height() * to_floor));
                const QRectF on_page = QRectF(frame.at(on_floor.topLeft()), frame.at(on_floor.bottomRight())).intersected(area);
                p.drawRect(on_page);
                centred_text(p, on_page.center(), sheet_name(row, column), QColor(0, 110, 0), 0, false);
            }
        p.restore();
    }

    // The scale bar and the scale under the drawing, the estimate beside or below.
    const double drawing_right = area.left() + side + floor.width() * k + far;
    double below = area.top() + side + floor.height() * k + far + gap / 2;
    below += paint_scale_bar(p, QPointF(area.left() + side, below), floor.width() * k / 4, k, r.unit_system);
    QString scale_line;
    if (!scaled)
        scale_line = QString("Scale about 1:%1, to suit the page").arg(std::lround(dpmm / k));
    else if (!tiled)
        scale_line = QString("Scale %1").arg(qs(print_scale_name(scale)));
    else
        scale_line = QString("Key to %1 %2 at %3 (%4 across, %5 down), %6 mm overlap")
                         .arg(sheets.rows * sheets.columns)
                         .arg(sheets.rows * sheets.columns == 1 ? "sheet" : "sheets")
                         .arg(qs(print_scale_name(scale)))
                         .arg(sheets.columns)
                         .arg(sheets.rows)
                         .arg(kSheetOverlapMm);
    if (fell_back) scale_line += ", as the piece numbers are too crowded on one page";
    if (numbers.unplaced > 0)
        scale_line += QString(", %1 piece numbers left out for want of room (the cut list has every piece)")
                          .arg(numbers.unplaced);
    if (r.unit_system == kMetric) scale_line += ", lengths in mm";

    p.setFont(line_font);
    p.setPen(Qt::black);
    p.drawText(QPointF(area.left() + side, below + line_metrics.ascent()), scale_line);
    below += line_metrics.lineSpacing();
    QPointF at = beside ? QPointF(drawing_right + 2 * gap, top) : QPointF(page.left(), below + gap / 2);
    for (const QString& line : lines) {
        p.drawText(QPointF(at.x(), at.y() + line_metrics.ascent()), line);
        at.ry() += line_metrics.lineSpacing();
    }
    if (!tiled) return;

    // Each sheet: its name and neighbours on top, the plan at scale clipped
    // to the sheet, the overlap with each neighbour marked.
    const double k_at_scale = dpmm / scale;
    for (int row = 0; row < sheets.rows; ++row)
        for (int column = 0; column < sheets.columns; ++column) {
            if (!device.newPage()) throw AppError("Cannot start a new page");
            const QRectF s = sheets.sheet(row, column);
            p.setPen(Qt::black);
            p.setFont(report_font(14, true));
            p.drawText(QRectF(page.left(), page.top(), page.width(), title_metrics.height()),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       QString("%1 - sheet %2 (row %3 of %4, column %5 of %6), %7")
                           .arg(qs(r.name), sheet_name(row, column))
                           .arg(row + 1)
                           .arg(sheets.rows)
                           .arg(column + 1)
                           .arg(sheets.columns)
                           .arg(qs(print_scale_name(scale))));
            const Frame sheet_frame{k_at_scale,
                                    QPointF(tile_page.left() + (kLabelSideMm - s.left()) * dpmm - floor.left() * k_at_scale,
                                            tile_page.top() + (kLabelSideMm - s.top()) * dpmm - floor.top() * k_at_scale),
                                    dpmm};
            p.save();
            p.setClipRect(tile_page);
            paint_plan(p, r, sheet_frame, &numbers);
            p.restore();

            // The overlap: a dashed line where the neighbour's paper ends,
            // the neighbour's name in the shared strip, and corner marks
            // where the sheets are laid on each other.
            p.save();
            p.setClipRect(tile_page);
            QPen pen(QColor(0, 110, 0));
            pen.setWidthF(0.25 * dpmm);
            const double o = kSheetOverlapMm * dpmm;
            const QRectF inner = tile_page.adjusted(column > 0 ? o : 0, row > 0 ? o : 0,
                                                    column + 1 < sheets.columns ? -o : 0,
                                                    row + 1 < sheets.rows ? -o : 0);
            p.setFont(font_with_cap_height(p.device(), 2.5, dpmm, true));
            struct Side {
                bool there;
                QLineF line;
                QPointF label;
                double angle;
                int row, column;
            };
            const Side sides[] = {
                {column > 0, QLineF(inner.topLeft(), inner.bottomLeft()),
                 QPointF(tile_page.left() + o / 2, tile_page.center().y()), -90, row, column - 1},
                {column + 1 < sheets.columns, QLineF(inner.topRight(), inner.bottomRight()),
                 QPointF(tile_page.right() - o / 2, tile_page.center().y()), 90, row, column + 1},
                {row > 0, QLineF(inner.topLeft(), inner.topRight()),
                 QPointF(tile_page.center().x(), tile_page.top() + o / 2), 0, row - 1, column},
                {row + 1 < sheets.rows, QLineF(inner.bottomLeft(), inner.bottomRight()),
                 QPointF(tile_page.center().x(), tile_page.bottom() - o / 2), 0, row + 1, column},
            };
            for (const Side& sd : sides) {
                if (!sd.there) continue;
                pen.setStyle(Qt::DashLine);
                p.setPen(pen);
                p.drawLine(sd.line);
                centred_text(p, sd.label, "overlap " + sheet_name(sd.row, sd.column), QColor(0, 110, 0), sd.angle);
            }
            pen.setStyle(Qt::SolidLine);
            p.setPen(pen);
            const double mark = 4 * dpmm;
            for (const QPointF& c : {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()}) {
                p.drawLine(c - QPointF(mark, 0), c + QPointF(mark, 0));
                p.drawLine(c - QPointF(0, mark), c + QPointF(0, mark));
            }
            p.setPen(QPen(Qt::black, 0.2 * dpmm));
            p.drawRect(tile_page);
            p.restore();
        }
}

}  // namespace plk
