#pragma once
// The floor as the installer plan sees it: the outline shrunk by the gap,
// cut into row strips, each strip into runs between walls.
#include <utility>
#include <vector>

#include "plan/plan_types.h"

namespace plk::plan::detail {

using Interval = std::pair<double, double>;

// The outline shrunk by a gap, queried line by line.
class ShrunkFloor {
public:
    ShrunkFloor(std::vector<Pt> outline, double gap);

    // Sorted x-intervals of the shrunk floor on the line y.
    std::vector<Interval> on_line(double y) const;
    // The floor's extent across the rows; false when nothing is left.
    bool y_extent(double& lo, double& hi) const;
    // The x-intervals the floor occupies anywhere within lo < y < hi: the runs
    // of a row strip, sorted and disjoint. Runs shorter than 1 mm are dropped.
    std::vector<Interval> strip_runs(double lo, double hi) const;
    // Area by integration over `steps` lines.
    double area(int steps) const;

private:
    std::vector<Pt> pts_;
    double gap_;
    std::vector<double> critical_;  // y where the floor's x-extent can turn
};

}  // namespace plk::plan::detail
