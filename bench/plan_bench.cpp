// Installer plan speed and board counts on rooms from 5 to 100 m^2 (1285 x 192
// boards, default rules, 3 mm kerf). Each run reports its boards, the area
// bound and the target (bound + 2 % + 1). Also rooms with obstacles, doorways
// and pipes against the plan's own bound. Also: the rooms the plan fitted
// before it knew wall steps (boards then and now), stepped rooms, and the
// hardest floors any input can give (the plan's work is bounded).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "design/design_state.h"
#include "layout/plan_run.h"
#include "plan/installer_plan.h"
#include "testing/fitted_rooms.h"
#include "testing/rooms.h"
#include "tests/plan/featured_rooms.h"

namespace {

using plk::plan::Pt;
namespace rooms = plk::plan::rooms;

// The random featured rooms of BM_FeaturedRoom, by seed.
constexpr std::uint64_t kFeaturedSeeds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

struct Room {
    const char* name;
    std::vector<Pt> outline;
};

const std::vector<Room>& all_rooms() {
    static const std::vector<Room> r = {
        {"rect 2.5x2.0", rooms::rect(2500, 2000)},
        {"rect 4.0x5.0", rooms::rect(4000, 5000)},
        {"rect 5.0x4.0", rooms::rect(5000, 4000)},
        {"rect 3.3x3.7", rooms::rect(3300, 3700)},
        {"rect 6.0x4.5", rooms::rect(6000, 4500)},
        {"rect 10x10", rooms::rect(10000, 10000)},
        {"rect 12.5x8", rooms::rect(12500, 8000)},
        {"hall 20x2.5", rooms::rect(20000, 2500)},
        {"L 6x5", rooms::l_shape(6000, 5000, 2500, 2000)},
        {"L 11x10", rooms::l_shape(11000, 10000, 4000, 4500)},
        {"U 7x6", rooms::u_shape(7000, 6000, 3000, 3000)},
        {"U 12x10", rooms::u_shape(12000, 10000, 4000, 5000)},
        {"T 8x7", rooms::t_shape(8000, 7000, 2500, 3000)},
        {"slant 4x3", rooms::slanted(4000, 3000, 700, 500)},
        {"slant 9x8", rooms::slanted(9000, 8000, 1500, 1200)},
        {"slant 11x10", rooms::slanted(11000, 10000, 2000, 1500)},
    };
    return r;
}

void BM_InstallerPlan(benchmark::State& state) {
    const Room& room = all_rooms()[static_cast<std::size_t>(state.range(0))];
    plk::plan::Board board;
    plk::plan::Rules rules;
    rules.direction = static_cast<plk::plan::RowDirection>(state.range(1));
    int boards = 0, plan_bound = 0;
    for (auto _ : state) {
        const plk::plan::PlanResult r = plk::plan::make_plan(room.outline, board, rules);
        boards = r.boards;
        plan_bound = r.bound;
        benchmark::DoNotOptimize(boards);
    }
    const int bound = plk::plan::area_bound(room.outline, board, rules.gap);
    state.counters["boards"] = boards;
    state.counters["bound"] = plan_bound;
    state.counters["area_bound"] = bound;
    state.counters["rules_bound"] = plk::plan::rules_bound(room.outline, board, rules);
    state.counters["target"] = std::floor(bound * 1.02) + 1;
    state.counters["m2"] = std::round(plk::plan::shrunk_floor_area(room.outline, rules.gap) / 1e4) / 100;
    state.SetLabel(room.name);
}

void Rooms(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < static_cast<int>(all_rooms().size()); ++i) b->Args({i, 2});
    b->Unit(benchmark::kMillisecond);
}

// A metric design of the room with 1285 x 192 mm boards, on a 2400 x 1700 canvas.
plk::DesignState design_of(const std::vector<Pt>& room, std::int32_t plan) {
    plk::DesignState d;
    plk::reset_design(d);
    d.unit_system = plk::kMetric;
    d.material.board_length = 1285 / 25.4;
    d.material.board_width = 192 / 25.4;
    plk::derive_stagger(d.style);
    d.layout_bitmap = plk::Bitmap(2400, 1700, 32);
    d.installer.plan = plan;
    d.installer.direction = plk::kRowsAuto;
    const double px_per_mm = d.grid_pixels / d.feet_per_grid / 304.8;
    d.segment_count = static_cast<int>(room.size());
    for (std::size_t i = 0; i < room.size(); ++i) {
        const Pt& a = room[i];
        const Pt& b = room[(i + 1) % room.size()];
        d.segments[i] = plk::OutlineSegment{30 + a.x * px_per_mm, 30 + a.y * px_per_mm, 30 + b.x * px_per_mm,
                                            30 + b.y * px_per_mm};
    }
    return d;
}

