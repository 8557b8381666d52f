#include "plan/piece_shape.h"

#include <algorithm>
#include <cmath>

#include <clipper.hpp>

namespace plk::plan {

namespace {

// Clipper works on integers: one unit is a micrometre.
constexpr double kUnits = 1000;

ClipperLib::cInt to_units(double mm) { return static_cast<ClipperLib::cInt>(std::llround(mm * kUnits)); }

ClipperLib::Path to_path(const Polygon& p) {
    ClipperLib::Path out;
    out.reserve(p.size());
    for (const Pt& q : p) out.emplace_back(to_units(q.x), to_units(q.y));
    return out;
}

Polygon to_polygon(const ClipperLib::Path& p) {
    Polygon out;
    out.reserve(p.size());
    for (const ClipperLib::IntPoint& q : p) out.push_back({q.X / kUnits, q.Y / kUnits});
    return out;
}

}  // namespace

struct FloorShape::Impl {
    ClipperLib::Paths paths;
    double area = 0;
    double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
};

double polygon_area(const Polygon& p) {
    double s = 0;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) s += p[j].x * p[i].y - p[i].x * p[j].y;
    return p.size() < 3 ? 0 : std::fabs(s) / 2;
}

FloorShape::FloorShape(const std::vector<Pt>& outline, double gap) {
    auto impl = std::make_shared<Impl>();
    ClipperLib::Paths clean;
    // The even-odd union first: a clean, consistently oriented outline.
    ClipperLib::SimplifyPolygon(to_path(outline), clean, ClipperLib::pftNonZero);
    if (gap > 0) {
        // A miter limit of 2 keeps square inside corners square (a right
        // angle needs sqrt(2)) and cuts very sharp ones off instead of
        // reaching far past them.
        ClipperLib::ClipperOffset off(2.0);
        off.AddPaths(clean, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
        off.Execute(impl->paths, -gap * kUnits);
    } else {
        impl->paths = clean;
    }
    bool first = true;
    for (const ClipperLib::Path& p : impl->paths) {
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

bool FloorShape::empty() const { return !impl_ || impl_->paths.empty(); }

double FloorShape::area() const { return impl_ ? impl_->area : 0; }

std::vector<Polygon> FloorShape::rings() const {
    std::vector<Polygon> out;
    if (impl_)
        for (const ClipperLib::Path& p : impl_->paths) out.push_back(to_polygon(p));
    return out;
}

std::vector<Polygon> FloorShape::clip(double x0, double y0, double x1, double y1) const {
    std::vector<Polygon> out;
    if (empty() || x1 <= x0 || y1 <= y0) return out;
    if (x1 <= impl_->min_x || x0 >= impl_->max_x || y1 <= impl_->min_y || y0 >= impl_->max_y) return out;
    const ClipperLib::Path rect{{to_units(x0), to_units(y0)},
                                {to_units(x1), to_units(y0)},
                                {to_units(x1), to_units(y1)},
                                {to_units(x0), to_units(y1)}};
    ClipperLib::Clipper c;
    c.AddPaths(impl_->paths, ClipperLib::ptSubject, true);
    c.AddPath(rect, ClipperLib::ptClip, true);
    ClipperLib::Paths res;
    c.Execute(ClipperLib::ctIntersection, res, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    for (const ClipperLib::Path& p : res)
        if (!p.empty()) out.push_back(to_polygon(p));
    return out;
}

bool FloorShape::covers(double x0, double y0, double x1, double y1) const {
    double a = 0;
    for (const Polygon& p : clip(x0, y0, x1, y1)) {
        // Holes come back the other way round and count negative.
        double s = 0;
        for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) s += p[j].x * p[i].y - p[i].x * p[j].y;
        a += s / 2;
    }
    const double want = (x1 - x0) * (y1 - y0);
    return std::fabs(std::fabs(a) - want) <= want * 1e-9 + 1e-6;
}

}  // namespace plk::plan
