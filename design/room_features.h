#pragma once
// What stands in a room besides its walls: obstacles (fixed units, columns)
// where no floor is laid, doorways where the floor runs on under the door,
// and pipes that come up through the floor. Plain data in design-canvas
// pixels, like the outline, with their file section and their checks against
// the outline.
//
// The file keeps them in one optional section after the last [ENDSEC]:
//   [OBSTACLES]
//   obstacle=X Y;X Y;X Y;...                 the corners in order
//   doorway=WALL,OFFSET,WIDTH,DEPTH,UNDERCUT WALL counts the outline's walls from 1
//   pipe=X Y DIAMETER
//   [ENDSEC]
// written only when the design has any, so a design without them keeps the
// lines it always had.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace plk {

struct Design;

// The most a design holds. An obstacle's corners are held so that its line,
// whatever its numbers (at most 24 characters each), stays within the design
// reader's line length.
constexpr std::size_t kMaxObstacles = 64;
constexpr std::size_t kMaxObstacleCorners = 32;
constexpr std::size_t kMaxDoorways = 32;
constexpr std::size_t kMaxPipes = 64;

struct RoomPoint {
    double x = 0;
    double y = 0;
    bool operator==(const RoomPoint&) const = default;
};

// A closed polygon inside the outline; the floor keeps the wall gap around it.
struct Obstacle {
    std::vector<RoomPoint> corners;
    bool operator==(const Obstacle&) const = default;
};

// An opening in wall `wall` (1-based, as the wall table numbers them):
// `offset` along the wall from its first point to the opening, the opening's
// `width` and `depth` (outwards, through the wall), and the jamb `undercut`
// on each side. The floor runs on into a rectangle of
// (width + 2 * undercut) by depth, with no gap across the opening.
struct Doorway {
    std::int32_t wall = 1;
    double offset = 0;
    double width = 0;
    double depth = 0;
    double undercut = 0;
    bool operator==(const Doorway&) const = default;
};

// A pipe through the floor: its centre and diameter. It takes no floor area;
// the piece over it is drilled.
struct Pipe {
    double x = 0;
    double y = 0;
    double diameter = 0;
    bool operator==(const Pipe&) const = default;
};

struct RoomFeatures {
    std::vector<Obstacle> obstacles;
    std::vector<Doorway> doorways;
    std::vector<Pipe> pipes;
    bool empty() const { return obstacles.empty() && doorways.empty() && pipes.empty(); }
    bool operator==(const RoomFeatures&) const = default;
};

// The corners of the outline closed as opening the design closes it (the
// walls as the layout takes them and the features are checked against):
// wall i runs from corner i - 1 to corner i (the last back to the first),
// i counted from 1. Empty with fewer than 3 walls.
std::vector<RoomPoint> room_corners(const Design& d);

// Where doorway `w` opens in the outline `corners` (room_corners): the ends
// of the opening on its wall, from the wall's first point, and the outward
// side (unit length). False when its wall is not one of the outline's.
struct DoorwayPlace {
    RoomPoint from;     // the opening's end nearer the wall's first point
    RoomPoint to;       // the other end
    RoomPoint outward;  // unit vector away from the floor
};
bool doorway_place(const std::vector<RoomPoint>& corners, const Doorway& w, DoorwayPlace& out);

// The floor doorway `w` adds to the outline `corners`: the rectangle of
// (width + 2 * undercut) along its wall by its depth outwards. `floor` runs
// from the wall at the opening's start side (less the undercut), along the
// wall to its end side (plus the undercut), then outwards and back: on the
// wall, on the wall, outside, outside. False when doorway_place is, or the
// opening has no width.
struct DoorwayFloor {
    DoorwayPlace place;
    std::array<RoomPoint, 4> floor;
};
bool doorway_floor(const std::vector<RoomPoint>& corners, const Doorway& w, DoorwayFloor& out);

// Moves the obstacles' corners and the pipes by (dx, dy) canvas pixels, as
// when the outline moves; doorways stay tied to their walls.
void move_room_features(RoomFeatures& f, double dx, double dy);

// The sizes the window gives a doorway or a pipe placed on the drawing, in
// millimetres; the last sizes typed in the doorway and pipe table replace them.
struct FeatureDefaults {
    double door_width = 800;   // a usual door leaf's opening
    double door_depth = 100;   // through a usual inner wall
    double door_undercut = 20; // the jamb undercut each side
    double pipe_diameter = 22; // a radiator pipe
    bool operator==(const FeatureDefaults&) const = default;
};

// The section's tag.
inline constexpr const char* kObstaclesTag = "[OBSTACLES]";

// The section's lines, tag and [ENDSEC] included; none when `f` is empty.
// Numbers in the file's number form (format_file_number), or in the shortest
// form that reads back exactly where 15 digits do not, as the outline's
// coordinates are: the features read back exactly as they were.
std::vector<std::string> room_features_lines(const RoomFeatures& f);

// Reads the section whose tag is on line `tag_line` (from 0): the lines after
// it up to "[ENDSEC]" or the end, "key=value" each, keys matched without
// regard to case and to blanks around them; unknown keys and blank lines are
// skipped. Throws AppError naming the line (counted from 1) for a value that
// is not a number, a size that is not positive (an offset or undercut that is
// negative), a corner or centre beyond kMaxCoordinate, an obstacle of fewer
// than 3 corners, or more items than the limits above.
RoomFeatures read_room_features(const std::vector<std::string>& lines, std::size_t tag_line);

// Checks the features against the design's outline, closed as opening the
// design closes it (the walls as the layout takes them). Throws AppError
// naming the item ("Obstacle 2 ...", "Doorway 1 ...", "Pipe 3 ...", counted
// from 1) when: an obstacle crosses itself, lies partly outside the floor or
// crosses a wall, or overlaps another obstacle (touching is allowed: a unit
// may stand against a wall or another unit); a doorway's wall is not one of
// the outline's walls or the opening (offset + width) runs past the wall's
// end; a pipe is not wholly inside the floor or overlaps an obstacle; a size
// that is not positive; more items than the limits. Every feature needs a
// closed outline of at least 3 walls. `d`'s own features are not looked at.
void check_room_features(const Design& d, const RoomFeatures& f);

// The design reader's step: reads the section of a design file's lines (the
// first line containing the tag), checks it against the outline and stores it
// in d.room; a design without the section has none. Throws AppError as
// read_room_features and check_room_features do, leaving d.room empty.
// Returns the warnings ("Warning: line <n> of the design file: ..."): a second
// section, which is skipped.
std::vector<std::string> apply_room_features_lines(Design& d, const std::vector<std::string>& lines);

}  // namespace plk
