#include "design/design_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "design/key_text.h"
#include "design/room_features.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/numfmt.h"

namespace plk {
namespace {

const char* const kLineEnd = "\r\n";

// `index` is the missing line's, from 0.
DesignLineError index_error(int index) {
    return DesignLineError(static_cast<std::size_t>(index) + 1,
                           "List index out of bounds (" + std::to_string(index) + ")");
}

// A number field of line line_index, its parse error tied to the line.
template <class Parse>
auto parsed(std::size_t line_index, const std::string& field, Parse parse) {
    try {
        return parse(field);
    } catch (const DesignLineError&) {
        throw;
    } catch (const AppError& e) {
        throw DesignLineError(line_index + 1, e.what());
    }
}

// get_field with the reader's field-length limit; `line_index` is from 0.
std::string read_field(const std::vector<std::string>& lines, std::size_t line_index, int k) {
    std::string field = get_field(lines[line_index], k);
    if (field.size() > kMaxDesignFieldLength) {
        throw AppError("Field " + std::to_string(k + 1) + " of line " + std::to_string(line_index + 1) +
                       " of the design file is longer than " + std::to_string(kMaxDesignFieldLength) +
                       " characters");
    }
    return field;
}

double read_number(const std::vector<std::string>& lines, std::size_t line_index, int k) {
    return parsed(line_index, read_field(lines, line_index, k), [](const std::string& f) { return parse_file_number(f); });
}

int read_integer(const std::vector<std::string>& lines, std::size_t line_index, int k) {
    return parsed(line_index, read_field(lines, line_index, k), [](const std::string& f) { return parse_int(f); });
}

double read_coordinate(const std::vector<std::string>& lines, std::size_t line_index, int k) {
    std::string field = read_field(lines, line_index, k);
    double v = parsed(line_index, field, [](const std::string& f) { return parse_file_number(f); });
    if (std::fabs(v) > kMaxCoordinate) {
        throw AppError("The coordinate '" + shown_text(field) + "' in line " + std::to_string(line_index + 1) +
                       " of the design file is too large");
    }
    return v;
}

// The optional section of the plan choice and laying rules.
const char* const kInstallerTag = "[INSTALLER]";
struct RuleKey {
    const char* key;
    RuleLength which;
};
const RuleKey kRuleKeys[] = {{"gap_mm", RuleLength::Gap},
                             {"min_piece_mm", RuleLength::MinPiece},
                             {"min_offset_mm", RuleLength::MinOffset},
                             {"min_rip_mm", RuleLength::MinRip}};
const char* const kSawCutKey = "saw_cut_mm";
// The Kerf box of the style, written only when cleared ("off").
const char* const kKerfKey = "kerf";

AppError bad_installer_value(std::size_t line_index, const std::string& text) {
    return AppError("'" + shown_text(text) + "' in line " + std::to_string(line_index + 1) +
                    " of the design file is not a valid installer rule value");
}

// A rule length or saw cut of line line_index: millimetres, 0 to kMaxRuleLength.
double read_rule_length(std::size_t line_index, const std::string& value) {
    double v = 0;
    try {
        v = parse_file_number(value);
    } catch (const AppError&) {
        throw bad_installer_value(line_index, value);
    }
    if (!(v >= 0 && v <= kMaxRuleLength)) throw bad_installer_value(line_index, value);
    return v;
}

// The keys of the section; a key is matched without regard to case and to
// blanks around it.
const char* const kInstallerKeys[] = {"plan",       "gap_mm",    "min_piece_mm",  "min_offset_mm",
                                      "min_rip_mm", "direction", "spare_percent", "saw_cut_mm",
                                      "kerf"};

// Edits (insert, delete, replace a letter) between two short texts.
std::size_t edit_distance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

std::string without_separators(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '_' && c != '-' && c != ' ') out += c;
    return out;
}

// A key without its unit: "gap" for gap_mm, "spare" for spare_percent.
std::string without_unit(const std::string& key) {
    for (const std::string unit : {"_mm", "_percent"}) {
        if (key.size() > unit.size() && key.compare(key.size() - unit.size(), unit.size(), unit) == 0)
            return key.substr(0, key.size() - unit.size());
    }
    return key;
}

// The known key an unknown one is most likely a slip for: two edits or fewer,
// the same but for separators, or the key without its unit ("gap" for
// gap_mm). Null for a key that is nothing like any (a later program's key).
const char* near_key(const std::string& key) {
    if (key.size() > kMaxDesignFieldLength) return nullptr;
    const char* best = nullptr;
    std::size_t best_distance = 3;
    for (const char* known : kInstallerKeys) {
        const std::string k = known;
        if (without_separators(key) == without_separators(k) || key == without_unit(k)) return known;
        const std::size_t dist = edit_distance(key, k);
        if (dist < best_distance) {
            best_distance = dist;
            best = known;
        }
    }
    return best;
}

std::string warning_at(std::size_t line_index, const std::string& text) {
    return "Warning: line " + std::to_string(line_index + 1) + " of the design file: " + text;
}

// Reads the lines after the tag up to "[ENDSEC]" or the end: "key,value"
// each. Keys it does not know are skipped, so a later program may add some;
// one that looks like a slip for a known key is skipped with a warning.
void apply_installer_section(InstallerSettings& r, LayoutStyle& style, const std::vector<std::string>& lines,
                             std::size_t first, std::vector<std::string>& warnings) {
    for (std::size_t i = first; i < lines.size() && lines[i] != "[ENDSEC]"; ++i) {
        const std::string given_key = read_field(lines, i, 0);
        const std::string key = lower_case(trimmed(given_key));
        const std::string value = read_field(lines, i, 1);
        if (key == "plan") {
            const std::int32_t p = plan_from_word(value);
            if (p < 0) throw bad_installer_value(i, value);
            r.plan = p;
        } else if (key == "direction") {
            const std::int32_t dir = direction_from_word(value);
            if (dir < 0) throw bad_installer_value(i, value);
            r.direction = dir;
        } else if (key == "spare_percent") {
            double v = 0;
            try {
                v = parse_file_number(value);
            } catch (const AppError&) {
                throw bad_installer_value(i, value);
            }
            if (!(v >= 0 && v <= 100)) throw bad_installer_value(i, value);
            r.spare_percent = v;
        } else if (key == kSawCutKey) {
            r.saw_cut_mm = read_rule_length(i, value);
        } else if (key == kKerfKey) {
            const std::string word = lower_case(trimmed(value));
            if (word == "on") style.kerf = 1;
            else if (word == "off") style.kerf = 0;
            else throw bad_installer_value(i, value);
        } else {
            bool known = false;
            for (const RuleKey& k : kRuleKeys) {
                if (key != k.key) continue;
                known = true;
                r.length(k.which) = read_rule_length(i, value);
            }
            if (known || key.empty()) continue;
            if (const char* near = near_key(key))
                warnings.push_back(warning_at(i, "the installer key '" + shown_text(given_key) +
                                                     "' is not known (did you mean " + near + "?); it is skipped"));
        }
    }
}

AppError too_many_walls() {
    return AppError("The outline in this design has more than " + std::to_string(kMaxOutlineSegments) + " walls");
}

}  // namespace