// The whole run of a design's plan as the window and the headless command
// make it: the plan, its drawing and summary lines (installer), or the
// classic walk with its cut list (classic, 1/2 stagger), for comparison.
void BM_DesignPlan(benchmark::State& state) {
    const Room& room = all_rooms()[static_cast<std::size_t>(state.range(0))];
    const std::int32_t plan = static_cast<std::int32_t>(state.range(1));
    plk::DesignState d = design_of(room.outline, plan);
    int boards = 0;
    for (auto _ : state) {
        const plk::ChosenPlanRun r = plk::run_chosen_plan(d);
        boards = 0;
        for (const plk::plan::Piece& p : r.pieces) boards = std::max(boards, p.board);
        benchmark::DoNotOptimize(boards);
    }
    plk::plan::Board board;
    state.counters["boards"] = boards;
    state.counters["bound"] = plk::plan::area_bound(room.outline, board, 10);
    state.SetLabel(std::string(room.name) + (plan == plk::kInstallerPlan ? " installer" : " classic"));
}

void DesignRooms(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < static_cast<int>(all_rooms().size()); ++i)
        for (int plan : {plk::kInstallerPlan, plk::kClassicPlan}) b->Args({i, plan});
    b->Unit(benchmark::kMillisecond);
}

// Large floors: the plan's CPU time grows with the floor, its work is capped.
void BM_LargeFloor(benchmark::State& state) {
    const double side = static_cast<double>(state.range(0));
    const auto room = rooms::rect(side, side);
    int boards = 0, plan_bound = 0;
    for (auto _ : state) {
        const plk::plan::PlanResult r = plk::plan::make_plan(room, {}, {});
        boards = r.boards;
        plan_bound = r.bound;
        benchmark::DoNotOptimize(boards);
    }
    state.counters["boards"] = boards;
    state.counters["bound"] = plan_bound;
    state.SetLabel("rect " + std::to_string(state.range(0) / 1000) + "x" + std::to_string(state.range(0) / 1000));
}

// Rooms the plan fitted before: boards then ("before") and now.
void BM_FittedRoom(benchmark::State& state) {
    static const std::vector<plk::plan::rooms::FittedRoom> fitted = plk::plan::rooms::fitted_rooms();
    const plk::plan::rooms::FittedRoom& room = fitted[static_cast<std::size_t>(state.range(0))];
    int boards = 0, notched = 0;
    for (auto _ : state) {
        const plk::plan::PlanResult r = plk::plan::make_plan(room.outline, room.board, room.rules);
        boards = r.boards;
        notched = 0;
        for (const plk::plan::Piece& p : r.pieces) notched += !p.shape.empty();
        benchmark::DoNotOptimize(boards);
    }
    state.counters["boards"] = boards;
    state.counters["before"] = room.boards_before;
    state.counters["notched"] = notched;
    state.SetLabel(room.name);
}

void FittedRooms(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < static_cast<int>(plk::plan::rooms::fitted_rooms().size()); ++i) b->Arg(i);
    b->Unit(benchmark::kMillisecond);
}

// Rooms whose walls step: rectilinear rooms stepped on every side, a
// staircase, a slanted room with a step (rows in both directions tried).
const std::vector<Room>& stepped_rooms() {
    static const std::vector<Room> r = [] {
        rooms::Gen g(4242);
        std::vector<Room> out;
        out.push_back({"stepped 6x5, 8/8/2", rooms::stepped(g, 6000, 5000, 8, 8, 2)});
        out.push_back({"stepped 10x9, 20/20/1", rooms::stepped(g, 10000, 9000, 20, 20, 1)});
        out.push_back({"staircase 8x7, 20 steps", rooms::staircase(g, 20, 8000, 7000)});
        out.push_back({"slanted 9x8 with a bay", rooms::slanted_stepped(g, 9000, 8000)});
        out.push_back({"L 6976.6 over 3979.4", {{0, 0}, {6976.6, 0}, {6976.6, 3225.8}, {3979.4, 3225.8},
                                                 {3979.4, 5232.4}, {0, 5232.4}}});
        return out;
    }();
    return r;
}

void BM_SteppedRoom(benchmark::State& state) {
    const Room& room = stepped_rooms()[static_cast<std::size_t>(state.range(0))];
    plk::plan::Rules rules;
    rules.direction = plk::plan::RowDirection::Auto;
    int boards = 0, notched = 0;
    for (auto _ : state) {
        const plk::plan::PlanResult r = plk::plan::make_plan(room.outline, {}, rules);
        boards = r.boards;
        notched = 0;
        for (const plk::plan::Piece& p : r.pieces) notched += !p.shape.empty();
        benchmark::DoNotOptimize(boards);
    }
    state.counters["boards"] = boards;
    state.counters["notched"] = notched;
    state.counters["bound"] = plk::plan::area_bound(room.outline, {}, rules.gap);
    state.SetLabel(room.name);
}

void SteppedRooms(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < static_cast<int>(stepped_rooms().size()); ++i) b->Arg(i);
    b->Unit(benchmark::kMillisecond);
}

