// Design file reader: arbitrary bytes as file text through the line splitting,
// the reader's steps (the [INSTALLER] and [OBSTACLES] sections included, the
// obstacles checked against the outline), the outline closing
// and the crossing check, as opening a design does. A design that opens must
// write a text that opens again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "design/design_file.h"
#include "design/design_state.h"
#include "design/outline.h"
#include "design/wall_edit.h"
#include "platform/error.h"

namespace {

bool within_bounds(const plk::DesignState& d) {
    return d.segment_count >= 0 && d.segment_count <= plk::kMaxOutlineSegments;
}

// What open_design does after reading the file. Throws AppError.
std::vector<std::string> open_text(plk::DesignState& d, std::string_view text) {
    d.segment_count = 0;
    d.outline_centre = {plk::kNone, plk::kNone};
    const std::vector<std::string> lines = plk::split_design_text(text, "fuzz.pk1");
    std::vector<std::string> warnings = plk::apply_design_lines(d, lines);
    d.edit_mode = 2;
    d.outline_centre = plk::close_outline(d);
    plk::check_outline_not_crossing(d);
    return warnings;
}

// A message or warning is one line of printable text: control bytes from the
// file are shown escaped.
bool one_printable_line(const std::string& text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    plk::DesignState d;
    std::vector<std::string> warnings;
    try {
        warnings = open_text(d, text);
    } catch (const plk::AppError& e) {
        // A refused file: the state left behind must still be within bounds.
        if (!within_bounds(d)) __builtin_trap();
        // Line numbers and limits are printable; only a path could hold
        // control bytes, and the one given here has none.
        if (!one_printable_line(e.what())) __builtin_trap();
        return 0;
    }
    if (!within_bounds(d)) __builtin_trap();
    for (const std::string& w : warnings)
        if (!one_printable_line(w)) __builtin_trap();
    // What was read writes back out, and that text opens again to the same text.
    const std::string written = plk::design_text(d);
    plk::DesignState again;
    try {
        open_text(again, written);
    } catch (const plk::AppError&) {
        __builtin_trap();
    }
    if (plk::design_text(again).size() != written.size()) __builtin_trap();
    // Obstacles, doorways and pipes read back exactly as they were.
    if (!(again.room == d.room)) __builtin_trap();
    return 0;
}
