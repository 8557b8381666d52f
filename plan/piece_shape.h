#pragma once
// The floor a plan covers, as exact polygons, and the part of it a laid piece
// covers. A piece whose rectangle is not all floor (a notch at a wall step, an
// angle cut at a slanted wall) carries that part as its shape.
#include <memory>
#include <vector>

#include "plan/plan_types.h"

namespace plk::plan {

using Polygon = std::vector<Pt>;

// Area of a simple polygon, mm^2, whatever its direction.
double polygon_area(const Polygon& p);

// The outline less an expansion gap at every wall: each wall moved inwards by
// the gap, inside corners kept square (as a fitter cuts them). Coordinates are
// kept to a micrometre.
class FloorShape {
public:
    FloorShape() = default;
    FloorShape(const std::vector<Pt>& outline, double gap);

    bool empty() const;
    double area() const;  // mm^2
    // The floor's outer boundaries and holes, as computed (holes run the other
    // way round).
    std::vector<Polygon> rings() const;
    // The parts of the floor inside the rectangle, as polygons without holes
    // (a part that would hold a hole is returned with the hole's ring as well,
    // running the other way round). Empty when the rectangle holds no floor.
    std::vector<Polygon> clip(double x0, double y0, double x1, double y1) const;
    // True when the whole rectangle is floor.
    bool covers(double x0, double y0, double x1, double y1) const;

private:
    struct Impl;
    std::shared_ptr<const Impl> impl_;
};

}  // namespace plk::plan
