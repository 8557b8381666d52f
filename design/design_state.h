#pragma once
// The one floor design held by the program. Plain data: every command reads
// and writes the fields directly and asks for a repaint itself.
//
// Design is what is saved and what undo brings back, a value with ==;
// DesignState adds the workspace beside it (canvases, view flags, file name),
// so commands keep working on one object.
#include <array>
#include <cstdint>
#include <string>

#include "design/installer_settings.h"
#include "design/room_features.h"
#include "platform/bitmap.h"
#include "platform/color.h"

namespace plk {

// One straight wall, in design-canvas pixels.
struct OutlineSegment {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    bool operator==(const OutlineSegment&) const = default;
};

enum UnitSystem : std::int32_t { kEnglish = 1, kMetric = 2 };

struct MaterialSpec {
    double board_length = 47.6377;  // inches (1210 mm)
    double board_width = 7.5984;     // inches (193 mm)
    std::int32_t units_per_carton = 8;
    double price_per_carton = 23.55;
    double tax_percent = 7.5;
    std::int32_t sample_index = 22;  // 1-based, row by row, four to a row
    bool operator==(const MaterialSpec&) const = default;
};

// stagger_style is saved, and kerf when it is 0; the pair derived from the
// style (derive_stagger) is brought into line when a design is opened.
struct LayoutStyle {
    std::int32_t stagger_style = 1;  // 0 = none, 1 = "1/2", 2 = "1/3"
    std::int32_t kerf = 1;
    std::int32_t stagger_on = 1;
    std::int32_t stagger_divisor = 2;
    bool operator==(const LayoutStyle&) const = default;
};

// Storage for outline segments, the most an outline may use once closed, and
// the most vertices the layout and the texture fill take.
constexpr int kSegmentStorage = 133;
constexpr int kMaxOutlineSegments = 100;
constexpr int kMaxPolygonPoints = 100;
constexpr std::int32_t kNone = 50000;

// The design: the outline, its scale and units, the material, the style and
// the installer settings. Only the first segment_count segments belong to the
// outline; the records after them may hold walls of an earlier outline, so
// compare values taken with design_value(), which clears them.
struct Design {
    std::array<OutlineSegment, kSegmentStorage> segments{};
    std::int32_t segment_count = 0;
    std::int32_t grid_pixels = 3;
    double feet_per_grid = 0.083334;
    std::int32_t unit_system = kEnglish;
    MaterialSpec material;
    LayoutStyle style;
    InstallerSettings installer;  // plan choice and laying rules, saved with the design
    RoomFeatures room;  // obstacles, doorways and pipes, saved with the design
    bool operator==(const Design&) const = default;
};

// The design with its workspace: what the window and the commands work on.
struct DesignState : Design {
    std::int32_t edit_mode = 1;  // 1 = drawing, 2 = outline finished
    std::int32_t drawing_active = 0;  // 1 while a chain is being drawn
    Point outline_centre{kNone, kNone};  // of the closed outline's box
    std::string file_name;
    std::string program_dir;
    Bitmap grid_bitmap;
    Bitmap layout_bitmap;
    std::int32_t grid_ready = 0;
    // Not Design's ==, which would see the records after the outline: compare
    // design_value() or file_form() of each instead.
    bool operator==(const DesignState&) const = delete;
};

// The design part of `d` as a value: a copy whose segment records after the
// stored ones are cleared, so two designs with the same outline compare equal.
Design design_value(const Design& d);

// Gives the design its defaults (segment records are left as they are; only
// segment_count says how many are valid).
void reset_design(DesignState& d);

// Derives stagger_on / stagger_divisor from stagger_style (0, 1, 2); any other
// style leaves them unchanged.
void derive_stagger(LayoutStyle& style);

}  // namespace plk
