#pragma once
// Random designs for the headless run: outlines simple, self-crossing and
// degenerate, odd materials and rules, from a fixed seed. Shared by the
// property test and the benchmark that times every one of them.
#include <cmath>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace plk {

using Corners = std::vector<std::pair<double, double>>;

class RandomDesignMaker {
public:
    std::mt19937 rng{20240519};
    double uni(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    // Up to 20 x 20 m, in design pixels (36 to the foot).
    Corners outline(std::string& kind) {
        const double px = 36 / 0.3048;
        Corners c;
        switch (pick(6)) {
        case 0: {
            kind = "rectangle";
            const double w = uni(0.2, 20) * px, h = uni(0.2, 20) * px;
            c = {{30, 30}, {30 + w, 30}, {30 + w, 30 + h}, {30, 30 + h}};
            break;
        }
        case 1: {
            kind = "star-shaped polygon";
            const int n = 3 + pick(30);
            for (int i = 0; i < n; ++i) {
                const double a = 2 * std::numbers::pi * (i + uni(0, 0.9)) / n;
                const double r = uni(0.5, 10) * px;
                c.push_back({1000 + r * std::cos(a), 1000 + r * std::sin(a)});
            }
            break;
        }
        case 2: {
            kind = "random points (mostly crossing)";
            const int n = 4 + pick(12);
            for (int i = 0; i < n; ++i) c.push_back({uni(0, 15) * px, uni(0, 15) * px});
            break;
        }
        case 3: {
            kind = "L with a corner given twice";
            const double a = uni(1, 12) * px, b = uni(1, 12) * px;
            c = {{0, 0}, {2 * a, 0}, {2 * a, b}, {2 * a, b}, {a, b}, {a, 2 * b}, {0, 2 * b}};
            break;
        }
        case 4: {
            kind = "collinear or tiny";
            const double s = pick(2) == 0 ? uni(0, 3) : uni(0, 1e4);
            c = {{0, 0}, {s, 0}, {2 * s, 0}, {s, uni(0, 1)}};
            break;
        }
        default: {
            kind = "spike or zigzag";
            const int n = 4 + pick(8);
            for (int i = 0; i < n; ++i) c.push_back({i * uni(0, 3) * px, (i % 2) * uni(0, 5) * px});
            c.push_back({c.back().first, -uni(0, 5) * px});
            break;
        }
        }
        return c;
    }

    std::string design_text(const Corners& c, std::string& material) {
        std::ostringstream t;
        t.precision(15);
        t << "UNIFORMAT\r\n[PK]\r\n0.083334,3," << (pick(2) == 0 ? 1 : 2)
          << "\r\n[ENDSEC]\r\n[OUTLINE]\r\n[x1/y1/x2/y2]\r\n";
        for (std::size_t i = 0; i < c.size(); ++i) {
            const auto& a = c[i];
            const auto& b = c[(i + 1) % c.size()];
            t << a.first << "," << a.second << "," << b.first << "," << b.second << "\r\n";
        }
        // Board length and width in inches: mostly the usual, else small,
        // long, wider than long, or of no length.
        const double sizes[][2] = {{47.6377, 7.5984}, {47.6377, 7.5984}, {47.6377, 7.5984}, {4, 1},
                                   {96, 9},          {48, 100},         {0, 7}};
        const auto& s = sizes[pick(7)];
        std::ostringstream m;
        m << s[0] << "," << s[1] << "," << 1 + pick(12) << ",23.55,7.5," << 1 + pick(36) << "," << pick(4);
        material = m.str();
        t << "[ENDSEC]\r\n[CONSUMER]\r\n" << material << "\r\n[ENDSEC]\r\n";
        return t.str();
    }

    std::vector<std::string> rules() {
        std::vector<std::string> w;
        const char* lengths[] = {"0mm", "3mm", "10mm", "300mm", "2m", "3/8in"};
        if (pick(2) == 0) w.insert(w.end(), {"--gap", lengths[pick(6)]});
        if (pick(2) == 0) w.insert(w.end(), {"--min-piece", lengths[pick(6)]});
        if (pick(2) == 0) w.insert(w.end(), {"--min-offset", lengths[pick(6)]});
        if (pick(3) == 0) w.insert(w.end(), {"--direction", pick(2) == 0 ? "auto" : "y"});
        return w;
    }
};

// The words of run `i` of a random design with `plan`: the cut list always,
// the drawing for every fourth design (at `gif`, or the default place when
// empty), then the rules.
inline std::vector<std::string> random_run_words(int i, const char* plan, const std::string& design,
                                                 const std::string& cut, const std::string& gif,
                                                 const std::vector<std::string>& extra) {
    std::vector<std::string> words = {"--layout", design, "--plan", plan, "--cut-list", cut};
    if (i % 4 != 0) {
        words.push_back("--no-gif");
    } else if (!gif.empty()) {
        words.insert(words.end(), {"--gif", gif});
    }
    words.insert(words.end(), extra.begin(), extra.end());
    return words;
}

}  // namespace plk