std::string design_text(const DesignState& d) {
    std::string t;
    auto add = [&t](const std::string& line) {
        t += line;
        t += kLineEnd;
    };
    add("UNIFORMAT");
    add("[PK]");
    add(format_file_number(d.feet_per_grid) + "," + format_file_number(d.grid_pixels) + "," +
        std::to_string(d.unit_system));
    add("[ENDSEC]");
    add("[OUTLINE]");
    add("[x1/y1/x2/y2]");
    for (int i = 0; i < stored_segments(d); ++i) {
        const OutlineSegment& s = d.segments[static_cast<std::size_t>(i)];
        add(format_file_number(s.x1) + "," + format_file_number(s.y1) + "," + format_file_number(s.x2) + "," +
            format_file_number(s.y2));
    }
    add("[ENDSEC]");
    add("[CONSUMER]");
    const MaterialSpec& m = d.material;
    add(format_file_number(m.board_length) + "," + format_file_number(m.board_width) + "," +
        std::to_string(m.units_per_carton) + "," + format_file_number(m.price_per_carton) + "," +
        format_file_number(m.tax_percent) + "," + std::to_string(m.sample_index) + "," +
        std::to_string(d.style.stagger_style));
    add("[ENDSEC]");
    // The plan choice and rules only when they differ from a new design's,
    // so a design without them keeps exactly the lines above.
    const InstallerSettings& r = d.installer;
    const bool kerf_off = d.style.kerf == 0;
    if (!r.is_default() || kerf_off) {
        add(kInstallerTag);
        if (r.plan != kClassicPlan) add(std::string("plan,") + plan_word(r.plan));
        for (const RuleKey& k : kRuleKeys) {
            const std::optional<double>& v = r.length(k.which);
            if (v) add(std::string(k.key) + "," + format_file_number(*v));
        }
        if (r.direction != kRowsAlongX) add(std::string("direction,") + direction_word(r.direction));
        if (r.spare_percent != 0) add("spare_percent," + format_file_number(r.spare_percent));
        if (r.saw_cut_mm != kDefaultSawCutMm) add(std::string(kSawCutKey) + "," + format_file_number(r.saw_cut_mm));
        if (kerf_off) add(std::string(kKerfKey) + ",off");
        add("[ENDSEC]");
    }
    for (const std::string& line : room_features_lines(d.room)) add(line);
    return t;
}

