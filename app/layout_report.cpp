#include "app/layout_report.h"

#include <utility>

#include "commands/wait_cursor.h"
#include "platform/error.h"
#include "platform/files.h"

namespace plk {

std::string report_title(const std::string& file_name) {
    const std::string name = file_name_part(file_name);
    return name.empty() ? "New design" : name;
}

LayoutReport make_layout_report(const DesignState& d, ChosenPlanRun run) {
    LayoutReport r;
    r.name = report_title(d.file_name);
    r.drawing = std::move(run.drawing);
    r.pixels_per_foot = run.scale;
    r.lines = std::move(run.lines);
    r.pieces = std::move(run.pieces);
    r.unit_system = d.unit_system;
    return r;
}

LayoutReport run_layout_report(const DesignState& d, ViewHost& host) {
    DesignState run = d;
    run.grid_bitmap = Bitmap();
    WaitCursor wait(host);
    ChosenPlanRun r = run_chosen_plan(run);
    wait.restore();
    if (!r.ran) throw AppError("The design has no outline to lay out");
    return make_layout_report(run, std::move(r));
}

}  // namespace plk
