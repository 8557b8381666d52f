#pragma once
// The search: chooses every run's option and start piece so that the floor
// takes as few boards as it can while the joints of touching rows stay
// min_offset apart (and, where it costs nothing, those of rows two apart stay
// 100 mm apart). Starts from runs matched into loops (and, where that leaves
// runs without a partner, from a wider beam search of the same choices),
// from levelled chains and from a greedy fill row by row, each improved by a
// seeded local search
// (the model and the moves are written down in plan_search.cpp), all under a
// cap on their work (never a clock): the same grid gives the same choices.
#include <vector>

#include "plan/plan_types.h"
#include "plan/row_grid.h"

namespace plk::plan::detail {

struct SearchResult {
    std::vector<Choice> choice;  // per run; unused for one-piece runs
    double boards = 0;           // boards the choices take, as the search counts them
    int hard = 0;                // joint pairs of touching rows closer than min_offset
    int soft = 0;                // joint pairs two rows apart closer than 100 mm
    double work = 0;             // what the search cost, in pieces looked at
};

// Work is counted in pieces looked at: a room of 100 m^2 takes a few
// million; a floor of thousands of runs is cut short by the budget, which
// bounds the search to a fraction of a second.
inline constexpr double kSearchBudget = 2.4e7;

SearchResult search_plan(const RowGrid& grid, const Board& board, const Rules& rules,
                         double budget = kSearchBudget);

}  // namespace plk::plan::detail
