/*
 * Builds the cut list CSV text: the header, with a holes column only when some piece has drill
 * holes, then one line per piece. Every length goes through mm1, and the from and offcut text goes
 * through field.
 */
#include "plan/cut_list.h"

#include <charconv>
#include <cmath>

namespace plk::plan {

namespace {

// A CSV field; quoted when it holds a separator, a quote or a line break.
std::string field(const std::string& s) {
    // A field with a quote inside has each quote doubled within the surrounding quotes, so a"b is
    // written as "a""b".
    if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::string mm1(double mm) {
    double v = std::round(mm * 10) / 10;
    // Rounding -0.04 gives -0.0, which compares equal to 0 and is replaced by +0.0; infinities and
    // NaN stay as they are.
    if (v == 0 || !std::isfinite(v)) v = std::isfinite(v) ? 0.0 : v;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
    return std::string(buf, r.ptr);
}

std::string cut_list_csv(const std::vector<Piece>& pieces) {
    bool holes = false;
    // If any one piece has holes, every line gets the holes column, empty where a piece has none.
    for (const Piece& p : pieces) holes = holes || !p.holes.empty();
    std::string out = kCutListHeader;
    if (holes) out += std::string(",") + kHolesColumn;
    out += '\n';
    for (const Piece& p : pieces) {
        out += std::to_string(p.number) + ',' + std::to_string(p.row) + ',' + std::to_string(p.board) + ',' +
               mm1(p.x0) + ',' + mm1(p.y0) + ',' + mm1(p.x1) + ',' + mm1(p.y1) + ',' + mm1(p.length) + ',' +
               mm1(p.width) + ',' + field(p.from) + ',' + field(p.offcut) + ',';
        for (std::size_t i = 0; i < p.shape.size(); ++i)
            out += (i ? ";" : "") + mm1(p.shape[i].x) + ' ' + mm1(p.shape[i].y);
        if (holes) {
            out += ',';
            for (std::size_t i = 0; i < p.holes.size(); ++i)
                out += (i ? ";" : "") + mm1(p.holes[i].x) + ' ' + mm1(p.holes[i].y) + ' ' + mm1(p.holes[i].d);
        }
        out += '\n';
    }
    return out;
}

}  // namespace plk::plan
