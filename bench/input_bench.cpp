// The slowest inputs random designs have found, as whole headless runs
// (quartel --layout ... in this process, its printed lines thrown away):
// floors of tiny boards near the most pieces the installer plan takes, a
// 53-wall star with a 3 mm minimum rip, and long halls. No input may take
// more than 2 s in a release build; these are the ones closest to it. Also
// every design of the command-line property test, each run timed.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/cli.h"
#include "tests/cli/random_design.h"

namespace {

namespace fs = std::filesystem;
using Corners = std::vector<std::pair<double, double>>;

constexpr double kPxPerM = 36 / 0.3048;  // design pixels (36 to the foot)
// Board length, width (inches), boards per carton, price, tax, sample, stagger.
constexpr const char* kUsualBoards = "47.6377,7.5984,8,23.55,7.5,1,0";
constexpr const char* kTinyBoards = "4,1,4,23.55,7.5,32,3";

std::string design_text(const Corners& c, const char* material) {
    std::ostringstream t;
    t.precision(15);
    t << "UNIFORMAT\r\n[PK]\r\n0.083334,3,2\r\n[ENDSEC]\r\n[OUTLINE]\r\n[x1/y1/x2/y2]\r\n";
    for (std::size_t i = 0; i < c.size(); ++i) {
        const auto& a = c[i];
        const auto& b = c[(i + 1) % c.size()];
        t << a.first << "," << a.second << "," << b.first << "," << b.second << "\r\n";
    }
    t << "[ENDSEC]\r\n[CONSUMER]\r\n" << material << "\r\n[ENDSEC]\r\n";
    return t.str();
}

Corners rect(double w_m, double h_m) {
    const double w = w_m * kPxPerM, h = h_m * kPxPerM;
    return {{30, 30}, {30 + w, 30}, {30 + w, 30 + h}, {30, 30 + h}};
}

// A star of `n` corners at radii between r0 and r1 metres, seeded.
Corners star(int n, double r0, double r1, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> turn(0, 0.9), radius(r0, r1);
    Corners c;
    const double centre = 30 + r1 * kPxPerM;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * (i + turn(rng)) / n;
        const double r = radius(rng) * kPxPerM;
        c.push_back({centre + r * std::cos(a), centre + r * std::sin(a)});
    }
    return c;
}

struct Input {
    const char* name;
    Corners outline;
    const char* material;
    std::vector<std::string> words;  // after --layout FILE
};

const std::vector<Input>& inputs() {
    static const std::vector<Input> all = {
        {"star53 tiny boards, rules 3mm", star(53, 11.5, 13, 7), kTinyBoards,
         {"--min-rip", "3mm", "--gap", "3mm", "--min-piece", "3mm", "--min-offset", "0mm", "--direction", "auto"}},
        {"star53 tiny boards, rules 0", star(53, 11.5, 13, 7), kTinyBoards,
         {"--min-rip", "3mm", "--gap", "0mm", "--min-piece", "0mm", "--min-offset", "0mm"}},
        {"square 22.4 m tiny boards, rules 3mm", rect(22.4, 22.4), kTinyBoards,
         {"--min-rip", "3mm", "--gap", "3mm", "--min-piece", "3mm", "--min-offset", "0mm", "--direction", "auto"}},
        {"star53 min rip 3mm", star(53, 0.5, 10, 0), kUsualBoards, {"--min-rip", "3mm"}},
        {"hall 1500x2 m", rect(1500, 2), kUsualBoards, {}},
        {"hall 870x2 m", rect(870, 2), kUsualBoards, {}},
    };
    return all;
}

// A scratch folder with the designs, made once.
const std::string& scratch() {
    static const std::string dir = [] {
        std::string tmpl = (fs::temp_directory_path() / "plk_input_bench_XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
        for (std::size_t i = 0; i < inputs().size(); ++i) {
            std::ofstream(tmpl + "/in" + std::to_string(i) + ".pk1", std::ios::binary)
                << design_text(inputs()[i].outline, inputs()[i].material);
        }
        return tmpl;
    }();
    return dir;
}

// Runs quartel's words with stdout and stderr sent to /dev/null.
int run_quiet(std::vector<std::string> words) {
    words.insert(words.begin(), "quartel");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    const int out = ::dup(1), err = ::dup(2), null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    const int status = plk::run_cli(static_cast<int>(words.size()), argv.data());
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::close(out);
    ::close(err);
    ::close(null);
    return status;
}

// range(0): the input; range(1): 0 classic, 1 installer; range(2): 1 with the drawing.
void BM_SlowInput(benchmark::State& state) {
    const std::size_t i = static_cast<std::size_t>(state.range(0));
    const Input& in = inputs()[i];
    const bool installer = state.range(1) != 0, gif = state.range(2) != 0;
    const std::string dir = scratch();
    // The working folder holds the canvas picture and the sample files.
    const fs::path old = fs::current_path();
    fs::current_path(PLK_BIN_DIR);
    std::vector<std::string> words = {"--layout", dir + "/in" + std::to_string(i) + ".pk1", "--plan",
                                      installer ? "installer" : "classic", "--cut-list", dir + "/cut.csv"};
    if (gif) {
        words.insert(words.end(), {"--gif", dir + "/fdraw.gif"});
    } else {
        words.push_back("--no-gif");
    }
    words.insert(words.end(), in.words.begin(), in.words.end());
    int status = 0;
    for (auto _ : state) status = run_quiet(words);
    fs::current_path(old);
    state.SetLabel(std::string(in.name) + (installer ? ", installer" : ", classic") + (gif ? " +gif" : "") +
                   (status == 0 ? "" : " (refused)"));
}
BENCHMARK(BM_SlowInput)
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {0, 1}})
    ->ArgsProduct({{3}, {0, 1}, {0}})
    ->Args({4, 1, 0})
    ->ArgsProduct({{5}, {0, 1}, {1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The property test's random designs (80, both plans, the same words), each
// run timed on its own: the slowest run and which design it was.
void BM_RandomDesignsSlowest(benchmark::State& state) {
    const std::string dir = scratch();
    const fs::path old = fs::current_path();
    fs::current_path(PLK_BIN_DIR);
    double slowest = 0;
    std::string which;
    for (auto _ : state) {
        plk::RandomDesignMaker maker;
        for (int i = 0; i < 80; ++i) {
            std::string kind, material;
            const plk::Corners c = maker.outline(kind);
            std::ofstream(dir + "/random.pk1", std::ios::binary) << maker.design_text(c, material);
            const std::vector<std::string> extra = maker.rules();
            for (const char* plan : {"classic", "installer"}) {
                const auto t0 = std::chrono::steady_clock::now();
                run_quiet(plk::random_run_words(i, plan, dir + "/random.pk1", dir + "/cut.csv", dir + "/fdraw.gif", extra));
                const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                if (s > slowest) {
                    slowest = s;
                    which = "design " + std::to_string(i) + " (" + kind + ", " + material + "), " + plan;
                }
            }
        }
    }
    fs::current_path(old);
    state.counters["slowest_ms"] = slowest * 1000;
    state.SetLabel("slowest: " + which);
}
BENCHMARK(BM_RandomDesignsSlowest)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
