/*
 * Gives access to the stored plan and rule lengths, and fills in each unset length with the carton
 * default for the unit system. Maps plans and row directions to and from their words, and writes
 * lengths for the user: metric in tenths of a millimetre, English in inches to the sixteenth.
 */
#include "design/installer_settings.h"

#include <cmath>
#include <cstdio>

namespace plk {

std::optional<double>& InstallerSettings::length(RuleLength which) {
    switch (which) {
    case RuleLength::Gap: return gap_mm;
    case RuleLength::MinPiece: return min_piece_mm;
    case RuleLength::MinOffset: return min_offset_mm;
    // MinRip, and any other value, lands here.
    default: return min_rip_mm;
    }
}

const std::optional<double>& InstallerSettings::length(RuleLength which) const {
    // The cast only selects the non-const overload so the switch is written once; nothing is
    // modified.
    return const_cast<InstallerSettings*>(this)->length(which);
}

bool InstallerSettings::is_default() const {
    return plan == kClassicPlan && !rules_set() && saw_cut_mm == kDefaultSawCutMm;
}

bool InstallerSettings::rules_set() const {
    // An optional counts as set whenever it holds a value, even 0.
    return gap_mm || min_piece_mm || min_offset_mm || min_rip_mm || direction != kRowsAlongX || spare_percent != 0;
}

// Rounds to thousandths of a millimetre: 3.8099999999999996 times 1000 rounds to 3810, which gives
// back 3.81.
double whole_micrometres(double mm) { return std::round(mm * 1000) / 1000; }

// For the default, 3.81 * 10 = 38.1, and 38.1 / 3048 = 0.0125 ft.
double saw_cut_feet(double mm) { return mm * 10 / 3048; }

double rule_default_mm(RuleLength which, int unit_system) {
    // Only 2 counts as metric; any other value is English.
    const bool metric = unit_system == 2;
    switch (which) {
    case RuleLength::Gap: return metric ? 10 : 9.525;
    case RuleLength::MinPiece: return metric ? 300 : 304.8;
    case RuleLength::MinOffset: return metric ? 300 : 304.8;
    default: return metric ? 50 : 50.8;
    }
}

double rule_mm(const InstallerSettings& s, RuleLength which, int unit_system) {
    const std::optional<double>& v = s.length(which);
    return v ? *v : rule_default_mm(which, unit_system);
}

const char* plan_word(std::int32_t plan) { return plan == kInstallerPlan ? "installer" : "classic"; }

const char* direction_word(std::int32_t direction) {
    return direction == kRowsAlongY ? "y" : direction == kRowsAuto ? "auto" : "x";
}

std::int32_t plan_from_word(const std::string& word) {
    if (word == "classic") return kClassicPlan;
    if (word == "installer") return kInstallerPlan;
    return -1;
}

std::int32_t direction_from_word(const std::string& word) {
    if (word == "x") return kRowsAlongX;
    if (word == "y") return kRowsAlongY;
    if (word == "auto") return kRowsAuto;
    return -1;
}

std::string rule_length_text(double mm, int unit_system) {
    char buf[64];
    if (!std::isfinite(mm)) return "?";
    if (unit_system == 2) {
        // Tenths of a huge value would overflow to "inf"; no rule is that long.
        if (std::fabs(mm) >= 1e12) {
            std::snprintf(buf, sizeof buf, "%.4g mm", mm);
            return buf;
        }
        // Rounds to tenths: 12.46 gives 12.5, shown as "12.5 mm", while 300.02 gives 300.0, shown
        // as "300 mm".
        const double r = std::round(mm * 10) / 10;
        if (r == std::floor(r)) std::snprintf(buf, sizeof buf, "%.0f mm", r);
        else std::snprintf(buf, sizeof buf, "%.1f mm", r);
        return buf;
    }
    const double sixteenths = mm / 25.4 * 16;
    const double whole16 = std::round(sixteenths);
    // A length more than 1e-6 sixteenths off a whole sixteenth, or one too large to count, is
    // shown in decimal inches to 3 significant digits.
    if (std::fabs(sixteenths - whole16) > 1e-6 || std::fabs(whole16) > 1e9) {
        std::snprintf(buf, sizeof buf, "%.3g\"", mm / 25.4);
        return buf;
    }
    long long n = static_cast<long long>(whole16);
    const long long inches = n / 16;
    long long num = n % 16, den = 16;
    // Halves the remainder down to lowest terms: 9.525 mm is 6 sixteenths, so 6/16 becomes 3/8 and
    // the text is "3/8\"". Likewise 63.5 mm is 40 sixteenths, which gives "2 1/2\"".
    while (num != 0 && num % 2 == 0) {
        num /= 2;
        den /= 2;
    }
    if (num == 0) std::snprintf(buf, sizeof buf, "%lld\"", inches);
    else if (inches == 0) std::snprintf(buf, sizeof buf, "%lld/%lld\"", num, den);
    else std::snprintf(buf, sizeof buf, "%lld %lld/%lld\"", inches, num, den);
    return buf;
}

}  // namespace plk
