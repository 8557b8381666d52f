#include "tests/plan/cut_list_checker.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

namespace plk::plan::testing {

namespace {

// The cut list rounds to 0.1 mm.
constexpr double kRound = 0.05;
constexpr double kTol = 0.15;

struct Line {
    int piece = 0, row = 0, board = 0;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, length = 0, width = 0;
    std::string from, offcut;
    // Along and across the row.
    double lo = 0, hi = 0, c0 = 0, c1 = 0;
    bool first = false, last = false;  // touches the run's start or end wall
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

bool inside(const std::vector<Pt>& p, double x, double y) {
    bool in = false;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            in = !in;
    return in;
}

double seg_dist(const Pt& a, const Pt& b, double x, double y) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / l2 : 0;
    t = std::max(0.0, std::min(1.0, t));
    return std::hypot(x - a.x - t * dx, y - a.y - t * dy);
}

}  // namespace

CutListReport check_cut_list(const std::string& csv, const std::vector<Pt>& outline_in, const Board& board,
                             const Rules& rules, int boards, double length_slack) {
    CutListReport rep;
    auto fault = [&](const std::string& s) { rep.faults.push_back(s); };
    std::vector<std::string> lines = split(csv, '\n');
    if (lines.empty() || lines[0] != "piece,row,board,x0_mm,y0_mm,x1_mm,y1_mm,length_mm,width_mm,from,offcut") {
        fault("bad header");
        return rep;
    }
    if (!lines.back().empty()) fault("last line not ended");
    lines.pop_back();
    std::vector<Line> ps;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> f = split(lines[i], ',');
        if (f.size() != 11) {
            fault("line " + std::to_string(i + 1) + " has " + std::to_string(f.size()) + " fields");
            continue;
        }
        for (std::size_t k = 3; k <= 8; ++k) {
            const std::string& v = f[k];
            const auto dot = v.find('.');
            if (dot == std::string::npos || dot + 2 != v.size()) fault("not one decimal: " + v);
        }
        Line l;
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

    // Rows run along x when every piece's length lies along x.
    bool along_x = true;
    for (const Line& l : ps)
        if (std::fabs(l.x1 - l.x0 - l.length) > kTol || std::fabs(l.y1 - l.y0 - l.width) > kTol) along_x = false;
    for (Line& l : ps) {
        l.lo = along_x ? l.x0 : l.y0;
        l.hi = along_x ? l.x1 : l.y1;
        l.c0 = along_x ? l.y0 : l.x0;
        l.c1 = along_x ? l.y1 : l.x1;
        if (std::fabs(l.hi - l.lo - l.length) > kTol || std::fabs(l.c1 - l.c0 - l.width) > kTol)
            fault("piece " + std::to_string(l.piece) + ": size does not match its rectangle");
        if (l.length <= 0 || l.length > board.length + kRound + length_slack)
            fault("piece " + std::to_string(l.piece) + " longer than a board or empty");
        if (l.width > board.width + kRound) fault("piece " + std::to_string(l.piece) + " wider than a board");
    }

    // Boards: as many distinct as the Boards figure, numbered 1..Boards.
    std::map<int, std::vector<Line*>> by_board;
    for (Line& l : ps) by_board[l.board].push_back(&l);
    if (static_cast<int>(by_board.size()) != boards)
        fault(std::to_string(by_board.size()) + " distinct boards, Boards says " + std::to_string(boards));
    if (!by_board.empty() && (by_board.begin()->first != 1 || by_board.rbegin()->first != boards))
        fault("boards not numbered 1..Boards");

    // Runs: pieces of a row that touch end to end.
    std::map<int, std::vector<Line*>> by_row;
    for (Line& l : ps) by_row[l.row].push_back(&l);
    std::map<int, std::vector<std::vector<Line*>>> runs;
    for (auto& [row, v] : by_row) {
        std::sort(v.begin(), v.end(), [](const Line* a, const Line* b) { return a->lo < b->lo; });
        for (std::size_t i = 0; i < v.size();) {
            std::size_t j = i + 1;
            while (j < v.size() && std::fabs(v[j]->lo - v[j - 1]->hi) <= kTol) ++j;
            runs[row].emplace_back(v.begin() + static_cast<long>(i), v.begin() + static_cast<long>(j));
            v[i]->first = true;
            v[j - 1]->last = true;
            i = j;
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
        if (used > board.length + length_slack + kRound * static_cast<double>(v.size()) + 1e-9)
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

    // No overlap.
    for (std::size_t i = 0; i < ps.size(); ++i)
        for (std::size_t j = i + 1; j < ps.size(); ++j) {
            const Line& a = ps[i];
            const Line& b = ps[j];
            if (std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > kTol && std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > kTol)
                fault("pieces " + std::to_string(a.piece) + " and " + std::to_string(b.piece) + " overlap");
        }

    // Cover: every sample point of the gap-shrunk floor (1 mm clear of its
    // edge) lies in a piece. The room is moved to its bounding-box origin.
    double mx = 1e300, my = 1e300, Mx = -1e300, My = -1e300;
    for (const Pt& p : outline_in) {
        mx = std::min(mx, p.x);
        my = std::min(my, p.y);
        Mx = std::max(Mx, p.x);
        My = std::max(My, p.y);
    }
    std::vector<Pt> outline = outline_in;
    for (Pt& p : outline) {
        p.x -= mx;
        p.y -= my;
    }
    const int grid = 60;
    int uncovered = 0;
    for (int gy = 0; gy <= grid; ++gy)
        for (int gx = 0; gx <= grid; ++gx) {
            const double x = (Mx - mx) * (gx + 0.37) / (grid + 1), y = (My - my) * (gy + 0.61) / (grid + 1);
            if (!inside(outline, x, y)) continue;
            bool clear = true;
            for (std::size_t i = 0; i < outline.size() && clear; ++i)
                if (seg_dist(outline[i], outline[(i + 1) % outline.size()], x, y) < rules.gap + 1) clear = false;
            if (!clear) continue;
            bool hit = false;
            for (const Line& l : ps)
                if (x >= l.x0 - kTol && x <= l.x1 + kTol && y >= l.y0 - kTol && y <= l.y1 + kTol) {
                    hit = true;
                    break;
                }
            if (!hit) ++uncovered;
        }
    if (uncovered) fault(std::to_string(uncovered) + " floor points not covered");

    // The laying rules.
    auto say = [&](const std::string& s) { rep.broken.push_back(s); };
    std::map<int, std::vector<double>> joints;
    for (auto& [row, rs] : runs)
        for (const auto& run : rs) {
            if (run.size() >= 2)
                for (const Line* l : run)
                    if (l->length < rules.min_piece - kRound) say("piece " + std::to_string(l->piece) + " short");
            for (std::size_t k = 1; k < run.size(); ++k) joints[row].push_back(run[k]->lo);
        }
    for (auto& [row, js] : joints) {
        auto it = joints.find(row + 1);
        if (it == joints.end()) continue;
        for (double a : js)
            for (double b : it->second)
                if (std::fabs(a - b) < rules.min_offset - kTol)
                    say("joints of rows " + std::to_string(row) + " and " + std::to_string(row + 1) + " at " +
                        std::to_string(a) + " and " + std::to_string(b));
    }
    const double first_w = by_row.begin()->second.front()->width;
    const double last_w = by_row.rbegin()->second.front()->width;
    if (first_w < rules.min_rip - kRound) say("first row " + std::to_string(first_w) + " wide");
    if (by_row.size() > 1 && last_w < rules.min_rip - kRound) say("last row " + std::to_string(last_w) + " wide");
    return rep;
}

}  // namespace plk::plan::testing
