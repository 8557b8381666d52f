// Two-pointer pairing of end pieces with start pieces.
#include "plan/pairing.h"

#include "plan/row_grid.h"

namespace plk::plan::detail {

int pair_ends_with_starts(const std::vector<double>& starts, const std::vector<double>& ends, double limit,
                          std::vector<int>* partner) {
    if (partner) partner->assign(ends.size(), -1);
    std::size_t i = 0;  // the shortest start not yet paired
    for (std::size_t e = ends.size(); e-- > 0 && i < starts.size();) {
        if (starts[i] + ends[e] <= limit + kEps) {
            if (partner) (*partner)[e] = static_cast<int>(i);
            ++i;
        }
    }
    return static_cast<int>(i);
}

}  // namespace plk::plan::detail
