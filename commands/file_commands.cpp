#include "commands/file_commands.h"

#include <vector>

#include "design/design_canvas.h"
#include "design/design_file.h"
#include "design/outline.h"
#include "design/wall_edit.h"
#include "editor/view.h"
#include "platform/datadirs.h"
#include "platform/error.h"
#include "platform/files.h"

namespace plk {

std::vector<std::string> open_design(DesignState& d, const std::string& path, const std::function<void()>& named) {
    d.segment_count = 0;
    d.outline_centre = {kNone, kNone};
    const std::vector<std::string> lines = read_design_lines(path);
    d.file_name = file_name_part(path);
    if (named) named();
    std::vector<std::string> warnings = apply_design_lines(d, lines);
    d.edit_mode = 2;
    d.outline_centre = close_outline(d);
    // A floor that crosses itself has no inside to lay: it is not taken on
    // (laying it gives boards over the crossing, twice, or a plan without end).
    try {
        check_outline_not_crossing(d);
    } catch (const AppError&) {
        d.segment_count = 0;
        d.outline_centre = {kNone, kNone};
        throw;
    }
    return warnings;
}

void new_design(DesignState& d, int min_width, int min_height) {
    reset_design(d);
    d.drawing_active = 0;
    d.file_name.clear();
    std::string problem;
    try {
        reload_grid_bitmap(d, find_data_file("quartel.dll"), min_width, min_height);
    } catch (const AppError& e) {
        problem = e.what();
    }
    draw_grid(d);
    d.grid_ready = 0;
    if (!problem.empty()) throw AppError(problem);
}

void check_output_path(const std::string& path, const std::string& design, const std::string& output) {
    auto refuse = [&](const std::string& what) {
        throw AppError("The " + output + " cannot be written to " + path + ": it is " + what +
                       "; choose another file name");
    };
    if (same_file(path, design)) refuse("the design being laid out");
    for (const char* name : kSupportFileNames) {
        if (same_file(path, name) || same_file(path, find_data_file(name)))
            refuse(std::string("the support file ") + name + " that quartel reads");
    }
    for (const char* name : kExampleDesignNames) {
        const std::string found = find_data_file(name);
        if (file_exists(found) && same_file(path, found)) refuse(std::string("the example design ") + name);
    }
    check_output_file(path);
}

bool can_save(const Design& d) { return d.segment_count >= 1; }

void save_design_as(DesignState& d, const std::string& path) {
    d.file_name = path;
    save_design(d);
}

void SavedDesign::mark(const Design& d) { saved_ = file_form(d); }

bool SavedDesign::changed(const Design& d) const { return can_save(d) && !(file_form(d) == saved_); }

}  // namespace plk
