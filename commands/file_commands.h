#pragma once
// The file commands' plain parts: New, Open, Save and Save As on the design,
// and whether the design has changed since it was last opened, saved or
// started new. The window adds the dialogs, the prompt about unsaved changes,
// its caption and the recent-files list; the headless command, the tests and
// the benchmark call the same code.
#include <functional>
#include <string>
#include <vector>

#include "design/design_state.h"

namespace plk {

// The file File > Save writes, in the working directory.
inline constexpr const char* kSaveFileName = "myfloor.pk1";

// Opens the design file at `path`: reads the file, applies its lines to a copy
// of the design, derives the stagger pair from the style read and closes the
// outline; only when all that succeeds does the design take it on, named
// after the file (file_name_part), with edit_mode 2, and `named` runs (the
// window's caption). Returns the file's warnings (apply_design_lines).
// Throws AppError and leaves the design as it was: "Cannot open file X"; "X is
// not a Plankora design (line N: ...)" for a file without an outline or
// material section, cut short inside the outline, or with a number that does
// not read; the reader's limits; "The outline crosses itself at wall <i> and
// wall <j>" for a floor without an inside.
std::vector<std::string> open_design(DesignState& d, const std::string& path,
                                     const std::function<void()>& named = {});

// The design part of New: the defaults, no chain being drawn, no file name,
// grid_bitmap reloaded from "quartel.dll" (at least min_width x min_height)
// with the grid drawn, and the grid to be shown again. When the picture
// cannot be read the canvas keeps its size, everything else is still done,
// and then AppError is thrown with the picture's error.
void new_design(DesignState& d, int min_width, int min_height);

// A design without an outline has nothing to save: Save and Save As do
// nothing then.
bool can_save(const Design& d);

// Names the design `path` and writes it there, the backup "autosave.pk1"
// first (save_design). Throws AppError("Cannot create file <name>"); the
// design keeps the new name even then.
void save_design_as(DesignState& d, const std::string& path);

// Refuses an output file (the drawing, the cut list, the PDF, a design saved
// under a new name) that would replace `design` (the design being laid out or
// exported; empty for none) or a file the program reads: a support file, in
// the working directory even when absent there (a file written there would be
// read in place of the installed one) or where it is found, or an installed
// example design; and anything that is not a regular file
// (check_output_file). `output` names the output in the message: "The
// drawing cannot be written to X: it is the support file quartel.dll that
// quartel reads; choose another file name". Throws AppError.
void check_output_path(const std::string& path, const std::string& design, const std::string& output);

// The design as it was last opened, saved or started new, to tell whether it
// has changed since: an outline, material, style, units or installer change
// counts (the Kerf box too), a layout run or a change the file does not keep
// (digits beyond the 15 written) does not.
class SavedDesign {
public:
    // The design as it is now counts as saved.
    void mark(const Design& d);
    // True when saving `d` would write something else than was last marked.
    // A design without an outline cannot be saved and never counts as changed.
    bool changed(const Design& d) const;

private:
    Design saved_;
};

}  // namespace plk
