#pragma once
// File > Export Cut List: the chosen plan's cut list.
#include <string>

#include "design/design_state.h"

namespace plk {

// The chosen plan's cut list (CSV), from a run for the pieces alone
// (chosen_plan_pieces): the design and the view stay as they are. Throws
// AppError when there is no outline or the design cannot be planned.
std::string chosen_cut_list(const DesignState& d);

// File > Export Cut List: the chosen plan's cut list written atomically to
// `path`; the file is left as it was when anything fails.
void export_cut_list(const DesignState& d, const std::string& path);

}  // namespace plk
