// Many seeded rooms of every kind, each plan proved from its cut list: the
// pieces lie on the floor less the gap, cover it without overlapping, and the
// plan warns of exactly the rules the checker finds broken.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "plan/cut_list.h"
#include "plan/installer_plan.h"
#include "testing/case_share.h"
#include "testing/rooms.h"
#include "tests/plan/cut_list_checker.h"

namespace plk::plan {
namespace {

using rooms::Gen;
using rooms::Outline;

struct Case {
    std::string name;
    Outline outline;
    Board board;
    Rules rules;
    bool regular = true;  // rectangles, L, U, T, gently slanted: the pieces and joints keep their rules
};

std::string join(const std::vector<std::string>& v) {
    std::string s;
    for (std::size_t i = 0; i < v.size() && i < 6; ++i) s += "\n  " + v[i];
    if (v.size() > 6) s += "\n  ... " + std::to_string(v.size()) + " in all";
    return s;
}

// Random board and rules for one case in three; the gap and the direction
// for every case.
void vary(Gen& g, Case& c) {
    c.board.kerf = g.below(2) ? 3 : 0;
    if (g.below(3) == 0) {
        c.board.length = g.uniform(600, 2200);
        c.board.width = g.uniform(80, 300);
        c.rules.min_piece = g.uniform(0, c.board.length / 3);
        c.rules.min_offset = g.uniform(0, c.board.length / 3);
        c.rules.min_rip = g.uniform(0, c.board.width / 2);
    }
    c.rules.gap = g.below(4) == 0 ? 0 : g.uniform(5, 20);
    c.rules.direction = static_cast<RowDirection>(g.below(3));
}

// The rooms of the first set: rectangles, L, U, T, slanted, stars, steps and
// tiny rooms.
std::vector<Case> basic_cases(std::uint64_t seed) {
    Gen g(seed);
    std::vector<Case> out;
    for (int i = 0; i < 48; ++i) {
        Case c;
        const int kind = i % 8;
        const double w = g.uniform(1500, 7000), h = g.uniform(1500, 6000);
        switch (kind) {
            case 0: c.name = "rect"; c.outline = rooms::rect(w, h); break;
            case 1: c.name = "L"; c.outline = rooms::l_shape(w, h, w * g.uniform(0.2, 0.7), h * g.uniform(0.2, 0.7)); break;
            case 2: c.name = "U"; c.outline = rooms::u_shape(w, h, w * g.uniform(0.2, 0.5), h * g.uniform(0.2, 0.7)); break;
            case 3: c.name = "T"; c.outline = rooms::t_shape(w, h, h * g.uniform(0.2, 0.6), w * g.uniform(0.2, 0.6)); break;
            case 4: c.name = "slanted"; c.outline = rooms::slanted(w, h, w * g.uniform(0, 0.3), std::min(w, h) * g.uniform(0, 0.3)); break;
            case 5:
                c.name = "star";
                c.outline = rooms::star(g, 5 + g.below(96), std::sqrt(w * h) * 0.6);
                c.regular = false;
                break;
            case 6:
                c.name = "steps";
                c.outline = rooms::steps(g, 1 + g.below(20), w, h);
                c.regular = false;
                break;
            default:
                c.name = "tiny";
                c.outline = rooms::rect(g.uniform(60, 1400), g.uniform(60, 700));
                c.regular = false;
                break;
        }
        vary(g, c);
        c.name += " #" + std::to_string(i);
        out.push_back(c);
    }
    return out;
}

// Rooms whose walls step at random: rectilinear rooms stepped on every side
// (up to 100 walls), L, T and U rooms of random sizes, staircases, and
// slanted rooms with a step.
std::vector<Case> stepped_cases(std::uint64_t seed, int count) {
    Gen g(seed);
    std::vector<Case> out;
    for (int i = 0; i < count; ++i) {
        Case c;
        c.regular = false;
        const double w = g.uniform(1200, 5500), h = g.uniform(1200, 4500);
        switch (i % 6) {
            case 0: {
                const int top = g.below(12), bottom = g.below(12), side = g.below(4);
                c.name = "stepped " + std::to_string(top) + "/" + std::to_string(bottom) + "/" + std::to_string(side);
                c.outline = rooms::stepped(g, w, h, top, bottom, side);
                break;
            }
            case 1:
                // Many walls: up to 4 + 2 * 24 + 2 * 24 (and bays).
                c.name = "stepped many";
                c.outline = rooms::stepped(g, w, h, 10 + g.below(15), 10 + g.below(15), g.below(2));
                if (c.outline.size() > 100) c.outline = rooms::stepped(g, w, h, 20, 20, 0);
                break;
            case 2:
                c.name = "L";
                c.outline = rooms::l_shape(w, h, w * g.uniform(0.1, 0.9), h * g.uniform(0.05, 0.95));
                break;
            case 3:
                if (g.below(2)) {
                    c.name = "T";
                    c.outline = rooms::t_shape(w, h, h * g.uniform(0.05, 0.9), w * g.uniform(0.1, 0.9));
                } else {
                    c.name = "U";
                    c.outline = rooms::u_shape(w, h, w * g.uniform(0.1, 0.8), h * g.uniform(0.05, 0.9));
                }
                break;
            case 4:
                c.name = "staircase";
                c.outline = rooms::staircase(g, 1 + g.below(30), w, h);
                break;
            default:
                c.name = "slanted step";
                c.outline = rooms::slanted_stepped(g, w, h);
                break;
        }
        vary(g, c);
        c.name += " #" + std::to_string(i);
        out.push_back(c);
    }
    return out;
}

// What the plan's warnings say is broken, by kind.
struct Warned {
    int short_pieces = 0;
    std::set<int> close_rows;
    std::set<int> narrow_rows;
    bool narrow_cut = false;  // the list of rows ends in "…"
};

Warned read_warnings(const std::vector<std::string>& warnings, const std::vector<Piece>& pieces) {
    Warned w;
    int first = 0, last = 0;
    for (const Piece& p : pieces) {
        first = first == 0 ? p.row : std::min(first, p.row);
        last = std::max(last, p.row);
    }
    for (const std::string& s : warnings) {
        int a = 0, b = 0;
        if (s.find(" shorter than ") != std::string::npos) {
            w.short_pieces = std::atoi(s.c_str());
        } else if (std::sscanf(s.c_str(), "joints closer than %*[^b]between rows %d and %d", &a, &b) == 2) {
            w.close_rows.insert(a);
        } else if (s.rfind("first row narrower", 0) == 0) {
            w.narrow_rows.insert(first);
        } else if (s.rfind("last row narrower", 0) == 0) {
            w.narrow_rows.insert(last);
        } else if (s.rfind("row", 0) == 0 && s.find(" narrower than ") != std::string::npos) {
            const std::string list = s.substr(s.find(' ') + 1, s.find(" narrower") - s.find(' ') - 1);
            for (std::size_t i = 0; i < list.size();) {
                if (std::isdigit(static_cast<unsigned char>(list[i]))) {
                    w.narrow_rows.insert(std::atoi(list.c_str() + i));
                    while (i < list.size() && std::isdigit(static_cast<unsigned char>(list[i]))) ++i;
                } else {
                    ++i;
                }
            }
            w.narrow_cut = list.find("…") != std::string::npos;
        } else {
            ADD_FAILURE() << "unknown warning: " << s;
        }
    }
    return w;
}

struct Tally {
    int rooms = 0, faults = 0, off_floor = 0, warned = 0, broken = 0, shaped = 0, pieces = 0;
};

void prove(const Case& c, Tally& t) {
    SCOPED_TRACE(c.name);
    PlanResult r;
    try {
        r = make_plan(c.outline, c.board, c.rules);
    } catch (const std::exception& e) {
        // Only a tiny room may vanish inside its gap.
        EXPECT_NE(std::string(e.what()).find("No floor is left"), std::string::npos) << e.what();
        return;
    }
    ++t.rooms;
    const testing::CutListReport rep =
        testing::check_cut_list(cut_list_csv(r.pieces), c.outline, c.board, c.rules, r.boards);
    EXPECT_TRUE(rep.faults.empty()) << join(rep.faults);
    EXPECT_TRUE(rep.off_floor.empty()) << join(rep.off_floor);
    t.faults += !rep.faults.empty();
    t.off_floor += !rep.off_floor.empty();
    t.warned += !r.warnings.empty();
    t.broken += !rep.broken.empty();
    t.shaped += rep.shaped;
    t.pieces += rep.pieces;
    // The plan warns of exactly what the checker finds broken.
    const Warned w = read_warnings(r.warnings, r.pieces);
    EXPECT_EQ(w.short_pieces, static_cast<int>(rep.short_pieces.size())) << join(r.warnings) << join(rep.broken);
    EXPECT_EQ(w.close_rows, std::set<int>(rep.close_rows.begin(), rep.close_rows.end()))
        << join(r.warnings) << join(rep.broken);
    const std::set<int> narrow(rep.narrow_rows.begin(), rep.narrow_rows.end());
    if (w.narrow_cut)
        EXPECT_TRUE(std::includes(narrow.begin(), narrow.end(), w.narrow_rows.begin(), w.narrow_rows.end()));
    else
        EXPECT_EQ(w.narrow_rows, narrow) << join(r.warnings) << join(rep.broken);
    // In a regular room the pieces and joints keep their rules. A rip may
    // be unavoidable where walls step: no even grid of rows misses every
    // step by the rip width (the plan then says so, as checked above).
    if (c.regular) {
        EXPECT_TRUE(rep.short_pieces.empty() && rep.close_rows.empty())
            << join(rep.broken) << "\nboard " << c.board.length << " x " << c.board.width << " piece "
            << c.rules.min_piece << " offset " << c.rules.min_offset << " rip " << c.rules.min_rip << " direction "
            << int(r.direction);
        if (c.name.rfind("rect", 0) == 0 || c.name.rfind("slanted", 0) == 0) {
            EXPECT_TRUE(rep.narrow_rows.empty());
        }
    }
}

std::uint64_t seed_or(std::uint64_t fallback) {
    const char* seed = std::getenv("PLK_PLAN_SEED");  // another seed for a longer hunt
    return seed ? std::strtoull(seed, nullptr, 10) : fallback;
}

TEST(RandomRooms, EveryCutListProvesItsPlan) {
    Tally t;
    const std::vector<Case> cases = basic_cases(seed_or(20240611));
    for (std::size_t i = 0; i < cases.size(); ++i)
        if (test::case_proved(static_cast<int>(i), 8)) prove(cases[i], t);
    std::printf("basic rooms: %d planned, %d with faults, %d off the floor, %d warned, %d pieces (%d shaped)\n",
                t.rooms, t.faults, t.off_floor, t.warned, t.pieces, t.shaped);
}

// 256 stepped rooms in four parts that CTest can run side by side.
class SteppedRooms : public ::testing::TestWithParam<int> {};

TEST_P(SteppedRooms, ProveTheirPlans) {
    Tally t;
    const std::vector<Case> cases = stepped_cases(seed_or(77301) + 1, 256);
    // A part's rooms cycle through three of the six kinds.
    for (std::size_t i = static_cast<std::size_t>(GetParam()); i < cases.size(); i += 4)
        if (test::case_proved(static_cast<int>(i) / 4, 3)) prove(cases[i], t);
    EXPECT_GE(t.rooms, test::cases_proved(64, 3) - 2);
    EXPECT_GT(t.shaped, 0);
    std::printf("stepped rooms: %d planned, %d with faults, %d off the floor, %d warned, %d pieces (%d shaped)\n",
                t.rooms, t.faults, t.off_floor, t.warned, t.pieces, t.shaped);
}

INSTANTIATE_TEST_SUITE_P(Quarter, SteppedRooms, ::testing::Range(0, 4));

}  // namespace
}  // namespace plk::plan
