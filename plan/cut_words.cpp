#include "plan/cut_words.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>
#include <vector>

#include "plan/piece_shape.h"

namespace plk::plan {

namespace {

// Sizes closer than this to the board's are the board's (the cut list
// prints tenths of a millimetre).
constexpr double kSame = 0.05;
// A shape's edge slanting less than this (mm over its length) runs straight.
constexpr double kStraight = 0.01;

// "158 mm" and "1161 mm" give "158 × 1161 mm": the unit once when both share it.
std::string times(const std::string& a, const std::string& b) {
    std::size_t i = a.size();
    while (i > 0 && !std::isdigit(static_cast<unsigned char>(a[i - 1]))) --i;
    const std::string unit = a.substr(i);
    if (!unit.empty() && b.size() >= unit.size() && b.compare(b.size() - unit.size(), unit.size(), unit) == 0)
        return a.substr(0, i) + " × " + b;
    return a + " × " + b;
}

std::string join(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
    return out;
}

// "drill 36 mm at 412 mm from the left end, 96 mm from the top edge" for
// each hole, from the piece's first end along it and from its nearer long
// edge across it; a hole centred off the piece (it takes a part of it) is
// "centred 5 mm beyond the top edge".
void add_drills(const Piece& piece, bool along_x, const LengthFormat& fmt, std::vector<std::string>& parts) {
    const char* first_end = along_x ? "left" : "top";
    const char* last_end = along_x ? "right" : "bottom";
    const char* near_edge = along_x ? "top" : "left";
    const char* far_edge = along_x ? "bottom" : "right";
    const double a0 = along_x ? piece.x0 : piece.y0;
    const double c0 = along_x ? piece.y0 : piece.x0, c1 = along_x ? piece.y1 : piece.x1;
    for (const Hole& h : piece.holes) {
        const double u = (along_x ? h.x : h.y) - a0;
        const double c = along_x ? h.y : h.x;
        const bool near = c - c0 <= c1 - c;
        const double v = near ? c - c0 : c1 - c;
        std::string w = "drill " + fmt(h.d);
        if (u < 0)
            w += " centred " + fmt(-u) + " beyond the " + first_end + " end, ";
        else if (u > piece.length)
            w += " centred " + fmt(u - piece.length) + " beyond the " + last_end + " end, ";
        else
            w += " at " + fmt(u) + " from the " + first_end + " end, ";
        if (v >= 0)
            w += fmt(v) + " from the " + (near ? near_edge : far_edge) + " edge";
        else
            w += "centred " + fmt(-v) + " beyond the " + (near ? near_edge : far_edge) + " edge";
        parts.push_back(w);
    }
}

}  // namespace

std::string cut_words(const Piece& piece, const Board& board, const LengthFormat& fmt) {
    // The piece's own frame: u along it from its first end, v across.
    const bool along_x =
        std::fabs(piece.x1 - piece.x0 - piece.length) <= std::fabs(piece.y1 - piece.y0 - piece.length);
    const double L = piece.length, Wd = piece.width;
    const char* first_end = along_x ? "left" : "top";
    const char* last_end = along_x ? "right" : "bottom";
    std::vector<std::string> parts;
    const bool rip = Wd < board.width - kSame;
    const bool crosscut = L < board.length - kSame;

    if (piece.shape.empty()) {
        if (crosscut) parts.push_back("cut to " + fmt(L));
        if (rip) parts.push_back("rip to " + fmt(Wd));
        add_drills(piece, along_x, fmt, parts);
        return parts.empty() ? "whole board" : join(parts);
    }

    Polygon poly;
    for (const Pt& q : piece.shape)
        poly.push_back(along_x ? Pt{q.x - piece.x0, q.y - piece.y0} : Pt{q.y - piece.y0, q.x - piece.x0});

    // Slanted edges: angle cuts, by their angle from a square cut.
    std::vector<int> angles;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Pt& a = poly[i];
        const Pt& b = poly[(i + 1) % poly.size()];
        const double du = std::fabs(b.x - a.x), dv = std::fabs(b.y - a.y);
        if (du <= kStraight || dv <= kStraight) continue;
        const int deg = static_cast<int>(std::lround(std::atan2(du, dv) * 180 / std::acos(-1.0)));
        if (std::find(angles.begin(), angles.end(), deg) == angles.end()) angles.push_back(deg);
    }
    if (!angles.empty()) {
        std::string a = angles.size() == 1 ? "angle cut " : "angle cuts ";
        for (std::size_t i = 0; i < angles.size(); ++i)
            a += (i == 0 ? "" : i + 1 == angles.size() ? " and " : ", ") + std::to_string(angles[i]) + "°";
        parts.push_back(a);
        parts.push_back("long edge " + fmt(L));
    } else if (crosscut) {
        parts.push_back("cut to " + fmt(L));
    }
    if (rip) parts.push_back("rip to " + fmt(Wd));

    // Square regions of the rectangle the piece leaves: notches, from the
    // first end on.
    // The rectangle is the piece's own extent: its length along the row can
    // differ from it by rounding, which must not read as a sliver of a notch.
    const double Lr = along_x ? piece.x1 - piece.x0 : piece.y1 - piece.y0;
    const double Wr = along_x ? piece.y1 - piece.y0 : piece.x1 - piece.x0;
    std::vector<std::pair<double, std::string>> notches;
    for (const Polygon& waste : rect_minus_polygon(0, 0, Lr, Wr, poly)) {
        double u0 = waste[0].x, u1 = u0, v0 = waste[0].y, v1 = v0;
        bool square = true;
        for (std::size_t i = 0; i < waste.size(); ++i) {
            const Pt& a = waste[i];
            const Pt& b = waste[(i + 1) % waste.size()];
            if (std::fabs(b.x - a.x) > kStraight && std::fabs(b.y - a.y) > kStraight) square = false;
            u0 = std::min(u0, a.x);
            u1 = std::max(u1, a.x);
            v0 = std::min(v0, a.y);
            v1 = std::max(v1, a.y);
        }
        // Nobody cuts a notch thinner than the list's own rounding.
        if (!square || u1 - u0 < kSame || v1 - v0 < kSame) continue;
        std::string n = "notch " + times(fmt(v1 - v0), fmt(u1 - u0));
        if (u0 <= kSame)
            n += std::string(" at the ") + first_end + " end";
        else if (u1 >= Lr - kSame)
            n += std::string(" at the ") + last_end + " end";
        else
            n += ", " + fmt(u0) + " from the " + first_end + " end";
        notches.push_back({u0, n});
    }
    std::stable_sort(notches.begin(), notches.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& n : notches) parts.push_back(n.second);
    add_drills(piece, along_x, fmt, parts);
    return parts.empty() ? "whole board" : join(parts);
}

}  // namespace plk::plan
