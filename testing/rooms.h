#pragma once
// Room outlines in millimetres for the plan tests and benchmarks.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <string>
#include <vector>

#include "plan/plan_types.h"

namespace plk::plan::rooms {

using Outline = std::vector<Pt>;

inline Outline rect(double w, double h) { return {{0, 0}, {w, 0}, {w, h}, {0, h}}; }

// An L: w x h with the top-right corner (cw x ch) cut away.
inline Outline l_shape(double w, double h, double cw, double ch) {
    return {{0, 0}, {w - cw, 0}, {w - cw, ch}, {w, ch}, {w, h}, {0, h}};
}

// A U opening upwards: w x h with a notch (nw x nh) in the middle of the top.
inline Outline u_shape(double w, double h, double nw, double nh) {
    const double a = (w - nw) / 2;
    return {{0, 0}, {a, 0}, {a, nh}, {a + nw, nh}, {a + nw, 0}, {w, 0}, {w, h}, {0, h}};
}

// A T: a bar w x bh on top of a stem sw wide, total height h.
inline Outline t_shape(double w, double h, double bh, double sw) {
    const double a = (w - sw) / 2;
    return {{0, 0}, {w, 0}, {w, bh}, {a + sw, bh}, {a + sw, h}, {a, h}, {a, bh}, {0, bh}};
}

// A rectangle whose right wall is slanted by `lean` and whose bottom-left
// corner is cut at 45 degrees by `chamfer`.
inline Outline slanted(double w, double h, double lean, double chamfer) {
    return {{0, 0}, {w, 0}, {w - lean, h}, {chamfer, h}, {0, h - chamfer}};
}

// A deterministic generator for random rooms.
class Gen {
public:
    explicit Gen(std::uint64_t seed) : s_(seed) {}
    double uniform(double lo, double hi) {
        s_ = s_ * 6364136223846793005ull + 1442695040888963407ull;
        return lo + (hi - lo) * static_cast<double>(s_ >> 11) / 9007199254740992.0;
    }
    int below(int n) { return static_cast<int>(uniform(0, n)) % n; }

private:
    std::uint64_t s_;
};

// A star-shaped room of n walls around a centre: radii vary, so walls slant
// and the outline is concave in places; never self-crossing.
inline Outline star(Gen& g, int n, double r) {
    Outline o;
    const double pi = std::acos(-1.0);
    for (int i = 0; i < n; ++i) {
        const double a = 2 * pi * (i + g.uniform(0.1, 0.9)) / n;
        const double rr = r * g.uniform(0.6, 1.0);
        o.push_back({rr * std::cos(a) + r, rr * std::sin(a) + r});
    }
    return o;
}

// A staircase-like room of axis-parallel walls with 2k + 2 corners.
inline Outline steps(Gen& g, int k, double w, double h) {
    Outline o{{0, 0}};
    double x = 0;
    double y = 0;
    for (int i = 0; i < k; ++i) {
        x += w / k;
        o.push_back({x, y});
        y = g.uniform(0, h * 0.5);
        o.push_back({x, y});
    }
    o.back().y = 0;
    o.pop_back();
    o.push_back({w, 0});
    o.push_back({w, h});
    o.push_back({0, h});
    // Drop the first point duplicate of the start if the first step is flat.
    return o;
}

// A rectilinear room w x h whose walls step at random places: its top wall
// steps `top` times within the upper 30 % and its bottom wall `bottom` times
// within the lower 30 %; the left and right walls each have up to `side`
// notches (rectangular bays cut in from the side, within the middle third of
// the height, at most 30 % of the width deep). Never self-crossing.
inline Outline stepped(Gen& g, double w, double h, int top, int bottom, int side) {
    auto breaks = [&](int n, double lo, double hi) {
        std::vector<double> v;
        for (int i = 0; i < n; ++i) v.push_back(g.uniform(lo, hi));
        std::sort(v.begin(), v.end());
        return v;
    };
    // Notches along a side: sorted, disjoint y-intervals with depths.
    auto notches = [&](int n) {
        std::vector<double> ys = breaks(2 * n, h * 0.35, h * 0.65);
        std::vector<std::pair<std::pair<double, double>, double>> out;
        for (std::size_t i = 0; i + 1 < ys.size(); i += 2)
            if (ys[i + 1] - ys[i] > 1) out.push_back({{ys[i], ys[i + 1]}, g.uniform(20, w * 0.3)});
        return out;
    };
    Outline o;
    // Top wall, left to right.
    const std::vector<double> tx = breaks(top, w * 0.05, w * 0.95);
    double y = g.uniform(0, h * 0.3);
    o.push_back({0, y});
    for (double x : tx) {
        o.push_back({x, y});
        y = g.uniform(0, h * 0.3);
        o.push_back({x, y});
    }
    o.push_back({w, y});
    // Right wall, top to bottom, with its bays.
    for (const auto& [iv, d] : notches(side)) {
        o.push_back({w, iv.first});
        o.push_back({w - d, iv.first});
        o.push_back({w - d, iv.second});
        o.push_back({w, iv.second});
    }
    // Bottom wall, right to left.
    std::vector<double> bx = breaks(bottom, w * 0.05, w * 0.95);
    std::reverse(bx.begin(), bx.end());
    y = g.uniform(h * 0.7, h);
    o.push_back({w, y});
    for (double x : bx) {
        o.push_back({x, y});
        y = g.uniform(h * 0.7, h);
        o.push_back({x, y});
    }
    o.push_back({0, y});
    // Left wall, bottom to top.
    auto left = notches(side);
    std::reverse(left.begin(), left.end());
    for (const auto& [iv, d] : left) {
        o.push_back({0, iv.second});
        o.push_back({d, iv.second});
        o.push_back({d, iv.first});
        o.push_back({0, iv.first});
    }
    return o;
}

// A staircase: the floor under k steps from the top-left corner down to the
// right wall, each step of random rise and run.
inline Outline staircase(Gen& g, int k, double w, double h) {
    std::vector<double> xs, ys;
    for (int i = 0; i < k; ++i) {
        xs.push_back(g.uniform(w * 0.1, w * 0.9));
        ys.push_back(g.uniform(0, h * 0.8));
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    Outline o{{0, 0}};
    double y = 0;
    for (int i = 0; i < k; ++i) {
        o.push_back({xs[static_cast<std::size_t>(i)], y});
        y = ys[static_cast<std::size_t>(i)];
        o.push_back({xs[static_cast<std::size_t>(i)], y});
    }
    o.push_back({w, y});
    o.push_back({w, h});
    o.push_back({0, h});
    return o;
}

// A room with slanted walls and a step: a quadrilateral whose corners are
// moved at random, with a rectangular bay cut into its top wall.
inline Outline slanted_stepped(Gen& g, double w, double h) {
    const double bx0 = w * g.uniform(0.3, 0.5), bx1 = w * g.uniform(0.55, 0.7), bd = h * g.uniform(0.05, 0.3);
    const double tl = h * g.uniform(0, 0.15), tr = h * g.uniform(0, 0.15);
    auto top_at = [&](double x) { return tl + (tr - tl) * x / w; };
    return {{g.uniform(0, w * 0.2), tl},
            {bx0, top_at(bx0)},
            {bx0, top_at(bx0) + bd},
            {bx1, top_at(bx0) + bd},
            {bx1, top_at(bx1)},
            {w, tr},
            {w - g.uniform(0, w * 0.25), h},
            {g.uniform(0, w * 0.1), h - g.uniform(0, h * 0.2)}};
}

// Features drawn at random for a room (its bounding box w x h from 0, 0):
// `obstacles` boxes (one in four a diamond) of 80 mm up to a third of the
// room, `doorways` openings on random walls, `pipes` pipes of 10 to 40 mm.
// Nothing checks them against the room: the caller keeps those its room
// allows.
inline FloorFeatures random_features(Gen& g, const Outline& room, int obstacles, int doorways, int pipes) {
    FloorFeatures f;
    double w = 0, h = 0;
    for (const Pt& p : room) {
        w = std::max(w, p.x);
        h = std::max(h, p.y);
    }
    for (int i = 0; i < obstacles; ++i) {
        const double bw = g.uniform(80, std::max(100.0, w / 3)), bh = g.uniform(80, std::max(100.0, h / 3));
        const double x = g.uniform(0, std::max(0.0, w - bw)), y = g.uniform(0, std::max(0.0, h - bh));
        if (g.below(4) == 0)
            f.obstacles.push_back({{x + bw / 2, y}, {x + bw, y + bh / 2}, {x + bw / 2, y + bh}, {x, y + bh / 2}});
        else
            f.obstacles.push_back({{x, y}, {x + bw, y}, {x + bw, y + bh}, {x, y + bh}});
    }
    for (int i = 0; i < doorways && !room.empty(); ++i) {
        FloorDoorway d;
        d.wall = static_cast<std::size_t>(g.below(static_cast<int>(room.size())));
        const Pt& a = room[d.wall];
        const Pt& b = room[(d.wall + 1) % room.size()];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        d.width = std::min(1200.0, len * g.uniform(0.2, 0.8));
        d.offset = g.uniform(0, std::max(0.0, len - d.width));
        d.depth = g.uniform(50, 300);
        d.undercut = g.uniform(0, 30);
        f.doorways.push_back(d);
    }
    for (int i = 0; i < pipes; ++i) f.pipes.push_back({g.uniform(0, w), g.uniform(0, h), g.uniform(10, 40)});
    return f;
}

}  // namespace plk::plan::rooms
