#include "tests/plan/cut_list_checker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include <clipper.hpp>

namespace plk::plan::testing {

namespace {

// The cut list rounds to 0.1 mm: one printed value is off by up to kRound,
// a distance between two by up to twice that; kTol allows for both.
constexpr double kRound = 0.05;
// A plan keeps its measures to a micrometre before it prints them: a piece
// as wide as the board may print up to this much more than kRound over it.
constexpr double kMicron = 1e-3;
constexpr double kRule = 0.06;
constexpr double kTol = 0.15;
// Clipper works on integers: micrometres.
constexpr double kUnits = 1000;

using ClipperLib::Path;
using ClipperLib::Paths;
using Poly = std::vector<Pt>;

struct Line {
    int piece = 0, row = 0, board = 0;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, length = 0, width = 0;
    std::string from, offcut;
    Poly shape;  // as given: empty for a whole rectangle
    std::vector<Hole> holes;
    Poly poly;   // the piece's floor: its shape or its rectangle
    // Along and across the row, and the polygon in that frame.
    double lo = 0, hi = 0, c0 = 0, c1 = 0;
    Poly local;
    bool first = false, last = false;  // no piece before / after it in its run
};

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

bool one_decimal(const std::string& v) {
    const auto dot = v.find('.');
    if (dot == std::string::npos || dot + 2 != v.size() || dot == 0) return false;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (i != dot && !(std::isdigit(static_cast<unsigned char>(v[i])) || (i == 0 && v[i] == '-'))) return false;
    return true;
}

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

ClipperLib::cInt units(double mm) { return static_cast<ClipperLib::cInt>(std::llround(mm * kUnits)); }

Path path_of(const Poly& p) {
    Path out;
    for (const Pt& q : p) out.emplace_back(units(q.x), units(q.y));
    return out;
}

double area_of(const Poly& p) {
    double s = 0;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) s += p[j].x * p[i].y - p[i].x * p[j].y;
    return p.size() < 3 ? 0 : std::fabs(s) / 2;
}

double paths_area(const Paths& ps) {
    double a = 0;
    for (const Path& p : ps) a += ClipperLib::Area(p);
    return std::fabs(a) / (kUnits * kUnits);
}

Paths clip(ClipperLib::ClipType type, const Paths& a, const Paths& b) {
    ClipperLib::Clipper c;
    c.AddPaths(a, ClipperLib::ptSubject, true);
    c.AddPaths(b, ClipperLib::ptClip, true);
    Paths out;
    c.Execute(type, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return out;
}

Paths offset_by(const Paths& in, double mm) {
    ClipperLib::ClipperOffset off(2.0);
    off.AddPaths(in, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    Paths out;
    off.Execute(out, mm * kUnits);
    return out;
}

// The outline less `inset` at every wall: walls moved in, inside corners
// square, very sharp corners squared off at twice the inset.
Paths floor_less(const Poly& outline, double inset) {
    Paths clean;
    ClipperLib::SimplifyPolygon(path_of(outline), clean, ClipperLib::pftNonZero);
    return inset == 0 ? clean : offset_by(clean, -inset);
}

bool in_paths(const Paths& ps, double x, double y) {
    const ClipperLib::IntPoint p(units(x), units(y));
    int inside = 0;
    for (const Path& path : ps)
        if (ClipperLib::PointInPolygon(p, path) != 0) ++inside;
    return inside % 2 == 1;
}

double seg_dist(const Pt& a, const Pt& b, double x, double y) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / l2 : 0;
    t = std::max(0.0, std::min(1.0, t));
    return std::hypot(x - a.x - t * dx, y - a.y - t * dy);
}

bool crosses(const Pt& a, const Pt& b, const Pt& c, const Pt& d) {
    auto side = [](const Pt& p, const Pt& q, const Pt& r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    const double d1 = side(a, b, c), d2 = side(a, b, d), d3 = side(c, d, a), d4 = side(c, d, b);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// No two edges that do not share a corner cross.
bool simple(const Poly& p) {
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;
            if (crosses(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
        }
    return true;
}

// The span across the row of a piece's straight end on the line u = at;
// false when it has none (it ends in a point or a slant against a wall).
bool end_span(const Poly& local, double at, double& a, double& b) {
    bool any = false;
    for (std::size_t i = 0; i < local.size(); ++i) {
        const Pt& p = local[i];
        const Pt& q = local[(i + 1) % local.size()];
        if (std::fabs(p.x - at) > kRule || std::fabs(q.x - at) > kRule) continue;
        a = any ? std::min({a, p.y, q.y}) : std::min(p.y, q.y);
        b = any ? std::max({b, p.y, q.y}) : std::max(p.y, q.y);
        any = true;
    }
    return any;
}

// True when the piece's end on the line u = at is broken in two or more
// (a board cut across through an obstacle inside it: each side is notched
// round it, and the cut is no joint between boards but an edge at the
// obstacle).
bool broken_end(const Poly& local, double at) {
    std::vector<std::pair<double, double>> spans;
    for (std::size_t i = 0; i < local.size(); ++i) {
        const Pt& p = local[i];
        const Pt& q = local[(i + 1) % local.size()];
        if (std::fabs(p.x - at) > kRule || std::fabs(q.x - at) > kRule) continue;
        spans.push_back({std::min(p.y, q.y), std::max(p.y, q.y)});
    }
    std::sort(spans.begin(), spans.end());
    for (std::size_t i = 1; i < spans.size(); ++i)
        if (spans[i].first > spans[i - 1].second + kTol) return true;
    return false;
}

// Two pieces of a row meet end to end (a joint) when the end of one lies on
// the start of the other and they share more than kTol of it across.
bool meets(const Line& a, const Line& b) {
    if (std::fabs(b.lo - a.hi) > kTol) return false;
    double a0, a1, b0, b1;
    if (!end_span(a.local, a.hi, a0, a1) || !end_span(b.local, b.lo, b0, b1)) return false;
    if (broken_end(a.local, a.hi) && broken_end(b.local, b.lo)) return false;
    return std::min(a1, b1) - std::max(a0, b0) > kTol;
}

// The narrowest rip of a piece: where both sides run along the row (read
// between neighbouring corners), the distance between them. A whole
// rectangle is its width. Infinity when no part is a rip.
double narrowest_rip(const Line& l) {
    if (l.shape.empty()) return l.width;
    std::vector<double> us;
    for (const Pt& q : l.local) us.push_back(q.x);
    std::sort(us.begin(), us.end());
    us.erase(std::unique(us.begin(), us.end()), us.end());
    double best = INFINITY;
    for (std::size_t k = 0; k + 1 < us.size(); ++k) {
        const double um = (us[k] + us[k + 1]) / 2;
        std::vector<std::pair<double, bool>> cross;
        for (std::size_t i = 0; i < l.local.size(); ++i) {
            const Pt& p = l.local[i];
            const Pt& q = l.local[(i + 1) % l.local.size()];
            if (p.x == q.x || std::min(p.x, q.x) > um || std::max(p.x, q.x) < um) continue;
            cross.push_back({p.y + (um - p.x) * (q.y - p.y) / (q.x - p.x), p.y == q.y});
        }
        std::sort(cross.begin(), cross.end());
        for (std::size_t i = 0; i + 1 < cross.size(); i += 2)
            if (cross[i].second && cross[i + 1].second) best = std::min(best, cross[i + 1].first - cross[i].first);
    }
    return best;
}

// A circle as a polygon of 64 corners on it.
Path circle(double x, double y, double r) {
    Path out;
    for (int i = 0; i < 64; ++i) {
        const double t = i * std::acos(-1.0) / 32;
        out.emplace_back(units(x + r * std::cos(t)), units(y + r * std::sin(t)));
    }
    return out;
}

// The room's floor less the gap: the outline moved in by it; each doorway's
// opening added, a rectangle from the floor's edge out through its wall to
// its depth, the jambs undercut on each side; the obstacles, grown by the
// gap, taken out.
Paths room_floor(const Poly& outline, const FloorFeatures& f, double gap) {
    Paths floor = floor_less(outline, gap);
    Paths openings;
    const Paths room = floor_less(outline, 0);
    for (const FloorDoorway& w : f.doorways) {
        if (w.wall >= outline.size()) continue;
        const Pt a = outline[w.wall], b = outline[(w.wall + 1) % outline.size()];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (!(len > 0)) continue;
        const double ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
        // Outwards: the side of the wall's middle that is not the room.
        double nx = -uy, ny = ux;
        const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
        if (in_paths(room, mx + nx * 0.5, my + ny * 0.5)) {
            nx = -nx;
            ny = -ny;
        }
        auto at = [&](double s, double t) {
            return ClipperLib::IntPoint(units(a.x + ux * s + nx * t), units(a.y + uy * s + ny * t));
        };
        const double s0 = w.offset - w.undercut, s1 = w.offset + w.width + w.undercut;
        openings.push_back({at(s0, -gap - 0.01), at(s1, -gap - 0.01), at(s1, w.depth), at(s0, w.depth)});
    }
    if (!openings.empty()) floor = clip(ClipperLib::ctUnion, floor, openings);
    Paths blocks;
    for (const Poly& o : f.obstacles) {
        Paths clean;
        ClipperLib::SimplifyPolygon(path_of(o), clean, ClipperLib::pftNonZero);
        for (Path& p : gap > 0 ? offset_by(clean, gap) : clean) blocks.push_back(p);
    }
    if (!blocks.empty()) floor = clip(ClipperLib::ctDifference, floor, blocks);
    return floor;
}

}  // namespace

CutListReport check_cut_list(const std::string& csv, const std::vector<Pt>& outline_in, const Board& board,
                             const Rules& rules, int boards, double length_slack) {
    return check_cut_list(csv, outline_in, FloorFeatures{}, board, rules, boards, length_slack);
}

CutListReport check_cut_list(const std::string& csv, const std::vector<Pt>& outline_in, const FloorFeatures& features,
                             const Board& board, const Rules& rules, int boards, double length_slack,
                             double hole_gap) {
    const double pipe_gap = hole_gap >= 0 ? hole_gap : rules.gap;
    CutListReport rep;
    auto fault = [&](const std::string& s) { rep.faults.push_back(s); };
    std::vector<std::string> lines = split(csv, '\n');
    const std::string header = "piece,row,board,x0_mm,y0_mm,x1_mm,y1_mm,length_mm,width_mm,from,offcut,shape";
    if (lines.empty() || (lines[0] != header && lines[0] != header + ",holes")) {
        fault("bad header");
        return rep;
    }
    const std::size_t fields = lines[0] == header ? 12 : 13;
    if (!lines.back().empty()) fault("last line not ended");
    lines.pop_back();
    std::vector<Line> ps;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> f = split(lines[i], ',');
        const std::string at = "line " + std::to_string(i + 1) + ": ";
        if (f.size() != fields) {
            fault(at + std::to_string(f.size()) + " fields");
            continue;
        }
        bool ok = true;
        for (std::size_t k = 3; k <= 8; ++k)
            if (!one_decimal(f[k])) {
                fault(at + "not one decimal: " + f[k]);
                ok = false;
            }
        Line l;
        if (!f[11].empty()) {
            for (const std::string& v : split(f[11], ';')) {
                const std::vector<std::string> xy = split(v, ' ');
                if (xy.size() != 2 || !one_decimal(xy[0]) || !one_decimal(xy[1])) {
                    fault(at + "bad shape corner '" + v + "'");
                    ok = false;
                    break;
                }
                l.shape.push_back({std::stod(xy[0]), std::stod(xy[1])});
            }
        }
        if (fields == 13 && !f[12].empty()) {
            for (const std::string& v : split(f[12], ';')) {
                const std::vector<std::string> h = split(v, ' ');
                if (h.size() != 3 || !one_decimal(h[0]) || !one_decimal(h[1]) || !one_decimal(h[2])) {
                    fault(at + "bad hole '" + v + "'");
                    ok = false;
                    break;
                }
                l.holes.push_back({std::stod(h[0]), std::stod(h[1]), std::stod(h[2])});
            }
        }
        if (!ok) continue;
        l.piece = std::stoi(f[0]);
        l.row = std::stoi(f[1]);
        l.board = std::stoi(f[2]);
        l.x0 = std::stod(f[3]);
        l.y0 = std::stod(f[4]);
        l.x1 = std::stod(f[5]);
        l.y1 = std::stod(f[6]);
        l.length = std::stod(f[7]);
        l.width = std::stod(f[8]);
        l.from = f[9];
        l.offcut = f[10];
        if (l.piece != static_cast<int>(ps.size()) + 1) fault("piece numbers not 1..n in order");
        ps.push_back(l);
    }
    rep.pieces = static_cast<int>(ps.size());
    if (ps.empty()) {
        fault("no pieces");
        return rep;
    }

    // Shapes: one simple polygon inside its rectangle, which is its bounding box.
    for (Line& l : ps) {
        const std::string id = "piece " + std::to_string(l.piece);
        if (l.shape.empty()) {
            l.poly = {{l.x0, l.y0}, {l.x1, l.y0}, {l.x1, l.y1}, {l.x0, l.y1}};
            continue;
        }
        ++rep.shaped;
        l.poly = l.shape;
        if (l.shape.size() < 3 || area_of(l.shape) <= 0) {
            fault(id + ": empty shape");
            continue;
        }
        if (!simple(l.shape)) fault(id + ": shape crosses itself");
        double bx0 = l.shape[0].x, bx1 = bx0, by0 = l.shape[0].y, by1 = by0;
        for (const Pt& q : l.shape) {
            bx0 = std::min(bx0, q.x);
            bx1 = std::max(bx1, q.x);
            by0 = std::min(by0, q.y);
            by1 = std::max(by1, q.y);
        }
        if (std::fabs(bx0 - l.x0) > kTol || std::fabs(bx1 - l.x1) > kTol || std::fabs(by0 - l.y0) > kTol ||
            std::fabs(by1 - l.y1) > kTol)
            fault(id + ": rectangle is not its shape's bounding box");
    }

    // Rows run along x when every piece's length lies along x.
    bool along_x = true;
    for (const Line& l : ps)
        if (std::fabs(l.x1 - l.x0 - l.length) > kTol || std::fabs(l.y1 - l.y0 - l.width) > kTol) along_x = false;
    for (Line& l : ps) {
        const std::string id = "piece " + std::to_string(l.piece);
        l.lo = along_x ? l.x0 : l.y0;
        l.hi = along_x ? l.x1 : l.y1;
        l.c0 = along_x ? l.y0 : l.x0;
        l.c1 = along_x ? l.y1 : l.x1;
        for (const Pt& q : l.poly) l.local.push_back(along_x ? q : Pt{q.y, q.x});
        if (std::fabs(l.hi - l.lo - l.length) > kTol || std::fabs(l.c1 - l.c0 - l.width) > kTol)
            fault(id + ": size does not match its rectangle");
        if (l.length <= 0 || l.length > board.length + kRound + kMicron + length_slack)
            fault(id + " longer than a board or empty");
        if (l.width <= 0) fault(id + " is 0 mm wide");
        if (l.width > board.width + kRound + kMicron) fault(id + " wider than a board");
    }

    // Boards: as many distinct as the Boards figure, numbered 1..Boards.
    std::map<int, std::vector<Line*>> by_board;
    for (Line& l : ps) by_board[l.board].push_back(&l);
    if (static_cast<int>(by_board.size()) != boards)
        fault(std::to_string(by_board.size()) + " distinct boards, Boards says " + std::to_string(boards));
    if (!by_board.empty() && (by_board.begin()->first != 1 || by_board.rbegin()->first != boards))
        fault("boards not numbered 1..Boards");

    // Runs: pieces of a row that meet end to end.
    std::map<int, std::vector<Line*>> by_row;
    for (Line& l : ps) by_row[l.row].push_back(&l);
    std::map<int, std::vector<std::vector<Line*>>> runs;
    for (auto& [row, v] : by_row) {
        std::sort(v.begin(), v.end(), [](const Line* a, const Line* b) { return a->lo < b->lo; });
        std::vector<int> next(v.size(), -1), prev(v.size(), -1);
        for (std::size_t i = 0; i < v.size(); ++i)
            for (std::size_t j = 0; j < v.size(); ++j) {
                if (j == i || prev[j] >= 0 || !meets(*v[i], *v[j])) continue;
                next[i] = static_cast<int>(j);
                prev[j] = static_cast<int>(i);
                break;
            }
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (prev[i] >= 0) continue;
            std::vector<Line*> run;
            for (int k = static_cast<int>(i); k >= 0 && run.size() <= v.size(); k = next[static_cast<std::size_t>(k)])
                run.push_back(v[static_cast<std::size_t>(k)]);
            run.front()->first = true;
            run.back()->last = true;
            runs[row].push_back(run);
        }
    }

    // Each board: its pieces fit with a saw cut between them; at most one
    // piece takes each factory end; a piece between two joints is a whole
    // board; offcut tags chain the pieces in order.
    for (auto& [b, v] : by_board) {
        double used = 0;
        int starts = 0, ends = 0;
        for (const Line* l : v) {
            used += l->length;
            const bool whole = std::fabs(l->length - board.length) <= kTol + length_slack;
            if (!l->first && !l->last && !whole)
                fault("piece " + std::to_string(l->piece) + " lies between two joints but is cut");
            if (l->first && !l->last && !whole) ++starts;
            if (l->last && !l->first && !whole) ++ends;
            if (!l->first && !l->last && v.size() > 1)
                fault("board " + std::to_string(b) + " gives a whole piece and more");
        }
        used += board.kerf * static_cast<double>(v.size() - 1);
        if (used > board.length + length_slack + (kRound + kMicron) * static_cast<double>(v.size()))
            fault("board " + std::to_string(b) + " gives " + std::to_string(used) + " mm");
        if (starts > 1 || ends > 1) fault("board " + std::to_string(b) + " gives two pieces with the same factory end");
        std::sort(v.begin(), v.end(), [](const Line* a, const Line* b2) { return a->piece < b2->piece; });
        for (std::size_t i = 0; i < v.size(); ++i) {
            const std::string want_from = i == 0 ? "new" : v[i - 1]->offcut;
            if (v[i]->from != want_from || want_from.empty())
                fault("piece " + std::to_string(v[i]->piece) + " is from '" + v[i]->from + "'");
            if ((i + 1 < v.size()) == v[i]->offcut.empty())
                fault("piece " + std::to_string(v[i]->piece) + " offcut '" + v[i]->offcut + "'");
        }
    }
    std::set<std::string> tags;
    for (const Line& l : ps)
        if (!l.offcut.empty() && !tags.insert(l.offcut).second) fault("offcut tag " + l.offcut + " used twice");

    // No overlap: rectangles that overlap, unless a shape leaves the common
    // part; shapes are read 0.1 mm inside to allow for the rounding.
    std::vector<std::size_t> order(ps.size());
    for (std::size_t i = 0; i < ps.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return ps[a].x0 < ps[b].x0; });
    int overlaps = 0;
    for (std::size_t oi = 0; oi < order.size(); ++oi)
        for (std::size_t oj = oi + 1; oj < order.size(); ++oj) {
            const Line& a = ps[order[oi]];
            const Line& b = ps[order[oj]];
            if (b.x0 >= a.x1 - kTol) break;
            if (std::min(a.y1, b.y1) - std::max(a.y0, b.y0) <= kTol) continue;
            if (a.shape.empty() && b.shape.empty()) {
                if (++overlaps <= 5)
                    fault("pieces " + std::to_string(a.piece) + " and " + std::to_string(b.piece) + " overlap");
                continue;
            }
            const double common = paths_area(clip(ClipperLib::ctIntersection, offset_by({path_of(a.poly)}, -0.1),
                                                  offset_by({path_of(b.poly)}, -0.1)));
            if (common > 0.01 && ++overlaps <= 5)
                fault("pieces " + std::to_string(a.piece) + " and " + std::to_string(b.piece) + " overlap by " +
                      num(common) + " mm2");
        }

    // The floor less the gap, with the room moved to its bounding-box origin.
    double mx = 1e300, my = 1e300, Mx = -1e300, My = -1e300;
    for (const Pt& p : outline_in) {
        mx = std::min(mx, p.x);
        my = std::min(my, p.y);
        Mx = std::max(Mx, p.x);
        My = std::max(My, p.y);
    }
    Poly outline = outline_in;
    for (Pt& p : outline) {
        p.x -= mx;
        p.y -= my;
    }
    FloorFeatures room = features;
    for (Poly& o : room.obstacles)
        for (Pt& p : o) {
            p.x -= mx;
            p.y -= my;
        }
    for (FloorPipe& p : room.pipes) {
        p.x -= mx;
        p.y -= my;
    }
    const bool plain = room.obstacles.empty() && room.doorways.empty();
    const Paths floor = plain ? floor_less(outline, rules.gap) : room_floor(outline, room, rules.gap);
    rep.floor_area = paths_area(floor);
    double perimeter = 0;
    for (const Path& p : floor)
        for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
            perimeter +=
                std::hypot(static_cast<double>(p[i].X - p[j].X), static_cast<double>(p[i].Y - p[j].Y)) / kUnits;

    // Inside that floor, to kTol.
    const Paths loose = plain ? floor_less(outline, rules.gap - kTol) : offset_by(floor, kTol);
    int outside = 0;
    for (const Line& l : ps) {
        rep.area += area_of(l.poly);
        const double out = paths_area(clip(ClipperLib::ctDifference, {path_of(l.poly)}, loose));
        if (out > 0.01 && ++outside <= 5)
            rep.off_floor.push_back("piece " + std::to_string(l.piece) + ": " + num(out) + " mm2 outside the floor");
    }
    if (outside > 5) rep.off_floor.push_back(std::to_string(outside) + " pieces outside the floor");
    // Covering it: the pieces' area is the floor's, to 0.1 % or the rounding
    // of its edges to 0.1 mm.
    const double allowed = std::max(rep.floor_area * 1e-3, perimeter * kRound);
    if (std::fabs(rep.area - rep.floor_area) > allowed)
        rep.off_floor.push_back("pieces cover " + num(rep.area) + " mm2 of " + num(rep.floor_area) + " mm2 of floor");

    // And every sample point of the floor (1 mm clear of its edge) lies in a piece.
    const Paths inner = plain ? floor_less(outline, rules.gap + 1) : offset_by(floor, -1);
    const int grid = 60;
    int uncovered = 0;
    for (int gy = 0; gy <= grid; ++gy)
        for (int gx = 0; gx <= grid; ++gx) {
            const double x = (Mx - mx) * (gx + 0.37) / (grid + 1), y = (My - my) * (gy + 0.61) / (grid + 1);
            if (!in_paths(inner, x, y)) continue;
            bool hit = false;
            for (const Line& l : ps) {
                if (x < l.x0 - kTol || x > l.x1 + kTol || y < l.y0 - kTol || y > l.y1 + kTol) continue;
                if (l.shape.empty() || in_paths({path_of(l.shape)}, x, y)) {
                    hit = true;
                    break;
                }
                for (std::size_t i = 0; i < l.shape.size() && !hit; ++i)
                    hit = seg_dist(l.shape[i], l.shape[(i + 1) % l.shape.size()], x, y) <= kTol;
                if (hit) break;
            }
            if (!hit) ++uncovered;
        }
    if (uncovered) fault(std::to_string(uncovered) + " floor points not covered");

    // Holes: each is a pipe's, of its diameter and the gap on each side, and
    // reaches its piece; each pipe's hole is in every piece it reaches.
    for (const Line& l : ps) {
        if (!l.holes.empty()) ++rep.drilled;
        for (const Hole& h : l.holes) {
            const std::string id = "piece " + std::to_string(l.piece) + ": hole at " + num(h.x) + " " + num(h.y);
            bool pipe = false;
            for (const FloorPipe& p : room.pipes)
                pipe = pipe || (std::fabs(p.x - h.x) <= kTol && std::fabs(p.y - h.y) <= kTol &&
                                std::fabs(p.diameter + 2 * pipe_gap - h.d) <= kTol);
            if (!pipe) fault(id + " is no pipe's");
            if (paths_area(clip(ClipperLib::ctIntersection, {circle(h.x, h.y, h.d / 2 + 0.2)}, {path_of(l.poly)})) <= 0)
                fault(id + " misses its piece");
        }
    }
    for (const FloorPipe& p : room.pipes) {
        const double d = p.diameter + 2 * pipe_gap;
        for (const Line& l : ps) {
            const double met = paths_area(clip(ClipperLib::ctIntersection, {circle(p.x, p.y, d / 2)}, {path_of(l.poly)}));
            if (met <= 2) continue;
            bool listed = false;
            for (const Hole& h : l.holes) listed = listed || (std::fabs(p.x - h.x) <= kTol && std::fabs(p.y - h.y) <= kTol);
            if (!listed)
                fault("piece " + std::to_string(l.piece) + " lacks the hole of the pipe at " + num(p.x) + " " + num(p.y));
        }
    }

    // The laying rules, judged on the printed figures.
    auto say = [&](const std::string& s) { rep.broken.push_back(s); };
    std::map<int, std::vector<double>> joints;
    for (auto& [row, rs] : runs)
        for (const auto& run : rs) {
            if (run.size() >= 2)
                for (const Line* l : run)
                    if (l->length < rules.min_piece - kRule) {
                        say("piece " + std::to_string(l->piece) + " short");
                        rep.short_pieces.push_back(l->piece);
                    }
            for (std::size_t k = 1; k < run.size(); ++k) joints[row].push_back(run[k]->lo);
        }
    std::sort(rep.short_pieces.begin(), rep.short_pieces.end());
    for (auto& [row, js] : joints) {
        auto it = joints.find(row + 1);
        if (it == joints.end()) continue;
        bool close = false;
        for (double a : js)
            for (double b : it->second)
                if (std::fabs(a - b) < rules.min_offset - kTol) {
                    if (!close)
                        say("joints of rows " + std::to_string(row) + " and " + std::to_string(row + 1) + " at " +
                            num(a) + " and " + num(b));
                    close = true;
                }
        if (close) rep.close_rows.push_back(row);
    }
    if (rules.min_rip > 0) {
        std::set<int> narrow;
        for (const Line& l : ps) {
            const double w = narrowest_rip(l);
            if (w < rules.min_rip - (l.shape.empty() ? kRule : kTol)) {
                if (narrow.insert(l.row).second)
                    say("row " + std::to_string(l.row) + ": piece " + std::to_string(l.piece) + " is " + num(w) +
                        " mm wide in places");
            }
        }
        rep.narrow_rows.assign(narrow.begin(), narrow.end());
    }
    return rep;
}

}  // namespace plk::plan::testing
