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
    std::vector<std::string> cuts;   // each piece's cut in a fitter's words, as pieces
    int unit_system = kEnglish;      // how lengths are written
    // The floor in millimetres for the printed site plan, in the pieces'
    // frame (outline bounding-box top-left, x right, y down).
    std::vector<plan::Pt> outline;
    double board_length = 0, board_width = 0;  // the design's board, mm; 0 when unknown
    // The room's obstacles, doorways and pipes in millimetres, in the same
    // frame as the outline.
    std::vector<std::vector<plan::Pt>> obstacles;  // the corners of each
    struct DoorwayMm {
        std::vector<plan::Pt> floor;  // the floor's rectangle into the opening, 4 corners
        plan::Pt from, to;            // the opening's ends on the wall
        double width = 0;
    };
    std::vector<DoorwayMm> doorways;
    struct PipeMm {
        plan::Pt centre;
        double diameter = 0;
    };
    std::vector<PipeMm> pipes;
    // The printed plan's scale: 0 fits the plan to the page, N prints it at
    // 1:N over as many pages as it needs.
    int print_scale = 0;
};

// The report of a finished run of the design's chosen plan, with its cut list.
LayoutReport make_layout_report(const DesignState& d, ChosenPlanRun run);

// The report of a fresh run of the design's chosen plan, for Print and Export
// PDF: a run of its own on a copy, under the hourglass, so the design, its
// canvases and the view stay as they are. Throws AppError when the design has
// no outline to lay out.
LayoutReport run_layout_report(const DesignState& d, ViewHost& host);

// The print scales offered: 0 fits the plan to the page, N prints at 1:N.
inline constexpr int kPrintScales[] = {0, 20, 50, 100};
// "fit to page", "1:50".
std::string print_scale_name(int scale);
// Reads "fit", "20", "50", "100" (also "1:50"); throws AppError naming the
// choices for anything else.
int parse_print_scale(const std::string& text);

// The title for a design: its file name without folders, or "New design".
std::string report_title(const std::string& file_name);

}  // namespace plk