// The hardest floors the input limits allow: about 200 000 pieces, a
// hundred-wall star of tiny boards, a self-crossing outline. Each must plan
// in well under a second.
void BM_HardFloor(benchmark::State& state) {
    rooms::Gen g(5);
    plk::plan::Rules none;
    none.min_piece = none.min_offset = none.min_rip = none.gap = 0;
    plk::plan::Rules short_rules;  // rules that fit a 100 mm board
    short_rules.min_piece = short_rules.min_offset = 30;
    short_rules.min_rip = 10;
    std::vector<Pt> crossing;
    for (int i = 0; i < 100; ++i) crossing.push_back({g.uniform(0, 20000), g.uniform(0, 20000)});
    struct Hard {
        const char* name;
        std::vector<Pt> outline;
        plk::plan::Board board;
        plk::plan::Rules rules;
    };
    const Hard hard[] = {
        {"square 221 m", rooms::rect(221000, 221000), {}, {}},
        {"star, 100 walls, 10 x 10 mm boards", rooms::star(g, 100, 2500), {10, 10, 0}, none},
        {"rect 4.4 m, 10 x 10 mm boards", rooms::rect(4400, 4400), {10, 10, 0}, none},
        {"self-crossing, 100 walls", crossing, {}, {}},
        {"self-crossing, 100 walls, 300 x 50 mm boards", crossing, {300, 50, 0}, none},
        {"rect 20 x 10 m, 100 x 20 mm boards, 3 mm saw cut", rooms::rect(20000, 10000), {100, 20, 3}, short_rules},
    };
    const Hard& h = hard[state.range(0)];
    plk::plan::Rules rules = h.rules;
    rules.direction = static_cast<plk::plan::RowDirection>(state.range(1));
    std::size_t pieces = 0;
    for (auto _ : state) {
        const plk::plan::PlanResult r = plk::plan::make_plan(h.outline, h.board, rules);
        pieces = r.pieces.size();
        benchmark::DoNotOptimize(pieces);
    }
    state.counters["pieces"] = static_cast<double>(pieces);
    state.SetLabel(std::string(h.name) + (rules.direction == plk::plan::RowDirection::Auto ? ", auto" : ""));
}

void HardFloors(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < 6; ++i)
        for (int d : {0, 2}) b->Args({i, d});
    b->Unit(benchmark::kMillisecond)->Iterations(2);
}


// Rooms with obstacles, doorways and pipes: the README's kitchen, rooms with
// a column or an island, and random featured rooms by seed. Each reports its
// boards, the bound the plan prints, the target floor(bound * 1.02) + 1 and
// whether the plan meets it.
const std::vector<plk::plan::rooms::FeaturedRoom>& featured_rooms() {
    static const std::vector<plk::plan::rooms::FeaturedRoom> r = [] {
        namespace rm = plk::plan::rooms;
        std::vector<rm::FeaturedRoom> out{rm::kitchen_room()};
        auto box = [](double x0, double y0, double x1, double y1) {
            return std::vector<Pt>{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        };
        const struct {
            const char* name;
            std::vector<std::vector<Pt>> obstacles;
        } columns[] = {
            {"4.5x3.7, column 300", {box(2000, 1500, 2300, 1800)}},
            {"4.5x3.7, column 100x70 in one row", {box(2000, 1530, 2100, 1600)}},
            {"4.5x3.7, island and column", {box(1200, 1200, 2800, 2100), box(3600, 600, 3900, 900)}},
        };
        for (const auto& c : columns) {
            rm::FeaturedRoom f;
            f.name = c.name;
            f.outline = rm::rect(4500, 3700);
            f.features.obstacles = c.obstacles;
            out.push_back(f);
        }
        for (std::uint64_t seed : kFeaturedSeeds) out.push_back(rm::random_featured_room(seed));
        return out;
    }();
    return r;
}

void BM_FeaturedRoom(benchmark::State& state) {
    const plk::plan::rooms::FeaturedRoom& room = featured_rooms()[static_cast<std::size_t>(state.range(0))];
    int boards = 0, bound = 0;
    for (auto _ : state) {
        const plk::plan::PlanResult r = plk::plan::make_plan(room.outline, room.features, room.board, room.rules);
        boards = r.boards;
        bound = r.bound;
        benchmark::DoNotOptimize(boards);
    }
    const int target = bound * 102 / 100 + 1;
    state.counters["boards"] = boards;
    state.counters["bound"] = bound;
    state.counters["target"] = target;
    state.counters["met"] = boards <= target ? 1 : 0;
    state.counters["m2"] =
        std::round(plk::plan::shrunk_floor_area(room.outline, room.features, room.rules.gap) / 1e4) / 100;
    state.SetLabel(room.name);
}

void FeaturedRooms(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < static_cast<int>(featured_rooms().size()); ++i) b->Arg(i);
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_InstallerPlan)->Apply(Rooms);
BENCHMARK(BM_DesignPlan)->Apply(DesignRooms);
BENCHMARK(BM_FittedRoom)->Apply(FittedRooms);
BENCHMARK(BM_LargeFloor)->Arg(30000)->Arg(60000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SteppedRoom)->Apply(SteppedRooms);
BENCHMARK(BM_HardFloor)->Apply(HardFloors);
BENCHMARK(BM_FeaturedRoom)->Apply(FeaturedRooms);
