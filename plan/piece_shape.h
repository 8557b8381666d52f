#pragma once
// The floor a plan covers, as exact polygons, and the part of it a laid piece
// covers. A piece whose rectangle is not all floor (a notch at a wall step, an
// angle cut at a slanted wall) carries that part as its shape. Coordinates are
// kept to a micrometre.
#include <memory>
#include <utility>
#include <vector>

#include "plan/plan_types.h"

namespace ClipperLib {
struct IntPoint;
}

namespace plk::plan {

using Polygon = std::vector<Pt>;

// Area of a simple polygon, mm^2: signed (its sign tells the direction, so
// holes, which run the other way, count against their outer ring) and whatever
// its direction.
double signed_polygon_area(const Polygon& p);
double polygon_area(const Polygon& p);

// The parts of polygon `p` inside the rectangle x0..x1, y0..y1, largest first;
// parts under 0.001 mm^2 are left out.
std::vector<Polygon> clip_polygon(const Polygon& p, double x0, double y0, double x1, double y1);

// The regions of the rectangle x0..x1, y0..y1 that polygon `p` leaves
// uncovered, largest first (what a fitter cuts away from a piece).
std::vector<Polygon> rect_minus_polygon(double x0, double y0, double x1, double y1, const Polygon& p);

// One connected part of the floor: its outline and, rarely, holes in it.
struct FloorPart {
    Polygon outline;
    std::vector<Polygon> holes;
};

// The parts of the floor parts `parts` in each band lo..hi, as
// FloorShape::in_bands gives them.
std::vector<std::vector<FloorPart>> parts_in_bands(const std::vector<FloorPart>& parts,
                                                   const std::vector<std::pair<double, double>>& bands);

// The outline less an expansion gap at every wall: each wall moved inwards by
// the gap, inside corners kept square (as a fitter cuts them); very sharp
// corners are squared off at twice the gap. A self-crossing outline counts
// its enclosed area once.
class FloorShape {
public:
    FloorShape() = default;
    FloorShape(const std::vector<Pt>& outline, double gap);
    // A room with fixed units and doorways: the outline less the gap, plus
    // each doorway's rectangle of (width + 2 * undercut) by depth outwards
    // from its wall, joined to the floor with no gap across the opening,
    // less each obstacle grown by the gap (its corners kept square). A
    // doorway on a wall the outline does not have, or on a wall of no
    // length, adds nothing; the design checks them before they get here.
    FloorShape(const std::vector<Pt>& outline, double gap, const std::vector<Polygon>& obstacles,
               const std::vector<FloorDoorway>& doorways);

    bool empty() const;
    double area() const;  // mm^2
    // The bounding box; false when there is no floor.
    bool bounds(double& x0, double& y0, double& x1, double& y1) const;
    // The floor's outer boundaries and holes, as computed (holes run the other
    // way round).
    std::vector<Polygon> rings() const;
    // The parts of the floor inside the rectangle, as polygons (a part that
    // would hold a hole is returned with the hole's ring as well, running the
    // other way round). Empty when the rectangle holds no floor.
    std::vector<Polygon> clip(double x0, double y0, double x1, double y1) const;
    // True when the whole rectangle is floor.
    bool covers(double x0, double y0, double x1, double y1) const;
    // Sorted x-intervals of the floor on the horizontal line y.
    std::vector<std::pair<double, double>> on_line(double y) const;
    // The floor within each band lo..hi (bands sorted and not overlapping):
    // for every band its connected parts. Slivers thinner than 0.1 mm are left
    // out: no one cuts them.
    std::vector<std::vector<FloorPart>> in_bands(const std::vector<std::pair<double, double>>& bands) const;
    // The y of every floor edge that runs along x and is at least `min_length`
    // long, sorted, each once.
    std::vector<double> flat_ys(double min_length) const;

private:
    struct Impl;
    // Takes Clipper's rings as the floor, with their area and bounds.
    void set_rings(std::vector<std::vector<ClipperLib::IntPoint>> rings);
    std::shared_ptr<const Impl> impl_;
};

}  // namespace plk::plan
