// The floor less the gap and the parts of it that pieces cover, through
// Clipper on whole micrometres.
#include "plan/piece_shape.h"

#include <algorithm>
#include <cmath>

#include <clipper.hpp>

namespace plk::plan {

namespace {

using ClipperLib::cInt;
using ClipperLib::Path;
using ClipperLib::Paths;

// Clipper works on integers: one unit is a micrometre.
constexpr double kUnits = 1000;
// Parts of a band thinner than twice this (units) are slivers.
constexpr double kSliver = 50;
// Polygons under this area (units^2, 0.001 mm^2) are rounding dust.
constexpr double kDust = 1000;

cInt to_units(double mm) { return static_cast<cInt>(std::llround(mm * kUnits)); }

Path to_path(const Polygon& p) {
    Path out;
    out.reserve(p.size());
    for (const Pt& q : p) out.emplace_back(to_units(q.x), to_units(q.y));
    return out;
}

Polygon to_polygon(const Path& p) {
    Polygon out;
    out.reserve(p.size());
    for (const ClipperLib::IntPoint& q : p) out.push_back({q.X / kUnits, q.Y / kUnits});
    return out;
}

Path rect_path(double x0, double y0, double x1, double y1) {
    return {{to_units(x0), to_units(y0)}, {to_units(x1), to_units(y0)}, {to_units(x1), to_units(y1)},
            {to_units(x0), to_units(y1)}};
}

// Results are strictly simple: polygons that touch along an edge or at a
// corner (floor meeting a band's edge exactly) come back apart.
Paths run(ClipperLib::ClipType type, const Paths& subject, const Paths& clip) {
    ClipperLib::Clipper c;
    c.StrictlySimple(true);
    c.AddPaths(subject, ClipperLib::ptSubject, true);
    c.AddPaths(clip, ClipperLib::ptClip, true);
    Paths out;
    c.Execute(type, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return out;
}

Paths offset(const Paths& in, double delta) {
    // A miter limit of 2 keeps right angles square (they need sqrt(2)) and
    // cuts very sharp corners off instead of reaching far past them.
    ClipperLib::ClipperOffset off(2.0);
    off.AddPaths(in, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    Paths out;
    off.Execute(out, delta);
    return out;
}

// Shrink and grow back: what is thinner than 2 * kSliver vanishes; the
// intersection keeps the result inside what it was.
Paths without_slivers(const Paths& in) {
    return run(ClipperLib::ctIntersection, offset(offset(in, -kSliver), kSliver), in);
}

// True when two of the path's edges along x overlap: two parts joined by a
// bridge of no width (where floor meets a band's edge exactly), which
// Clipper may return as one polygon.
bool bridged(const Path& p) {
    struct Flat {
        cInt y, x0, x1;
    };
    std::vector<Flat> flats;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if (p[i].Y == p[j].Y && p[i].X != p[j].X)
            flats.push_back({p[i].Y, std::min(p[i].X, p[j].X), std::max(p[i].X, p[j].X)});
    std::sort(flats.begin(), flats.end(),
              [](const Flat& a, const Flat& b) { return a.y < b.y || (a.y == b.y && a.x0 < b.x0); });
    for (std::size_t i = 1; i < flats.size(); ++i)
        if (flats[i].y == flats[i - 1].y && flats[i].x0 < flats[i - 1].x1) return true;
    return false;
}

// The polygons of `paths`, largest first, without dust.
std::vector<Polygon> sorted_polygons(const Paths& paths) {
    std::vector<std::pair<double, const Path*>> kept;
    for (const Path& p : paths) {
        const double a = std::fabs(ClipperLib::Area(p));
        if (a >= kDust) kept.push_back({a, &p});
    }
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Polygon> out;
    for (const auto& k : kept) out.push_back(to_polygon(*k.second));
    return out;
}

}  // namespace

struct FloorShape::Impl {
    Paths paths;
    double area = 0;
    double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
};

double signed_polygon_area(const Polygon& p) {
    if (p.size() < 3) return 0;
    double s = 0;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) s += p[j].x * p[i].y - p[i].x * p[j].y;
    return s / 2;
}

double polygon_area(const Polygon& p) { return std::fabs(signed_polygon_area(p)); }

std::vector<Polygon> clip_polygon(const Polygon& p, double x0, double y0, double x1, double y1) {
    if (p.size() < 3 || x1 <= x0 || y1 <= y0) return {};
    return sorted_polygons(run(ClipperLib::ctIntersection, {to_path(p)}, {rect_path(x0, y0, x1, y1)}));
}

std::vector<Polygon> rect_minus_polygon(double x0, double y0, double x1, double y1, const Polygon& p) {
    if (x1 <= x0 || y1 <= y0) return {};
    return sorted_polygons(run(ClipperLib::ctDifference, {rect_path(x0, y0, x1, y1)}, {to_path(p)}));
}

namespace {

// The outline less the gap: the non-zero union first, for a clean,
// consistently oriented outline with a self-crossing one counted once.
Paths shrunk_outline(const std::vector<Pt>& outline, double gap) {
    Paths clean;
    ClipperLib::SimplifyPolygon(to_path(outline), clean, ClipperLib::pftNonZero);
    return gap > 0 ? offset(clean, -gap * kUnits) : clean;
}

// How far a doorway's rectangle reaches into the room past the gap, so that
// it overlaps the floor rather than meeting it along an edge rounded apart.
constexpr double kDoorwayOverlap = 0.01;

// A doorway's rectangle: along the wall from the opening's start less the
// undercut to its end plus the undercut, across it from the gap's inner edge
// to the depth outwards. Empty when it cannot be placed.
Path doorway_path(const std::vector<Pt>& outline, double gap, const FloorDoorway& w) {
    const std::size_t n = outline.size();
    if (n < 3 || w.wall >= n || !(w.width > 0) || !(w.depth > 0)) return {};
    const Pt a = outline[w.wall], b = outline[(w.wall + 1) % n];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (!(length > 0)) return {};
    const double ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
    // Outwards is to the right of a wall of a positive-area outline.
    const double side = signed_polygon_area(outline) >= 0 ? 1 : -1;
    const double nx = uy * side, ny = -ux * side;
    const double undercut = std::max(0.0, w.undercut);
    const double s0 = w.offset - undercut, s1 = w.offset + w.width + undercut;
    const double t0 = -(std::max(0.0, gap) + kDoorwayOverlap), t1 = w.depth;
    auto at = [&](double s, double t) {
        return ClipperLib::IntPoint(to_units(a.x + ux * s + nx * t), to_units(a.y + uy * s + ny * t));
    };
    return {at(s0, t0), at(s1, t0), at(s1, t1), at(s0, t1)};
}

}  // namespace

void FloorShape::set_rings(Paths rings) {
    auto impl = std::make_shared<Impl>();
    impl->paths = std::move(rings);
    bool first = true;
    for (const Path& p : impl->paths) {
        impl->area += ClipperLib::Area(p) / (kUnits * kUnits);  // holes count negative
        for (const ClipperLib::IntPoint& q : p) {
            const double x = q.X / kUnits, y = q.Y / kUnits;
            if (first) {
                impl->min_x = impl->max_x = x;
                impl->min_y = impl->max_y = y;
                first = false;
            }
            impl->min_x = std::min(impl->min_x, x);
            impl->max_x = std::max(impl->max_x, x);
            impl->min_y = std::min(impl->min_y, y);
            impl->max_y = std::max(impl->max_y, y);
        }
    }
    impl->area = std::fabs(impl->area);
    impl_ = std::move(impl);
}

FloorShape::FloorShape(const std::vector<Pt>& outline, double gap) { set_rings(shrunk_outline(outline, gap)); }

FloorShape::FloorShape(const std::vector<Pt>& outline, double gap, const std::vector<Polygon>& obstacles,
                       const std::vector<FloorDoorway>& doorways) {
    Paths floor = shrunk_outline(outline, gap);
    Paths openings;
    for (const FloorDoorway& w : doorways) {
        Path p = doorway_path(outline, gap, w);
        if (!p.empty()) openings.push_back(std::move(p));
    }
    if (!openings.empty()) floor = run(ClipperLib::ctUnion, floor, openings);
    Paths grown;
    for (const Polygon& o : obstacles) {
        if (o.size() < 3) continue;
        Paths clean;
        ClipperLib::SimplifyPolygon(to_path(o), clean, ClipperLib::pftNonZero);
        for (Path& p : gap > 0 ? offset(clean, gap * kUnits) : clean) grown.push_back(std::move(p));
    }
    if (!grown.empty()) floor = run(ClipperLib::ctDifference, floor, grown);
    set_rings(std::move(floor));
}

bool FloorShape::empty() const { return !impl_ || impl_->paths.empty() || impl_->area <= 0; }

double FloorShape::area() const { return impl_ ? impl_->area : 0; }

bool FloorShape::bounds(double& x0, double& y0, double& x1, double& y1) const {
    if (empty()) return false;
    x0 = impl_->min_x;
    y0 = impl_->min_y;
    x1 = impl_->max_x;
    y1 = impl_->max_y;
    return true;
}

std::vector<Polygon> FloorShape::rings() const {
    std::vector<Polygon> out;
    if (impl_)
        for (const Path& p : impl_->paths) out.push_back(to_polygon(p));
    return out;
}

std::vector<Polygon> FloorShape::clip(double x0, double y0, double x1, double y1) const {
    std::vector<Polygon> out;
    if (empty() || x1 <= x0 || y1 <= y0) return out;
    if (x1 <= impl_->min_x || x0 >= impl_->max_x || y1 <= impl_->min_y || y0 >= impl_->max_y) return out;
    for (const Path& p : run(ClipperLib::ctIntersection, impl_->paths, {rect_path(x0, y0, x1, y1)}))
        if (!p.empty()) out.push_back(to_polygon(p));
    return out;
}

bool FloorShape::covers(double x0, double y0, double x1, double y1) const {
    double a = 0;
    // Holes come back the other way round and count negative.
    for (const Polygon& p : clip(x0, y0, x1, y1)) a += signed_polygon_area(p);
    const double want = (x1 - x0) * (y1 - y0);
    return std::fabs(std::fabs(a) - want) <= want * 1e-9 + 1e-6;
}

std::vector<std::pair<double, double>> FloorShape::on_line(double y) const {
    std::vector<std::pair<double, double>> out;
    if (empty()) return out;
    std::vector<double> xs;
    for (const Path& p : impl_->paths)
        for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            const double ay = p[j].Y / kUnits, by = p[i].Y / kUnits;
            if ((ay <= y) == (by <= y)) continue;
            const double ax = p[j].X / kUnits, bx = p[i].X / kUnits;
            xs.push_back(ax + (y - ay) * (bx - ax) / (by - ay));
        }
    std::sort(xs.begin(), xs.end());
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
        if (xs[i + 1] > xs[i]) out.push_back({xs[i], xs[i + 1]});
    return out;
}

namespace {

// The parts of `subject` (x within x0..x1) in each band; see FloorShape::in_bands.
std::vector<std::vector<FloorPart>> cut_bands(const Paths& subject, double x0, double x1,
                                              const std::vector<std::pair<double, double>>& bands) {
    std::vector<std::vector<FloorPart>> out(bands.size());
    if (subject.empty()) return out;
    // Bands of one parity never touch, so one clip each keeps every part in
    // its own band.
    for (std::size_t parity = 0; parity < 2; ++parity) {
        Paths rects;
        std::vector<std::size_t> ids;
        for (std::size_t i = parity; i < bands.size(); i += 2) {
            if (bands[i].second <= bands[i].first) continue;
            rects.push_back(rect_path(x0 - 1, bands[i].first, x1 + 1, bands[i].second));
            ids.push_back(i);
        }
        if (rects.empty()) continue;
        // The band (index into `bands`) holding y, or none.
        auto band_of = [&](double y) -> const std::size_t* {
            auto it = std::upper_bound(ids.begin(), ids.end(), y,
                                       [&](double v, std::size_t id) { return v < bands[id].first; });
            return it == ids.begin() ? nullptr : &*(it - 1);
        };
        // Slivers: a part thinner than 2 * kSliver, a part reaching just
        // past a band's edge where a corner lies just off it, two parts
        // joined by a bridge of no width where a wall ends on the edge. Such
        // parts are rid of their slivers and looked at again.
        auto sliver_at_edge = [&](const Path& path) {
            if (bridged(path)) return true;
            cInt lo = path.front().Y, hi = lo;
            for (const ClipperLib::IntPoint& q : path) {
                lo = std::min(lo, q.Y);
                hi = std::max(hi, q.Y);
            }
            if (static_cast<double>(hi - lo) < 2 * kSliver) return true;
            for (const ClipperLib::IntPoint& q : path) {
                const double y = q.Y / kUnits;
                const std::size_t* id = band_of(y);
                if (!id) continue;
                const double d = std::min(std::fabs(y - bands[*id].first), std::fabs(y - bands[*id].second)) * kUnits;
                if (d > 1 && d < 2 * kSliver) return true;
            }
            return false;
        };
        auto take = [&](ClipperLib::PolyTree& tree, Paths* suspect) {
            for (ClipperLib::PolyNode* node = tree.GetFirst(); node; node = node->GetNext()) {
                if (node->IsHole() || node->Contour.size() < 3) continue;
                if (suspect) {
                    bool thin = sliver_at_edge(node->Contour);
                    for (const ClipperLib::PolyNode* h : node->Childs) thin = thin || sliver_at_edge(h->Contour);
                    if (thin) {
                        suspect->push_back(node->Contour);
                        for (const ClipperLib::PolyNode* h : node->Childs) suspect->push_back(h->Contour);
                        continue;
                    }
                }
                if (std::fabs(ClipperLib::Area(node->Contour)) < kDust) continue;
                FloorPart part;
                part.outline = to_polygon(node->Contour);
                for (const ClipperLib::PolyNode* h : node->Childs)
                    if (h->Contour.size() >= 3) part.holes.push_back(to_polygon(h->Contour));
                double lo = part.outline[0].y, hi = lo;
                for (const Pt& q : part.outline) {
                    lo = std::min(lo, q.y);
                    hi = std::max(hi, q.y);
                }
                // The band whose span holds the part's middle.
                if (const std::size_t* id = band_of((lo + hi) / 2)) out[*id].push_back(std::move(part));
            }
        };
        ClipperLib::PolyTree tree;
        ClipperLib::Clipper c;
        c.StrictlySimple(true);
        c.AddPaths(subject, ClipperLib::ptSubject, true);
        c.AddPaths(rects, ClipperLib::ptClip, true);
        c.Execute(ClipperLib::ctIntersection, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        Paths suspect;
        take(tree, &suspect);
        const Paths kept = suspect.empty() ? Paths{} : without_slivers(suspect);
        if (kept.empty()) continue;
        // A fresh tree: Clipper leaves the one it is given as it was when
        // it has nothing to do.
        ClipperLib::PolyTree rest;
        ClipperLib::Clipper again;
        again.StrictlySimple(true);
        again.AddPaths(kept, ClipperLib::ptSubject, true);
        again.Execute(ClipperLib::ctUnion, rest, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        take(rest, nullptr);
    }
    return out;
}

}  // namespace

std::vector<std::vector<FloorPart>> FloorShape::in_bands(const std::vector<std::pair<double, double>>& bands) const {
    if (empty()) return std::vector<std::vector<FloorPart>>(bands.size());
    return cut_bands(impl_->paths, impl_->min_x, impl_->max_x, bands);
}

std::vector<std::vector<FloorPart>> parts_in_bands(const std::vector<FloorPart>& parts,
                                                   const std::vector<std::pair<double, double>>& bands) {
    Paths subject;
    double x0 = INFINITY, x1 = -INFINITY;
    for (const FloorPart& p : parts) {
        // Holes run the other way round from their outline, as Clipper gives them.
        subject.push_back(to_path(p.outline));
        for (const Polygon& h : p.holes) subject.push_back(to_path(h));
        for (const Pt& q : p.outline) {
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
        }
    }
    return cut_bands(subject, x0, x1, bands);
}

std::vector<double> FloorShape::flat_ys(double min_length) const {
    std::vector<double> out;
    if (empty()) return out;
    for (const Path& p : impl_->paths)
        for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
            if (p[i].Y == p[j].Y && std::fabs(static_cast<double>(p[i].X - p[j].X)) >= min_length * kUnits)
                out.push_back(p[i].Y / kUnits);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace plk::plan
