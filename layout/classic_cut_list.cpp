#include "layout/classic_cut_list.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "design/length_text.h"
#include "design/offcut_tag.h"
#include "design/stagger.h"
#include "layout/plan_inputs.h"
#include "plan/installer_plan.h"
#include "plan/piece_shape.h"
#include "plan/plan_rules.h"

namespace plk {

namespace {

// Cuts across a cell, at most, to part it round obstacles inside it.
constexpr int kMostHoleCuts = 4;
// A part of the floor narrower or shorter than this would show as 0.0 mm.
constexpr double kLeastPart = 0.05;
// The floor is kept to a micrometre: pieces this much over a board still fit.
constexpr double kFit = 0.002;
// Piece numbers listed in a warning before "…".
constexpr std::size_t kListed = 8;
constexpr std::size_t kNoStock = static_cast<std::size_t>(-1);

// One part of the floor in a cell.
struct Part {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    plan::Polygon outline;  // empty when the part fills its rectangle
};

// Millimetres kept to a micrometre, as the floor's outline is.
double to_um(double mm) { return std::round(mm * 1000) / 1000; }

enum class Lies { Inside, Outside, Across };

// Where the rectangle lies on the floor, without clipping: across when a
// wall passes through its inside (more than half a micrometre, below what
// the floor keeps), else wholly inside or outside, as its centre is.
Lies lies(const std::vector<plan::Polygon>& walls, double x0, double y0, double x1, double y1) {
    constexpr double e = 5e-4;
    int winding = 0;
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    for (const plan::Polygon& outline : walls) {
        for (std::size_t i = 0, n = outline.size(); i < n; ++i) {
            const plan::Pt& a = outline[i];
            const plan::Pt& b = outline[(i + 1) % n];
            const double dx = b.x - a.x, dy = b.y - a.y;
            // The part of the wall within the rectangle (t0..t1 along it); its
            // midpoint lies inside the rectangle unless the part runs along an edge.
            double t0 = 0, t1 = 1;
            auto keep = [&t0, &t1](double p, double q) {
                if (p == 0) return q >= 0;
                const double r = q / p;
                if (p < 0) t0 = std::max(t0, r);
                else t1 = std::min(t1, r);
                return t0 <= t1;
            };
            if (keep(-dx, a.x - x0) && keep(dx, x1 - a.x) && keep(-dy, a.y - y0) && keep(dy, y1 - a.y)) {
                const double mx = a.x + dx * (t0 + t1) / 2, my = a.y + dy * (t0 + t1) / 2;
                if (mx > x0 + e && mx < x1 - e && my > y0 + e && my < y1 - e) return Lies::Across;
            }
            // Winding number of the centre (non-zero rule, as the floor's outline).
            const double side = dx * (cy - a.y) - dy * (cx - a.x);
            if (a.y <= cy && b.y > cy && side > 0) ++winding;
            if (a.y > cy && b.y <= cy && side < 0) --winding;
        }
    }
    return winding != 0 ? Lies::Inside : Lies::Outside;
}

// The floor's parts in the rectangle, in laying order: from the right-hand
// end, then from the top.
std::vector<Part> floor_parts(const plan::FloorShape& floor, const std::vector<plan::Polygon>& walls, double x0,
                              double y0, double x1, double y1, bool obstacles = false, int depth = 0) {
    std::vector<Part> out;
    if (x1 - x0 < kLeastPart || y1 - y0 < kLeastPart) return out;
    // Most cells lie wholly on the floor or off it: no clipping for those.
    switch (lies(walls, x0, y0, x1, y1)) {
        case Lies::Inside: out.push_back(Part{to_um(x0), to_um(y0), to_um(x1), to_um(y1), {}}); return out;
        case Lies::Outside: return out;
        case Lies::Across: break;
    }
    std::vector<plan::Polygon> clipped = floor.clip(x0, y0, x1, y1);
    if (obstacles && depth < kMostHoleCuts) {
        // An obstacle wholly inside the cell leaves a hole in its floor: the
        // cell is cut across through the hole's middle, each side notched.
        for (const plan::Polygon& p : clipped) {
            if (p.size() < 3 || plan::signed_polygon_area(p) > 0) continue;
            double lo = p[0].x, hi = lo;
            for (const plan::Pt& q : p) {
                lo = std::min(lo, q.x);
                hi = std::max(hi, q.x);
            }
            const double m = (lo + hi) / 2;
            if (!(m > x0 && m < x1)) continue;
            std::vector<Part> right = floor_parts(floor, walls, m, y0, x1, y1, true, depth + 1);
            std::vector<Part> left = floor_parts(floor, walls, x0, y0, m, y1, true, depth + 1);
            out = std::move(right);
            out.insert(out.end(), left.begin(), left.end());
            return out;
        }
    }
    for (plan::Polygon& p : clipped) {
        // A simple outline less a rectangle leaves no holes; a ring running the
        // other way round (an outline that overlaps itself) is not a part.
        if (p.size() < 3 || plan::signed_polygon_area(p) <= 0) continue;
        Part part{p[0].x, p[0].y, p[0].x, p[0].y, {}};
        for (const plan::Pt& q : p) {
            part.x0 = std::min(part.x0, q.x);
            part.y0 = std::min(part.y0, q.y);
            part.x1 = std::max(part.x1, q.x);
            part.y1 = std::max(part.y1, q.y);
        }
        if (part.x1 - part.x0 < kLeastPart || part.y1 - part.y0 < kLeastPart) continue;
        const double box = (part.x1 - part.x0) * (part.y1 - part.y0);
        if (plan::polygon_area(p) < box * (1 - 1e-9) - 1e-6) part.outline = std::move(p);
        out.push_back(std::move(part));
    }
    std::sort(out.begin(), out.end(), [](const Part& a, const Part& b) {
        return a.x1 != b.x1 ? a.x1 > b.x1 : a.y0 < b.y0;
    });
    return out;
}

// A board the list cuts pieces from.
struct Stock {
    int number = 0;                   // the drawing's number; 0 for a board it does not count
    double used = 0;                  // mm of board in the pieces cut from it
    std::vector<std::size_t> pieces;  // in laying order
};

enum class Reason { None, ShortOffcut, Bare, Split };

// How a piece came to its board.
struct Placed {
    std::size_t stock = kNoStock;
    std::size_t after = kNoStock;  // the piece cut from the same board before it
    int takes = -1;                // the drawing's leftover it is cut from
    Reason reason = Reason::None;  // why it took a board of its own
    double short_by = 0;
};

std::string piece_list(const std::vector<int>& numbers) {
    std::string list;
    for (std::size_t k = 0; k < numbers.size() && k < kListed; ++k) list += (k ? ", #" : "#") + std::to_string(numbers[k]);
    if (numbers.size() > kListed) list += ", …";
    return list;
}

}  // namespace

ClassicGrid::ClassicGrid(const DesignState& d) : outline(outline_mm(d)) {
    const plan::Board board = design_board(d);
    L = board.length;
    B = board.width;
    kerf = board.kerf;
    StaggerSequence stagger(d.style);
    for (double& j : first_joint_) j = stagger.next_exact(L);
    const plan::FloorFeatures f = features_mm(d);
    if (f.obstacles.empty() && f.doorways.empty()) {
        walls = {outline};
        for (const plan::Pt& p : outline) {
            W = std::max(W, p.x);
            H = std::max(H, p.y);
        }
        return;
    }
    floor_ = std::make_unique<plan::FloorShape>(outline, 0, f.obstacles, f.doorways);
    walls = floor_->rings();
    if (!floor_->bounds(X0, Y0, W, H)) X0 = Y0 = W = H = 0;
}

bool ClassicGrid::valid() const { return outline.size() >= 3 && L > 0 && B > 0; }

const plan::FloorShape& ClassicGrid::floor() {
    if (!floor_) floor_ = std::make_unique<plan::FloorShape>(outline, 0);
    return *floor_;
}

double ClassicGrid::joint(int row, int k) const {
    if (k == 0) return 0.0;
    const double first = row <= 0 ? L : first_joint_[static_cast<std::size_t>((row - 1) % 6)];
    return first + (k - 1) * L;
}

int ClassicGrid::cell_of(int row, double x1) const {
    // Piece ends are kept to a micrometre; a piece ending on a joint lies
    // left of it.
    const double from_wall = W - x1 + 0.01, first = joint(row, 1);
    if (!(L > 0) || !(from_wall >= first)) return 0;
    return static_cast<int>(std::min(std::floor((from_wall - first) / L), 2e9)) + 1;
}

bool ClassicGrid::has_floor(int row, int k) { return !cell_parts(row, k).empty(); }

std::vector<plan::Polygon> ClassicGrid::cell_parts(int row, int k) {
    std::vector<plan::Polygon> out;
    if (!valid() || row < 0 || k < 0) return out;
    const double y0 = Y0 + row * B, y1 = std::min(Y0 + (row + 1) * B, H);
    if (!(y0 < H)) return out;
    for (Part& p : floor_parts(floor(), walls, std::max(W - joint(row, k + 1), X0), y0, W - joint(row, k), y1,
                               walls.size() > 1)) {
        if (p.outline.empty()) p.outline = {{p.x1, p.y0}, {p.x0, p.y0}, {p.x0, p.y1}, {p.x1, p.y1}};
        out.push_back(std::move(p.outline));
    }
    return out;
}

ClassicCutList classic_cut_list(const DesignState& d, const std::vector<WalkPiece>& log, int walk_boards) {
    ClassicCutList out;
    out.drawing_boards = walk_boards;
    ClassicGrid grid(d);
    if (!grid.valid()) return out;
    const std::vector<plan::Polygon>& walls = grid.walls;
    const plan::FloorShape& floor = grid.floor();
    const double L = grid.L, B = grid.B, kerf = grid.kerf, W = grid.W, H = grid.H, X0 = grid.X0, Y0 = grid.Y0;
    auto joint = [&grid](int row, int k) { return grid.joint(row, k); };
    // Every cell with floor in it and every cell the walk laid a piece in.
    std::map<std::pair<int, int>, const WalkPiece*> cells;
    for (int row = 0; Y0 + row * B < H; ++row)
        for (int k = 0; W - joint(row, k) > X0; ++k) cells[{row, k}] = nullptr;
    int leftovers = 0;
    for (const WalkPiece& w : log) {
        cells[{w.row, w.cell}] = &w;
        leftovers = std::max({leftovers, w.leaves + 1, w.from + 1});
    }

    std::vector<Stock> stock;
    std::map<int, std::size_t> leftover_stock;  // the drawing's leftover -> the board it lies on
    std::vector<Placed> placed;
    auto new_stock = [&stock](int number) {
        stock.push_back(Stock{number, 0, {}});
        return stock.size() - 1;
    };
    auto room = [&](std::size_t s) {
        return L - stock[s].used - kerf * static_cast<double>(stock[s].pieces.size());
    };

    for (const auto& [at, w] : cells) {
        const auto [row, k] = at;
        const double y0 = Y0 + row * B, y1 = std::min(Y0 + (row + 1) * B, H);
        const std::vector<Part> parts =
            y0 < H ? floor_parts(floor, walls, std::max(W - joint(row, k + 1), X0), y0, W - joint(row, k), y1,
                                 walls.size() > 1)
                   : std::vector<Part>{};
        // The board the walk cuts this cell from.
        std::size_t source = kNoStock;
        int takes = -1;
        if (w && w->from >= 0) {
            const auto it = leftover_stock.find(w->from);
            if (it != leftover_stock.end()) {
                source = it->second;
                takes = w->from;
            }
        } else if (w && w->board > 0) {
            source = new_stock(w->board);
        }
        std::size_t prev = kNoStock;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const Part& part = parts[i];
            const double len = part.x1 - part.x0;
            Placed pl;
            const std::size_t want = i == 0 ? source : prev;
            if (want != kNoStock && len <= room(want) + kFit) {
                pl.stock = want;
                if (i == 0) pl.takes = takes;
            } else {
                pl.stock = new_stock(0);
                pl.reason = i > 0 ? Reason::Split : want == kNoStock ? Reason::Bare : Reason::ShortOffcut;
                if (pl.reason == Reason::ShortOffcut) pl.short_by = len - room(want);
            }
            Stock& s = stock[pl.stock];
            if (!s.pieces.empty()) pl.after = s.pieces.back();
            s.pieces.push_back(out.pieces.size());
            s.used += len;
            prev = pl.stock;

            plan::Piece p;
            p.number = static_cast<int>(out.pieces.size()) + 1;
            p.row = row + 1;
            p.x0 = part.x0;
            p.y0 = part.y0;
            p.x1 = part.x1;
            p.y1 = part.y1;
            p.length = len;
            p.width = part.y1 - part.y0;
            p.shape = part.outline;
            out.pieces.push_back(std::move(p));
            out.cells.push_back(at);
            placed.push_back(pl);
        }
        if (w && w->leaves >= 0 && source != kNoStock) leftover_stock[w->leaves] = source;
    }

