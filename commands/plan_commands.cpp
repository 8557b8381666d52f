/*
 * Builds the chosen plan's cut list as CSV from a pieces-only run, refusing a design without
 * walls, and writes it atomically.
 */
#include "commands/plan_commands.h"

#include "layout/plan_run.h"
#include "plan/cut_list.h"
#include "platform/error.h"
#include "platform/files.h"

namespace plk {

std::string chosen_cut_list(const DesignState& d) {
    // Checked before any plan run, so a design without walls never reaches chosen_plan_pieces.
    if (d.segment_count < 1) throw AppError("There is no outline to make a cut list for");
    return plan::cut_list_csv(chosen_plan_pieces(d));
}

void export_cut_list(const DesignState& d, const std::string& path) { write_file_atomic(path, chosen_cut_list(d)); }

}  // namespace plk
