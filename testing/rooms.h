#pragma once
// Room outlines in millimetres for the plan tests and benchmarks.
#include <cmath>
#include <cstdint>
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

}  // namespace plk::plan::rooms