    // Board numbers: the drawing's; a board of its own takes first a number
    // the drawing counts for no floor, then one after the drawing's count.
    std::set<int> idle;
    for (int n = 1; n <= walk_boards; ++n) idle.insert(n);
    for (const Stock& s : stock)
        if (s.number > 0 && !s.pieces.empty()) idle.erase(s.number);
    int next = walk_boards;
    for (Stock& s : stock) {
        if (s.number > 0 || s.pieces.empty()) continue;
        if (!idle.empty()) {
            s.number = *idle.begin();
            idle.erase(idle.begin());
        } else {
            s.number = ++next;
        }
    }
    out.more_boards = next - walk_boards;
    for (const Stock& s : stock) out.boards += s.pieces.empty() ? 0 : 1;

    // Offcut tags, in laying order of the pieces cut from them.
    int fresh = leftovers;
    bool first_short = true;
    for (std::size_t i = 0; i < out.pieces.size(); ++i) {
        plan::Piece& p = out.pieces[i];
        const Placed& pl = placed[i];
        p.board = stock[pl.stock].number;
        if (pl.after == kNoStock) {
            p.from = "new";
        } else {
            p.from = leftover_tag(pl.takes >= 0 ? pl.takes : fresh++);
            out.pieces[pl.after].offcut = p.from;
        }
        if (p.board <= walk_boards || pl.reason == Reason::None) continue;
        switch (pl.reason) {
            case Reason::ShortOffcut:
                out.short_offcut.push_back(p.number);
                out.short_min = first_short ? pl.short_by : std::min(out.short_min, pl.short_by);
                out.short_max = first_short ? pl.short_by : std::max(out.short_max, pl.short_by);
                first_short = false;
                break;
            case Reason::Bare: out.bare.push_back(p.number); break;
            case Reason::Split: out.split.push_back(p.number); break;
            case Reason::None: break;
        }
    }
    // The pieces over pipes are drilled as the installer plan drills them:
    // the pipe and the design's gap all round.
    plan::drill_holes(out.pieces, features_mm(d).pipes, design_rules(d).gap);
    return out;
}

