#pragma once
// The room's obstacles, doorways and pipes on the panel: obstacles outlined
// with each side's length, doorways as the floor's rectangle into the opening
// with the opening's width, pipes as circles of their diameter with it
// written beside them. Plain C++ on DesignState and the ViewHost.
#include <string>
#include <vector>

#include "design/design_state.h"
#include "editor/view_host.h"
#include "platform/dc.h"

namespace plk {

constexpr Color kObstacleColor = rgb(150, 75, 0);
constexpr Color kDoorwayColor = rgb(0, 110, 220);
constexpr Color kPipeColor = rgb(200, 0, 160);

// Draws the features over the panel at the scroll positions; nothing when the
// design has none.
void draw_room_features(const DesignState& d, ViewHost& host);

// A feature's length label on the panel: the text centred on x with its
// baseline on y, in the feature's colour.
struct FeatureLabel {
    int x = 0, y = 0;
    std::string text;
    Color color = 0;
};
// The labels draw_room_features writes on the panel scrolled to (scroll_x,
// scroll_y), measured with `dc`'s font: each in the first of its places
// (obstacle sides outside, else inside; a doorway's width inside the room;
// a pipe's diameter beside it) where it is clear of the walls' length labels
// and of the labels before it; left out where none of its places is.
std::vector<FeatureLabel> room_feature_labels(const DesignState& d, const Dc& dc, double scroll_x, double scroll_y);

// An obstacle being drawn: its corners so far, and the side from the last
// corner to `to` (the pointer, canvas pixels) when `band`.
void draw_pending_obstacle(const DesignState& d, ViewHost& host, const std::vector<RoomPoint>& corners,
                           RoomPoint to, bool band);

}  // namespace plk
