#include "commands/file_commands.h"

#include <algorithm>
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
    const std::vector<std::string> lines = read_design_lines(path);
    auto not_a_design = [&path](const std::string& why) {
        return AppError(path + " is not a Plankora design (" + why + ")");
    };
    // A file without the sections of a design, or cut short before their
    // ends, is no design (a foreign file, a broken copy).
    const int outline = find_line(lines, "[OUTLINE]");
    if (outline == kLineNotFound) throw not_a_design("no outline section");
    if (std::find(lines.begin() + outline + 1, lines.end(), "[ENDSEC]") == lines.end())
        throw not_a_design("line " + std::to_string(lines.size()) + ": the file ends inside the outline");
    if (find_line(lines, "[CONSUMER]") == kLineNotFound) throw not_a_design("no material section");

    // Read into a copy: a file that fails leaves the design as it was.
    DesignState read;
    static_cast<Design&>(read) = static_cast<const Design&>(d);
    read.segment_count = 0;
    std::vector<std::string> warnings;
    try {
        warnings = apply_design_lines(read, lines);
    } catch (const DesignLineError& e) {
        throw not_a_design("line " + std::to_string(e.line) + ": " + e.what());
    }
    // The layout staggers the rows as the design's own style says.
    derive_stagger(read.style);
    const Point centre = close_outline(read);
    // A floor that crosses itself has no inside to lay: it is not taken on
    // (laying it gives boards over the crossing, twice, or a plan without end).
    check_outline_not_crossing(read);

    static_cast<Design&>(d) = static_cast<const Design&>(read);
    d.file_name = file_name_part(path);
    d.edit_mode = 2;
    d.outline_centre = centre;
    if (named) named();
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
