#pragma once
// Rooms with obstacles, doorways and pipes for the plan tests and the
// benchmark: the README's kitchen, a room with a column, and random rooms
// (rectangles, L, U, T and slanted rooms with up to three obstacles, two
// doorways and three pipes) drawn by seed. Millimetres, 1285 x 192 boards.
#include <cmath>
#include <string>
#include <vector>

#include "plan/plan_types.h"
#include "testing/rooms.h"

namespace plk::plan::rooms {

struct FeaturedRoom {
    std::string name;
    Outline outline;
    FloorFeatures features;
    Board board;
    Rules rules;
};

// docs/kitchen.pk1 in millimetres: 4.5 x 3.7 m, units along the top wall, an
// island, a 300 mm column, two 15 mm pipes by the bottom wall and a doorway
// in the right-hand wall; a 3.8 mm saw cut.
inline FeaturedRoom kitchen_room() {
    FeaturedRoom k;
    k.name = "kitchen";
    k.outline = rect(4500, 3700);
    auto box = [](double x0, double y0, double x1, double y1) {
        return std::vector<Pt>{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    };
    k.features.obstacles = {box(0, 0, 2400, 600), box(1500, 1500, 3100, 2400), box(3700, 2600, 4000, 2900)};
    k.features.doorways = {{1, 2500, 800, 100, 20}};
    k.features.pipes = {{800, 3600, 15}, {1600, 3600, 15}};
    k.board.kerf = 3.8;
    return k;
}

// A random room of one of five kinds (by i) with features drawn at random,
// its board and rules the defaults with or without a saw cut.
inline FeaturedRoom random_featured_room(std::uint64_t seed) {
    Gen g(seed);
    FeaturedRoom r;
    const double w = g.uniform(2000, 9000), h = g.uniform(2000, 7000);
    switch (seed % 5) {
        case 0: r.name = "rect"; r.outline = rect(w, h); break;
        case 1: r.name = "L"; r.outline = l_shape(w, h, w * g.uniform(0.2, 0.7), h * g.uniform(0.2, 0.7)); break;
        case 2: r.name = "U"; r.outline = u_shape(w, h, w * g.uniform(0.2, 0.5), h * g.uniform(0.2, 0.7)); break;
        case 3: r.name = "T"; r.outline = t_shape(w, h, h * g.uniform(0.2, 0.6), w * g.uniform(0.2, 0.6)); break;
        default:
            r.name = "slanted";
            r.outline = slanted(w, h, w * g.uniform(0, 0.3), std::min(w, h) * g.uniform(0, 0.3));
            break;
    }
    r.features = random_features(g, r.outline, 1 + g.below(3), g.below(3), g.below(4));
    r.board.kerf = g.below(2) ? 3 : 0;
    r.rules.direction = static_cast<RowDirection>(g.below(3));
    r.name += " #" + std::to_string(seed);
    return r;
}

}  // namespace plk::plan::rooms
