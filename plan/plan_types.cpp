// Millimetre text for the plan's messages.
#include "plan/plan_types.h"

#include "plan/cut_list.h"

namespace plk::plan {

std::string format_mm(double mm) {
    std::string s = mm1(mm);
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s + " mm";
}

}  // namespace plk::plan
