#include "app/layout_report.h"

#include <utility>

#include "platform/files.h"

namespace plk {

std::string report_title(const std::string& file_name) {
    const std::string name = file_name_part(file_name);
    return name.empty() ? "New design" : name;
}

LayoutReport make_layout_report(const DesignState& d, const LayoutSummary& summary, Bitmap drawing) {
    LayoutReport r;
    r.name = report_title(d.file_name);
    r.drawing = std::move(drawing);
    r.pixels_per_foot = summary.scale;
    r.lines = summary.lines;
    r.unit_system = d.unit_system;
    // HOOK (coordinator): the layout run does not hand out its cut list yet.
    // Once LayoutSummary carries the plan's pieces, copy them here:
    //     r.pieces = summary.pieces;
    // Print, Export PDF and --pdf all come through this function; the cut-list
    // pages then appear by themselves (say so in --help, README and the manual).
    return r;
}

}  // namespace plk