namespace {

// A number as the file gives it back: rounded to the digits the file keeps.
double as_written(double v) { return std::isfinite(v) ? parse_file_number(format_file_number(v)) : v; }

}  // namespace

Design file_form(const Design& d) {
    Design f = design_value(d);
    f.segment_count = std::clamp(d.segment_count, 0, kSegmentStorage);
    f.feet_per_grid = as_written(f.feet_per_grid);
    for (int i = 0; i < f.segment_count; ++i) {
        OutlineSegment& s = f.segments[static_cast<std::size_t>(i)];
        for (double* v : {&s.x1, &s.y1, &s.x2, &s.y2}) *v = as_written(*v);
    }
    for (double* v : {&f.material.board_length, &f.material.board_width, &f.material.price_per_carton,
                      &f.material.tax_percent, &f.installer.spare_percent})
        *v = as_written(*v);
    for (RuleLength which : {RuleLength::Gap, RuleLength::MinPiece, RuleLength::MinOffset, RuleLength::MinRip})
        if (std::optional<double>& v = f.installer.length(which)) *v = as_written(*v);
    // Only the stagger style and whether the Kerf box is ticked are written.
    f.style = LayoutStyle{.stagger_style = d.style.stagger_style, .kerf = d.style.kerf == 0 ? 0 : 1};
    return f;
}

void save_design(const DesignState& d) {
    std::string text = design_text(d);
    // The backup first: if it cannot be written, the named file is left alone.
    write_file_atomic(kAutosaveFileName, text);
    write_file_atomic(d.file_name, text);
}

std::vector<std::string> split_design_text(std::string_view text, const std::string& source) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    auto add = [&](std::size_t end) {
        if (end - start > kMaxDesignLineLength) {
            throw AppError("Line " + std::to_string(lines.size() + 1) + " of " + source + " is longer than " +
                           std::to_string(kMaxDesignLineLength) + " characters");
        }
        lines.emplace_back(text.substr(start, end - start));
    };
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            add(i);
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
        ++i;
    }
    if (start < text.size()) add(text.size());
    return lines;
}

std::vector<std::string> read_design_lines(const std::string& path) {
    std::vector<std::uint8_t> bytes = read_file_bytes(path);
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return split_design_text(text, path);
}

