#pragma once
// The room's obstacles, doorways and pipes on the panel: obstacles outlined
// with each side's length, doorways as the floor's rectangle into the opening
// with the opening's width, pipes as circles of their diameter with it
// written beside them. Plain C++ on DesignState and the ViewHost.
#include <vector>

#include "design/design_state.h"
#include "editor/view_host.h"

namespace plk {

constexpr Color kObstacleColor = rgb(150, 75, 0);
constexpr Color kDoorwayColor = rgb(0, 110, 220);
constexpr Color kPipeColor = rgb(200, 0, 160);

// Draws the features over the panel at the scroll positions; nothing when the
// design has none.
void draw_room_features(const DesignState& d, ViewHost& host);

// An obstacle being drawn: its corners so far, and the side from the last
// corner to `to` (the pointer, canvas pixels) when `band`.
void draw_pending_obstacle(const DesignState& d, ViewHost& host, const std::vector<RoomPoint>& corners,
                           RoomPoint to, bool band);

}  // namespace plk