std::vector<std::pair<std::size_t, std::string>> cell_piece_labels(const DesignState& d, const ClassicCutList& list,
                                                                   const std::vector<WalkPiece>& log,
                                                                   const std::vector<std::pair<int, int>>& cells) {
    std::vector<std::pair<std::size_t, std::string>> out;
    const std::set<std::pair<int, int>> wanted(cells.begin(), cells.end());
    std::map<std::pair<int, int>, const WalkPiece*> walked;
    for (const WalkPiece& w : log) walked[{w.row, w.cell}] = &w;
    const double L = design_board(d).length;
    // A cell's pieces follow each other in the list.
    for (std::size_t first = 0, end = 0; first < list.pieces.size(); first = end) {
        const std::pair<int, int> at = list.cells[first];
        for (end = first + 1; end < list.pieces.size() && list.cells[end] == at;) ++end;
        if (!wanted.count(at)) continue;
        // The offcut the walk leaves in the cell lies on the cell's first board.
        std::size_t last = first;
        for (std::size_t i = first; i < end; ++i)
            if (list.pieces[i].board == list.pieces[first].board) last = i;
        const auto w = walked.find(at);
        const std::string walk_leaves =
            w != walked.end() && w->second->leaves >= 0 ? leftover_tag(w->second->leaves) : std::string();
        for (std::size_t i = first; i < end; ++i) {
            const plan::Piece& p = list.pieces[i];
            if (p.length <= 0.075 * kMmPerFoot) continue;  // the walk labels no piece this short
            const std::string leaves = !p.offcut.empty() ? p.offcut : i == last ? walk_leaves : std::string();
            const std::string len = format_length(d, p.length / kMmPerFoot);
            std::string text;
            if (p.from == "new") {
                text = "#" + std::to_string(p.board);
                if (std::fabs(p.length - L) >= kLeastPart) text += " Len: " + len;
                if (!leaves.empty()) text += " (" + leaves + ")";
            } else {
                text = "Len: " + len + " (" + p.from + (leaves.empty() ? "" : ", " + leaves) + ")";
            }
            out.emplace_back(i, std::move(text));
        }
    }
    return out;
}