std::vector<std::string> apply_design_lines(DesignState& d, const std::vector<std::string>& lines) {
    std::vector<std::string> warnings;
    // A design without the rules section has a new design's plan and rules,
    // and the Kerf box ticked.
    d.installer = InstallerSettings{};
    d.style.kerf = 1;
    d.room = RoomFeatures{};
    // Units: the third line wherever the section tags are; its first two
    // fields (scale) are not taken over.
    if (lines.size() < 3) throw index_error(2);
    {
        std::string field = read_field(lines, 2, 2);
        double units = std::trunc(parsed(2, field, [](const std::string& f) { return parse_file_number(f); }));
        if (!(units >= INT32_MIN && units <= INT32_MAX)) {
            throw DesignLineError(3, "'" + shown_text(field) + "' is not a valid integer value");
        }
        d.unit_system = static_cast<std::int32_t>(units);
    }

    // Outline: from two lines below the tag line up to a line that is exactly
    // "[ENDSEC]" or the end of the file.
    int k = find_line(lines, "[OUTLINE]");
    if (k != kLineNotFound) {
        for (std::size_t i = static_cast<std::size_t>(k) + 2; i < lines.size() && lines[i] != "[ENDSEC]"; ++i) {
            if (d.segment_count >= kMaxOutlineSegments) {
                d.segment_count = 0;
                throw too_many_walls();
            }
            OutlineSegment& s = d.segments[static_cast<std::size_t>(d.segment_count)];
            s.x1 = read_coordinate(lines, i, 0);
            s.y1 = read_coordinate(lines, i, 1);
            s.x2 = read_coordinate(lines, i, 2);
            s.y2 = read_coordinate(lines, i, 3);
            d.segment_count += 1;
        }
        // A full outline whose closing would need one more wall.
        if (d.segment_count == kMaxOutlineSegments && closing_appends_segment(d)) {
            d.segment_count = 0;
            throw too_many_walls();
        }
    }

    // Material and style: the line after the tag line.
    k = find_line(lines, "[CONSUMER]");
    if (k != kLineNotFound) {
        std::size_t m = static_cast<std::size_t>(k) + 1;
        if (m >= lines.size()) throw index_error(k + 1);
        d.material.board_length = read_number(lines, m, 0);
        d.material.board_width = read_number(lines, m, 1);
        d.material.units_per_carton = read_integer(lines, m, 2);
        d.material.price_per_carton = read_number(lines, m, 3);
        d.material.tax_percent = read_number(lines, m, 4);
        d.material.sample_index = read_integer(lines, m, 5);
        d.style.stagger_style = read_integer(lines, m, 6);
    }

    k = find_line(lines, kInstallerTag);
    if (k != kLineNotFound) {
        apply_installer_section(d.installer, d.style, lines, static_cast<std::size_t>(k) + 1, warnings);
        // Only the first section counts; a second one is most likely an edit
        // that was meant to take effect.
        for (std::size_t i = static_cast<std::size_t>(k) + 1; i < lines.size(); ++i) {
            if (lines[i].find(kInstallerTag) != std::string::npos)
                warnings.push_back(warning_at(i, std::string("a second ") + kInstallerTag +
                                                     " section is skipped; only the first counts"));
        }
    }
    // Obstacles, doorways and pipes: checked against the outline just read.
    for (std::string& w : apply_room_features_lines(d, lines)) warnings.push_back(std::move(w));
    return warnings;
}

std::string get_field(const std::string& line, int k) {
    if (k < 0) return "";
    std::size_t start = 0;
    for (int field = 0;; ++field) {
        std::size_t comma = line.find(',', start);
        std::size_t end = comma == std::string::npos ? line.size() : comma;
        if (field == k) return line.substr(start, end - start);
        // The last field, or a trailing comma, which starts no further field.
        if (comma == std::string::npos || comma + 1 >= line.size()) return "";
        start = comma + 1;
    }
}

int find_line(const std::vector<std::string>& lines, const std::string& tag) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(tag) != std::string::npos) return static_cast<int>(i);
    }
    return kLineNotFound;
}

}  // namespace plk
