#include "plan/plan_rules.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace plk::plan {

namespace {

// Lengths in a cut list carry one decimal; pieces this close count as
// touching and rules this close as met.
constexpr double kTolerance = 0.05;
constexpr double kTouch = 0.5;
// Piece numbers listed in a warning before "…".
constexpr std::size_t kListed = 8;

struct Span {
    double lo = 0, hi = 0;        // along the row
    double across0 = 0, across1 = 0;
    const Piece* piece = nullptr;
};

}  // namespace

std::vector<std::string> check_rules(const std::vector<Piece>& pieces, const Rules& rules, RowDirection direction,
                                     const LengthFormat& fmt) {
    const bool along_y = direction == RowDirection::Y;
    std::map<int, std::vector<Span>> rows;
    for (const Piece& p : pieces) {
        Span s;
        s.lo = along_y ? p.y0 : p.x0;
        s.hi = along_y ? p.y1 : p.x1;
        s.across0 = along_y ? p.x0 : p.y0;
        s.across1 = along_y ? p.x1 : p.y1;
        s.piece = &p;
        rows[p.row].push_back(s);
    }
    std::vector<int> short_pieces;
    std::map<int, std::vector<double>> joints;  // per row
    for (auto& [row, spans] : rows) {
        std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.lo < b.lo; });
        // Runs: pieces that touch end to end, wall to wall.
        std::size_t i = 0;
        while (i < spans.size()) {
            std::size_t j = i + 1;
            while (j < spans.size() && std::fabs(spans[j].lo - spans[j - 1].hi) <= kTouch) ++j;
            if (j - i >= 2) {
                for (std::size_t k = i; k < j; ++k)
                    if (spans[k].piece->length < rules.min_piece - kTolerance)
                        short_pieces.push_back(spans[k].piece->number);
                for (std::size_t k = i + 1; k < j; ++k) joints[row].push_back((spans[k].lo + spans[k - 1].hi) * 0.5);
            }
            i = j;
        }
    }

    std::vector<std::string> out;
    if (!short_pieces.empty()) {
        std::sort(short_pieces.begin(), short_pieces.end());
        std::string list;
        for (std::size_t k = 0; k < short_pieces.size() && k < kListed; ++k)
            list += (k ? ", #" : "#") + std::to_string(short_pieces[k]);
        if (short_pieces.size() > kListed) list += ", …";
        out.push_back(std::to_string(short_pieces.size()) + (short_pieces.size() == 1 ? " piece" : " pieces") +
                      " shorter than " + fmt(rules.min_piece) + " (" + list + ")");
    }
    for (const auto& [row, js] : joints) {
        const auto next = joints.find(row + 1);
        if (next == joints.end()) continue;
        bool close = false;
        for (double a : js)
            for (double b : next->second)
                if (std::fabs(a - b) < rules.min_offset - kTolerance) close = true;
        if (close)
            out.push_back("joints closer than " + fmt(rules.min_offset) + " between rows " + std::to_string(row) +
                          " and " + std::to_string(row + 1));
    }
    if (!rows.empty() && rules.min_rip > 0) {
        auto width = [&](const std::vector<Span>& spans) {
            double w = 0;
            for (const Span& s : spans) w = std::max(w, s.piece->width);
            return w;
        };
        const double first = width(rows.begin()->second);
        const double last = width(rows.rbegin()->second);
        if (first < rules.min_rip - kTolerance) out.push_back("first row narrower than " + fmt(rules.min_rip));
        if (rows.size() > 1 && last < rules.min_rip - kTolerance)
            out.push_back("last row narrower than " + fmt(rules.min_rip));
    }
    return out;
}

}  // namespace plk::plan
