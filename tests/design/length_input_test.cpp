// Lengths typed with their units.
#include <gtest/gtest.h>

#include <string>

#include "design/length_input.h"

namespace plk {
namespace {

// Checks parse_length against a table of typed lengths. Each row pairs a text with the BareLength
// rule for a number that has no unit, and with the millimetres expected. Every row goes through
// parse_length, and a thrown exception is reported with its text instead of ending the loop. The
// second test feeds in text that must be refused and compares the caught exception's message word
// for word.
TEST(LengthInput, ReadsEveryUnit) {
    struct Row {
        const char* text;
        BareLength bare;
        double mm;
    };
    // A written unit wins over the BareLength rule, so "3.46m" under Inch still gives 3460 mm. The
    // rule decides only plain numbers: "12" under Inch is 12 × 25.4 = 304.8, and "12'6" reads the
    // trailing 6 as inches.
    const Row rows[] = {
        {"300mm", BareLength::Refused, 300},   {"30cm", BareLength::Refused, 300},
        {"0.3m", BareLength::Refused, 300},    {" 0,3 m ", BareLength::Refused, 300},
        {"12in", BareLength::Refused, 304.8},  {"1ft", BareLength::Refused, 304.8},
        {"12' 6 1/2\"", BareLength::Refused, (12 * 12 + 6.5) * 25.4},
        {"12'6", BareLength::Refused, (12 * 12 + 6) * 25.4},
        {"150\"", BareLength::Refused, 150 * 25.4},
        {"6 1/2in", BareLength::Refused, 6.5 * 25.4},
        {"3/8\"", BareLength::Refused, 0.375 * 25.4},
        {"1 ft 6 in", BareLength::Refused, 18 * 25.4},
        {"10MM", BareLength::Refused, 10},     {"+5mm", BareLength::Refused, 5},
        {"0mm", BareLength::Refused, 0},
        {"300", BareLength::Millimetre, 300},  {"12", BareLength::Inch, 304.8},
        {"12.5", BareLength::Inch, 12.5 * 25.4},
        {"6 1/2", BareLength::Inch, 6.5 * 25.4},
        {"3.46m", BareLength::Inch, 3460},     {"3460mm", BareLength::Inch, 3460},
        {"346cm", BareLength::Millimetre, 3460},
    };
    for (const Row& r : rows) {
        // Starts at -1, which no row expects, so a row that throws fails twice: once through
        // ADD_FAILURE and again in EXPECT_NEAR.
        double got = -1;
        try {
            got = parse_length(r.text, r.bare);
        } catch (const std::exception& e) {
            ADD_FAILURE() << r.text << ": " << e.what();
        }
        EXPECT_NEAR(got, r.mm, 1e-9) << r.text;
    }
}

TEST(LengthInput, RefusesWithAClearMessage) {
    struct Row {
        const char* text;
        BareLength bare;
        const char* message;
    };
    // A negative number is refused even when the BareLength rule would accept a bare value. Empty
    // or all-blank text gives the same message whatever the rule is.
    const Row rows[] = {
        {"300", BareLength::Refused, "The length \"300\" needs a unit: mm, cm, m, in or ft"},
        {"-3mm", BareLength::Refused, "A length cannot be negative: \"-3mm\""},
        {" -3", BareLength::Millimetre, "A length cannot be negative: \" -3\""},
        {"12yd", BareLength::Refused, "Unknown unit \"yd\" in \"12yd\"; use mm, cm, m, in or ft"},
        {"", BareLength::Millimetre, "Enter a length"},
        {"   ", BareLength::Refused, "Enter a length"},
        {"mm", BareLength::Refused, "\"mm\" is not a length"},
        {"12mm 3", BareLength::Refused, "\"12mm 3\" is not a length"},
        {"1ft 2m", BareLength::Refused, "\"1ft 2m\" is not a length"},
        {"1/0in", BareLength::Refused, "\"1/0in\" is not a length"},
        {"1.2.3mm", BareLength::Refused, "\"1.2.3mm\" is not a length"},
    };
    for (const Row& r : rows) {
        // Stays empty if parse_length returns, so a row that wrongly succeeds fails the comparison
        // with its message.
        std::string got;
        try {
            parse_length(r.text, r.bare);
        } catch (const std::exception& e) {
            got = e.what();
        }
        EXPECT_EQ(got, r.message) << r.text;
    }
}

}  // namespace
}  // namespace plk
