// Random designs through the headless run, both plans: outlines simple,
// self-crossing and degenerate, odd materials and rules. Every run either
// lays the design out or refuses it with a message, and a refused run
// writes nothing. (Speed is measured in bench/, not here.)
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli_fixture.h"
#include "platform/files.h"

namespace plk {
namespace {

using Corners = std::vector<std::pair<double, double>>;

class RandomDesigns : public Cli {
protected:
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

TEST_F(RandomDesigns, EveryRunLaysOutOrRefusesAndARefusedOneWritesNothing) {
    int laid = 0, refused = 0;
    for (int i = 0; i < 80; ++i) {
        std::string kind, material;
        const Corners c = outline(kind);
        write_file_atomic("random.pk1", design_text(c, material));
        const std::vector<std::string> extra = rules();
        for (const char* plan : {"classic", "installer"}) {
            const std::string what = "design " + std::to_string(i) + " (" + kind + ", " + material + "), " + plan;
            std::vector<std::string> words = {"--layout", "random.pk1", "--plan", plan, "--cut-list", "cut.csv"};
            if (i % 4 != 0) words.push_back("--no-gif");
            words.insert(words.end(), extra.begin(), extra.end());
            const Outcome o = run(words);
            if (o.status == 0) {
                ++laid;
                EXPECT_NE(o.out.find("\nBoards: "), std::string::npos) << what;
                EXPECT_EQ(slurp("cut.csv").rfind("piece,row,board,", 0), 0u) << what;
                EXPECT_EQ(file_exists("fdraw.gif"), i % 4 == 0) << what;
            } else {
                ++refused;
                EXPECT_EQ(o.status, 1) << what;
                EXPECT_EQ(o.out, "") << what;
                EXPECT_GT(o.err.size(), 1u) << what;
                EXPECT_EQ(o.err.find("quartel: "), std::string::npos) << what << ": not our message: " << o.err;
                EXPECT_FALSE(file_exists("cut.csv")) << what << ": " << o.err;
                EXPECT_FALSE(file_exists("fdraw.gif")) << what << ": " << o.err;
            }
            fs::remove("cut.csv");
            fs::remove("fdraw.gif");
        }
    }
    // Both outcomes are reached; the property is not met by refusing all.
    EXPECT_GT(laid, 40);
    EXPECT_GT(refused, 40);
    RecordProperty("laid_out", laid);
    RecordProperty("refused", refused);
}

}  // namespace
}  // namespace plk
