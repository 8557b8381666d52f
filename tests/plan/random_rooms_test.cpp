// Many seeded rooms of every kind, each plan proved from its cut list.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "plan/cut_list.h"
#include "plan/installer_plan.h"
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
    bool regular = true;  // axis-parallel or gently slanted: every rule must hold
};

std::string join(const std::vector<std::string>& v) {
    std::string s;
    for (std::size_t i = 0; i < v.size() && i < 6; ++i) s += "\n  " + v[i];
    if (v.size() > 6) s += "\n  ... " + std::to_string(v.size()) + " in all";
    return s;
}

std::vector<Case> make_cases() {
    const char* seed = std::getenv("PLK_PLAN_SEED");  // another seed for a longer hunt
    Gen g(seed ? std::strtoull(seed, nullptr, 10) : 20240611);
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
                break;
        }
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
        c.name += " #" + std::to_string(i);
        out.push_back(c);
    }
    return out;
}

TEST(RandomRooms, EveryCutListProvesItsPlan) {
    int broken_rooms = 0;
    for (const Case& c : make_cases()) {
        SCOPED_TRACE(c.name);
        PlanResult r;
        try {
            r = make_plan(c.outline, c.board, c.rules);
        } catch (const std::exception& e) {
            // Only a tiny room may vanish inside its gap.
            EXPECT_NE(std::string(e.what()).find("No floor is left"), std::string::npos) << e.what();
            continue;
        }
        const testing::CutListReport rep =
            testing::check_cut_list(cut_list_csv(r.pieces), c.outline, c.board, c.rules, r.boards);
        EXPECT_TRUE(rep.faults.empty()) << join(rep.faults);
        // The plan's own warnings name exactly what the checker finds broken.
        EXPECT_EQ(rep.broken.empty(), r.warnings.empty()) << join(rep.broken) << join(r.warnings);
        const bool narrow = c.name.rfind("tiny", 0) == 0;
        if (c.regular && !narrow) {
            EXPECT_TRUE(rep.broken.empty()) << join(rep.broken) << "\nboard " << c.board.length << " x "
                                            << c.board.width << " piece " << c.rules.min_piece << " offset "
                                            << c.rules.min_offset << " direction " << int(r.direction);
        }
        if (!rep.broken.empty()) ++broken_rooms;
    }
    std::printf("rooms with a broken rule: %d\n", broken_rooms);
}

}  // namespace
}  // namespace plk::plan
