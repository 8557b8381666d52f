#include "design/installer_settings.h"

namespace plk {

std::optional<double>& InstallerSettings::length(RuleLength which) {
    switch (which) {
    case RuleLength::Gap: return gap_mm;
    case RuleLength::MinPiece: return min_piece_mm;
    case RuleLength::MinOffset: return min_offset_mm;
    default: return min_rip_mm;
    }
}

const std::optional<double>& InstallerSettings::length(RuleLength which) const {
    return const_cast<InstallerSettings*>(this)->length(which);
}

bool InstallerSettings::is_default() const { return plan == kClassicPlan && !rules_set(); }

bool InstallerSettings::rules_set() const {
    return gap_mm || min_piece_mm || min_offset_mm || min_rip_mm || direction != kRowsAlongX || spare_percent != 0;
}

double rule_default_mm(RuleLength which, int unit_system) {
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

}  // namespace plk
