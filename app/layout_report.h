#pragma once
// What a printed or exported layout shows, gathered from a layout run in
// plain C++ so that the headless command and the window fill it the same way.
// The Qt side (app/pdf_report.h) paints it.
#include <string>
#include <vector>

#include "design/design_state.h"
#include "editor/view_host.h"
#include "layout/plan_run.h"
#include "plan/plan_types.h"
#include "platform/bitmap.h"

namespace plk {

struct LayoutReport {
    std::string name;                // the design's name, shown as the title
    Bitmap drawing;                  // the numbered board drawing of the run
    double pixels_per_foot = 0;      // of the drawing; 0 draws no scale bar
    std::vector<std::string> lines;  // the five estimate lines
    std::vector<plan::Piece> pieces; // the cut list; empty gives no cut-list pages
    int unit_system = kEnglish;      // how lengths are written
};

// The report of a finished run of the design's chosen plan, with its cut list.
LayoutReport make_layout_report(const DesignState& d, ChosenPlanRun run);

// The report of a fresh run of the design's chosen plan, for Print and Export
// PDF: a run of its own on a copy, under the hourglass, so the design, its
// canvases and the view stay as they are. Throws AppError when the design has
// no outline to lay out.
LayoutReport run_layout_report(const DesignState& d, ViewHost& host);

// The title for a design: its file name without folders, or "New design".
std::string report_title(const std::string& file_name);

}  // namespace plk
