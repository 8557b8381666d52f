/*
 * Reads a length typed by the user and converts it to millimetres. A scanner walks the text and
 * reads a number or fraction, then a unit word or a single quote mark. parse_length then checks
 * that nothing is left over. A number may use '.' or ',' as its decimal point, a whole number may
 * be followed by a fraction, and feet may be followed by inches. A bare number is refused, read as
 * millimetres or read as inches, according to BareLength. Every failure throws AppError quoting
 * the user's text.
 */
#include "design/length_input.h"

#include <cctype>
#include <cmath>
#include <optional>

#include "platform/error.h"

namespace plk {

namespace {

constexpr double kMmPerInch = 25.4;

// Holds a reference to the text, which must outlive the scanner, and a read position. A read that
// fails puts the position back where it began, so the caller can try another form.
class Scanner {
public:
    explicit Scanner(const std::string& s) : s_(s) {}
    void skip_space() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    }
    bool done() {
        skip_space();
        return i_ >= s_.size();
    }
    char peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }
    std::size_t pos() const { return i_; }
    void seek(std::size_t p) { i_ = p; }

    // Digits with at most one '.' or ',' as the decimal point.
    std::optional<double> number() {
        skip_space();
        const std::size_t start = i_;
        std::string t;
        bool point = false, digit = false;
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (std::isdigit(static_cast<unsigned char>(c))) {
                t += c;
                digit = true;
            } else if ((c == '.' || c == ',') && !point) {
                t += '.';
                point = true;
            } else {
                break;
            }
            ++i_;
        }
        if (!digit) {
            i_ = start;
            return std::nullopt;
        }
        // The comma has already been turned into '.', so "3,5" and "3.5" reach strtod as the same
        // text; a lone point with no digit is no number.
        return std::strtod(t.c_str(), nullptr);
    }

    // Whole digits only ("6", "16"): for fractions.
    std::optional<long> integer() {
        const std::size_t start = i_;
        long v = 0;
        bool digit = false;
        while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) {
            // The value stays within the range of a long because digits stop being taken past
            // 100000000; with digits left over, a following '/' is not reached and the fraction
            // does not match.
            if (v > 100000000) break;
            v = v * 10 + (s_[i_] - '0');
            ++i_;
            digit = true;
        }
        if (!digit) i_ = start;
        return digit ? std::optional<long>(v) : std::nullopt;
    }

    // A number, optionally followed by a fraction ("6 1/2"), or a fraction alone.
    std::optional<double> quantity() {
        skip_space();
        const std::size_t start = i_;
        // A fraction alone: "1/2".
        if (auto f = fraction()) return *f;
        i_ = start;
        auto n = number();
        if (!n) return std::nullopt;
        const std::size_t after = i_;
        // The number is whole when no '.' or ',' lies between its start and its end. So "6 1/2"
        // gives 6 + 0.5 = 6.5, while in "6.5 1/2" the fraction is not tried and is left over.
        const bool whole = s_.find_first_of(".,", start) >= after;
        if (whole) {
            // "6/8" was taken above; "6 1/2" is a whole number and a fraction.
            skip_space();
            if (auto f = fraction()) return *n + *f;
        }
        // Drops the blanks and any partial fraction read after the number.
        i_ = after;
        return n;
    }

    // Letters, or one of ' and ".
    std::string unit() {
        skip_space();
        // A quote mark is a whole unit by itself, so in "12'6" the 6 is left for the inches.
        if (peek() == '\'' || peek() == '"') return std::string(1, s_[i_++]);
        std::string u;
        while (i_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[i_])))
            u += static_cast<char>(std::tolower(static_cast<unsigned char>(s_[i_++])));
        return u;
    }

private:
    std::optional<double> fraction() {
        const std::size_t start = i_;
        auto a = integer();
        if (a && peek() == '/') {
            ++i_;
            auto b = integer();
            // A zero denominator is no fraction: "1/0" rewinds, the 1 is read as a plain number,
            // and the "/0" left over makes the text no length.
            if (b && *b > 0) return static_cast<double>(*a) / static_cast<double>(*b);
        }
        i_ = start;
        return std::nullopt;
    }

    const std::string& s_;
    std::size_t i_ = 0;
};

enum class Unit { None, Mm, Cm, M, In, Ft, Unknown };

Unit unit_of(const std::string& u) {
    if (u.empty()) return Unit::None;
    if (u == "mm") return Unit::Mm;
    if (u == "cm") return Unit::Cm;
    if (u == "m") return Unit::M;
    if (u == "in" || u == "\"" || u == "inch" || u == "inches") return Unit::In;
    if (u == "ft" || u == "'" || u == "foot" || u == "feet") return Unit::Ft;
    return Unit::Unknown;
}

double to_mm(double v, Unit u) {
    switch (u) {
        case Unit::Mm: return v;
        case Unit::Cm: return v * 10;
        case Unit::M: return v * 1000;
        case Unit::In: return v * kMmPerInch;
        // One foot is 12 * 25.4 = 304.8 mm.
        case Unit::Ft: return v * 12 * kMmPerInch;
        // None and Unknown are dealt with by parse_length before it calls this.
        default: return v;
    }
}

const char* const kUnits = "mm, cm, m, in or ft";

}  // namespace

double parse_length(const std::string& text, BareLength bare) {
    const std::string shown = "\"" + shown_text(text) + "\"";
    Scanner sc(text);
    if (sc.done()) throw AppError("Enter a length");
    // A leading minus is refused outright; a leading '+' is stepped over.
    if (sc.peek() == '-') throw AppError("A length cannot be negative: " + shown);
    if (sc.peek() == '+') sc.seek(sc.pos() + 1);

    auto first = sc.quantity();
    if (!first) throw AppError(shown + " is not a length");
    const std::string u1 = sc.unit();
    Unit unit = unit_of(u1);
    if (unit == Unit::Unknown) throw AppError("Unknown unit \"" + u1 + "\" in " + shown + "; use " + kUnits);
    double mm = 0;
    if (unit == Unit::None) {
        if (!sc.done()) throw AppError(shown + " is not a length");
        if (bare == BareLength::Refused)
            throw AppError("The length " + shown + " needs a unit: " + std::string(kUnits));
        // With Inch, "12" gives 12 * 25.4 = 304.8 mm; with Millimetre it stays 12.
        mm = bare == BareLength::Inch ? *first * kMmPerInch : *first;
    } else {
        mm = to_mm(*first, unit);
        // Feet may be followed by inches, their unit optional: 12' 6 1/2", 12'6.
        if (unit == Unit::Ft && !sc.done()) {
            auto in = sc.quantity();
            if (!in) throw AppError(shown + " is not a length");
            const std::string u2 = sc.unit();
            const Unit unit2 = unit_of(u2);
            if (unit2 == Unit::Unknown) throw AppError("Unknown unit \"" + u2 + "\" in " + shown + "; use " + kUnits);
            // Only inches, or no unit, may follow feet: "1ft 3ft" is refused.
            if (unit2 != Unit::None && unit2 != Unit::In) throw AppError(shown + " is not a length");
            mm += *in * kMmPerInch;
        }
        if (!sc.done()) throw AppError(shown + " is not a length");
    }
    // A very long run of digits can reach infinity through strtod or through the scaling, and is
    // refused here.
    if (!std::isfinite(mm)) throw AppError(shown + " is not a length");
    return mm;
}

}  // namespace plk