std::string more_boards_warning(const ClassicCutList& list, const plan::LengthFormat& fmt) {
    if (list.more_boards <= 0) return {};
    std::string out = "the cut list needs " + std::to_string(list.more_boards) +
                      (list.more_boards == 1 ? " more board" : " more boards") + " than the drawing: ";
    std::vector<std::string> why;
    if (!list.short_offcut.empty()) {
        // A shortfall that rounds to nothing in the design's units is worded as less than 0.1 mm.
        auto len = [&fmt](double mm) { return fmt(mm) == fmt(0) ? "less than " + fmt(0.1) : fmt(mm); };
        std::string by = len(list.short_max);
        if (len(list.short_min) != by) by = len(list.short_min) + " to " + by;
        const bool one = list.short_offcut.size() == 1;
        why.push_back((one ? "an offcut " : "offcuts ") + by + " too short to cut " + (one ? "piece " : "pieces ") +
                      piece_list(list.short_offcut) + " from");
    }
    if (!list.bare.empty()) {
        const bool one = list.bare.size() == 1;
        why.push_back((one ? "piece " : "pieces ") + piece_list(list.bare) + (one ? " lies" : " lie") +
                      " on floor the drawing leaves bare");
    }
    if (!list.split.empty()) {
        const bool one = list.split.size() == 1;
        why.push_back(one ? "piece " + piece_list(list.split) + ", split off by a wall, does not fit on its board"
                          : "pieces " + piece_list(list.split) + ", split off by walls, do not fit on their boards");
    }
    for (std::size_t i = 0; i < why.size(); ++i) out += (i ? "; " : "") + why[i];
    return out;
}

std::vector<std::string> classic_warnings(const ClassicCutList& list, const plan::Rules& rules,
                                          const plan::LengthFormat& fmt) {
    std::vector<std::string> out;
    std::string more = more_boards_warning(list, fmt);
    if (!more.empty()) out.push_back(std::move(more));
    if (rules.gap > 0) out.push_back("no expansion gap of " + fmt(rules.gap) + " at the walls");
    for (std::string& w : plan::check_rules(list.pieces, rules, plan::RowDirection::X, fmt))
        out.push_back(std::move(w));
    return out;
}

}  // namespace plk
