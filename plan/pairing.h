#pragma once
// Which end pieces share a board with which start pieces. One rule for the
// search, which counts boards with it, and for the board assignment, which
// cuts them: a start piece a and an end piece b come from one board when
// a + b + kerf <= board length.
#include <vector>

namespace plk::plan::detail {

// Pairs the end pieces `ends` with the start pieces `starts` (both lengths,
// sorted ascending) whose sum is at most `limit` (board length less the
// kerf): the longest end takes the shortest start left, else goes alone.
// That gives the most pairs this rule allows. The shortest `count` starts
// are paired, where count is the value returned. With `partner`, also sets
// (*partner)[e] to the index of the start paired with ends[e], or -1.
int pair_ends_with_starts(const std::vector<double>& starts, const std::vector<double>& ends, double limit,
                          std::vector<int>* partner = nullptr);

}  // namespace plk::plan::detail
