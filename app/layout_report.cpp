/*
 * Fills a LayoutReport from a finished plan run and from the design. The run's drawing, estimate
 * lines and pieces are moved in, and each piece gets its cut in words from the design's board and
 * length format. The outline and the room's obstacles, doorways and pipes are converted from
 * canvas pixels to millimetres, relative to the outline's bounding-box top-left. run_layout_report
 * runs the chosen plan on a copy of the design before building the report. Print scales are also
 * turned to and from their names here.
 */
#include "app/layout_report.h"

#include <cmath>
#include <utility>

#include "commands/wait_cursor.h"
#include "design/outline.h"
#include "design/room_features.h"
#include "design/wall_edit.h"
#include "layout/plan_inputs.h"
#include "plan/cut_words.h"
#include "platform/error.h"
#include "platform/files.h"

namespace plk {

// file_name_part drops the folders. An empty file name, as for a design never saved, gives "New
// design".
std::string report_title(const std::string& file_name) {
    const std::string name = file_name_part(file_name);
    return name.empty() ? "New design" : name;
}

namespace {

// The room's obstacles, doorways and pipes in the outline's millimetre frame
// (outline_mm: the outline's bounding-box top-left, x right, y down).
void add_room_features(LayoutReport& r, const DesignState& d) {
    // A room with no content adds nothing, so the obstacle, doorway and pipe lists stay empty.
    if (d.room.empty()) return;
    const OutlineBox b = outline_box(d);
    // The box minimum is subtracted before conversion. A point at the box's top-left therefore
    // becomes (0,0) mm, which is the frame outline_mm uses.
    auto mm = [&](double x, double y) { return plan::Pt{pixels_to_mm(d, x - b.min_x), pixels_to_mm(d, y - b.min_y)}; };
    for (const Obstacle& o : d.room.obstacles) {
        std::vector<plan::Pt> corners;
        for (const RoomPoint& p : o.corners) corners.push_back(mm(p.x, p.y));
        r.obstacles.push_back(std::move(corners));
    }
    const std::vector<RoomPoint> corners = room_corners(d);
    for (const Doorway& w : d.room.doorways) {
        DoorwayFloor at;
        // A doorway whose floor cannot be placed on the current corners is skipped and does not
        // appear in the report.
        if (!doorway_floor(corners, w, at)) continue;
        LayoutReport::DoorwayMm door;
        for (const RoomPoint& q : at.floor) door.floor.push_back(mm(q.x, q.y));
        door.from = mm(at.place.from.x, at.place.from.y);
        door.to = mm(at.place.to.x, at.place.to.y);
        door.width = pixels_to_mm(d, w.width);
        r.doorways.push_back(std::move(door));
    }
    for (const Pipe& p : d.room.pipes) r.pipes.push_back({mm(p.x, p.y), pixels_to_mm(d, p.diameter)});
}

}  // namespace

// 0 gives "fit to page"; 50 gives "1:50".
std::string print_scale_name(int scale) { return scale == 0 ? "fit to page" : "1:" + std::to_string(scale); }

int parse_print_scale(const std::string& text) {
    std::string t = text;
    // The "1:" prefix is dropped first, so "1:50" reads as 50 and "1:fit" reads as fit.
    if (t.rfind("1:", 0) == 0) t = t.substr(2);
    if (t == "fit") return 0;
    // 0 is skipped here, so the text "0" is rejected, and only exact matches count: "050" throws.
    for (const int s : kPrintScales)
        if (s != 0 && t == std::to_string(s)) return s;
    throw AppError("--pdf-scale: '" + text + "' is not a print scale; use fit, 20, 50 or 100");
}

LayoutReport make_layout_report(const DesignState& d, ChosenPlanRun run) {
    LayoutReport r;
    r.name = report_title(d.file_name);
    // `run` is taken by value, so its drawing, lines and pieces are moved out rather than copied.
    r.drawing = std::move(run.drawing);
    r.pixels_per_foot = run.scale;
    r.lines = std::move(run.lines);
    r.pieces = std::move(run.pieces);
    const plan::Board board = design_board(d);
    const plan::LengthFormat fmt = design_length_format(d);
    // cuts are filled in the same order as pieces, so cuts[i] is the cut of pieces[i].
    for (const plan::Piece& p : r.pieces) r.cuts.push_back(plan::cut_words(p, board, fmt));
    r.unit_system = d.unit_system;
    r.outline = outline_mm(d);
    r.board_length = board.length;
    r.board_width = board.width;
    add_room_features(r, d);
    return r;
}

LayoutReport run_layout_report(const DesignState& d, ViewHost& host) {
    DesignState run = d;
    // The copy's grid picture is emptied, so the run works without it while the caller's design
    // keeps its own grid.
    run.grid_bitmap = Bitmap();
    WaitCursor wait(host);
    ChosenPlanRun r = run_chosen_plan(run);
    // The cursor is restored before the check below, so the error shows with the normal cursor.
    wait.restore();
    if (!r.ran) throw AppError("The design has no outline to lay out");
    // The report is built from the copy that was run, not from `d`.
    return make_layout_report(run, std::move(r));
}

}  // namespace plk
