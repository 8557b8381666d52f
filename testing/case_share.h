#pragma once
// Which of the long random-room tests' cases a build proves. The normal
// build proves every case. The sanitizer build, several times slower, proves
// every kCaseStride-th: it looks for memory and undefined-behaviour faults,
// which the same code paths show on a quarter of the rooms, while the
// normal build keeps every room's plan proved.

namespace plk::test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kCaseStride = 4;
#else
inline constexpr int kCaseStride = 1;
#endif

// Whether case i is proved. Cases often cycle through `kinds` kinds of room
// (i % kinds); the share turns with each round of kinds, so that every kind
// keeps its share of the proved cases.
constexpr bool case_proved(int i, int kinds = 1) { return (i / kinds + i % kinds) % kCaseStride == 0; }

// How many of the cases 0 .. n-1 are proved.
constexpr int cases_proved(int n, int kinds = 1) {
    int count = 0;
    for (int i = 0; i < n; ++i) count += case_proved(i, kinds) ? 1 : 0;
    return count;
}

}  // namespace plk::test
