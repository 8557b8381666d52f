#pragma once
// The PK1 design file: writer, reader steps and the two line helpers.
//
// The file is 8-bit text, one item per line, CR LF line ends:
//   UNIFORMAT
//   [PK]
//   feet_per_grid,grid_pixels,unit_system
//   [ENDSEC]
//   [OUTLINE]
//   [x1/y1/x2/y2]
//   x1,y1,x2,y2            one line per segment
//   [ENDSEC]
//   [CONSUMER]
//   board_length,board_width,units_per_carton,price_per_carton,tax_percent,sample_index,stagger_style
//   [ENDSEC]
//   [INSTALLER]            only when the plan, rules, saw cut or Kerf box differ
//                          from a new design's
//   key,value              plan (classic|installer), gap_mm, min_piece_mm,
//                          min_offset_mm, min_rip_mm, direction (x|y|auto),
//                          spare_percent, saw_cut_mm, kerf (on|off); only the
//                          keys that are set (saw_cut_mm when not the default
//                          3.81, kerf only as "off")
//   [ENDSEC]
//   [OBSTACLES]            only when the design has obstacles, doorways or
//   ...                    pipes (design/room_features.h)
//   [ENDSEC]
// A reader that does not know [INSTALLER] never looks past the [CONSUMER]
// line, so it opens such a file with the classic plan (and drops the section
// when it saves).
// Numbers use '.' whatever the user's region (format_file_number /
// parse_file_number); the integers are written plain.
//
// Opening a design reads the lines first (a failure there changes nothing),
// names the design, then applies the lines; commands/file_commands.h runs the
// whole sequence, including closing the outline.
#include <string>
#include <string_view>
#include <vector>

#include "design/design_state.h"
#include "design/outline.h"
#include "platform/error.h"

namespace plk {

// A line of a design file that makes it no design: a number that does not
// read, a line missing. what() is the reader's own message; `line` counts
// from 1.
class DesignLineError : public AppError {
public:
    DesignLineError(std::size_t line, const std::string& what) : AppError(what), line(line) {}
    std::size_t line;
};

// The reader's limits: longer lines or fields make the file refused.
constexpr std::size_t kMaxDesignLineLength = 1999;
constexpr std::size_t kMaxDesignFieldLength = 254;
// The "none" result of find_line.
constexpr int kLineNotFound = 50000;
// The fixed backup file written before every save, in the working directory.
inline constexpr const char* kAutosaveFileName = "autosave.pk1";

// The whole file text for the design: the lines above, each ended by CR LF.
std::string design_text(const DesignState& d);

// The design as its file keeps it: the stored segments only, the numbers the
// file writes to 15 significant digits rounded so, the kerf flag as 0 or 1,
// and the derived stagger pair (not written) at a new design's values. Two designs
// with equal file forms have the same design_text and, for finite numbers,
// the other way round: comparing file forms tells whether saving would write
// anything new without writing the text.
Design file_form(const Design& d);

// Writes design_text to "autosave.pk1" and then to d.file_name, each through
// a temporary file and rename, so the old file survives a failed write.
// Throws AppError("Cannot create file <name>"); when the backup fails the
// named file is not written.
void save_design(const DesignState& d);

// Splits file text into lines at CR LF, lone CR or lone LF; a line end after
// the last line adds no empty line. `source` names the text in errors. Throws
// AppError when a line is longer than kMaxDesignLineLength.
std::vector<std::string> split_design_text(std::string_view text, const std::string& source);

// Reads the file at `path` (as given) and splits it. Throws
// AppError("Cannot open file <path>") when it cannot be read.
std::vector<std::string> read_design_lines(const std::string& path);

// Applies the lines of a design file: unit_system from the third line's third
// field (a decimal number truncated towards zero), the outline from two lines
// below the first line containing "[OUTLINE]" up to a line that is exactly
// "[ENDSEC]", the material and stagger_style from the line after the first
// line containing "[CONSUMER]", the plan, rules and Kerf box from the lines
// after the first line containing "[INSTALLER]" (keys matched without regard
// to case and to blanks around them, unknown keys skipped; the settings are a
// new design's, Kerf ticked, when there is no such line), the obstacles,
// doorways and pipes from the [OBSTACLES] section, checked against the outline
// (apply_room_features_lines; none without the section). Returns the warnings, one line each
// ("Warning: line <n> of the design file: ..."): a key skipped that looks
// like a slip for a known one, a second "[INSTALLER]" section (skipped).
// Each value is stored as soon as it is read, so after a failure the values
// before it stay (segments read so far are counted by segment_count). The caller must have emptied the outline first.
// Errors (AppError; the first five are DesignLineError with the line):
//   "List index out of bounds (2)"                  fewer than 3 lines
//   "List index out of bounds (<k+1>)"              "[CONSUMER]" on the last line
//   "'<text>' is not a valid floating point value"  a decimal field missing or bad
//   "'<text>' is not a valid integer value"         an integer field missing or bad
//   "'<text>' in line <n> ... is not a valid installer rule value"
//   (texts quoted with their control bytes escaped, shown_text)
//   a line naming the limit, for a field over 254 characters, a coordinate
//   beyond kMaxCoordinate, or an outline of more than kMaxOutlineSegments walls
//   once closed (the design is then left with no outline).
std::vector<std::string> apply_design_lines(DesignState& d, const std::vector<std::string>& lines);

// Field k (from 0) of a line: the runs of characters between commas. Fewer
// than k + 1 fields give "". A trailing comma adds no field ("a," has no field 1).
std::string get_field(const std::string& line, int k);

// Index of the first line containing `tag` (case-sensitive), or 50000.
int find_line(const std::vector<std::string>& lines, const std::string& tag);

}  // namespace plk
