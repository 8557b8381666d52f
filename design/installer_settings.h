#pragma once
// The plan choice and laying rules of a design, as stored with it. Plain data;
// the installer plan (plan/) turns them into its rules.
#include <cstdint>
#include <optional>
#include <string>

namespace plk {

enum PlanKind : std::int32_t { kClassicPlan = 0, kInstallerPlan = 1 };
enum RowChoice : std::int32_t { kRowsAlongX = 0, kRowsAlongY = 1, kRowsAuto = 2 };

// The four rule lengths.
enum class RuleLength { Gap, MinPiece, MinOffset, MinRip };

// The width of one saw cut both plans allow when the Kerf box is ticked,
// unless the design sets another: 0.15" (3.81 mm).
inline constexpr double kDefaultSawCutMm = 3.81;

// The longest rule length or saw cut a design keeps (10 km): beyond it a
// length is no floor rule, and the design file and the command line refuse it.
inline constexpr double kMaxRuleLength = 1e7;

// A rule length that is not set takes the usual carton figure for the
// design's unit system (rule_default_mm). Lengths are millimetres.
struct InstallerSettings {
    std::int32_t plan = kClassicPlan;
    std::optional<double> gap_mm;
    std::optional<double> min_piece_mm;
    std::optional<double> min_offset_mm;
    std::optional<double> min_rip_mm;
    std::int32_t direction = kRowsAlongX;
    double spare_percent = 0;
    // Used by both plans, the classic walk included, when the Kerf box is
    // ticked; not a rule the classic plan is checked against.
    double saw_cut_mm = kDefaultSawCutMm;

    std::optional<double>& length(RuleLength which);
    const std::optional<double>& length(RuleLength which) const;
    // True when nothing differs from a new design's settings.
    bool is_default() const;
    // True when a rule was chosen (a length, the direction or the spare):
    // the classic plan is then checked against the rules.
    bool rules_set() const;
    friend bool operator==(const InstallerSettings&, const InstallerSettings&) = default;
};

// A typed saw cut held to whole micrometres: a length in inches lands beside
// the decimal it stands for (0.15" gives 3.8099999999999996 mm), and the
// design keeps 3.81 as typed in millimetres.
double whole_micrometres(double mm);

// A saw cut in feet, through the whole tenths of a millimetre in a foot
// (3048), so that the default 3.81 mm is exactly the 0.0125 ft the classic
// walk has always allowed.
double saw_cut_feet(double mm);

// The usual carton figure: metric 10 / 300 / 300 / 50 mm, English 3/8", 12",
// 12", 2" (unit_system 2 is metric, anything else English).
double rule_default_mm(RuleLength which, int unit_system);

// The length in force: the stored one, or the default.
double rule_mm(const InstallerSettings& s, RuleLength which, int unit_system);

// Key words of the file and the command line: "classic"/"installer", "x"/"y"/"auto".
const char* plan_word(std::int32_t plan);
const char* direction_word(std::int32_t direction);
// -1 when the word is none of them.
std::int32_t plan_from_word(const std::string& word);
std::int32_t direction_from_word(const std::string& word);

// A rule length for the user in the design's units: "300 mm", "12.5 mm";
// English in inches with sixteenths ("3/8\"", "12\"", "2 1/2\"").
std::string rule_length_text(double mm, int unit_system);

}  // namespace plk
