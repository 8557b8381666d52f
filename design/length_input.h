#pragma once
// Lengths typed by the user, in any unit the program knows, to millimetres.
//   "300mm", "30 cm", "0.3m", "12in", "1ft", "12' 6 1/2\"", "12'6", "150\"", "6 1/2in"
// Plain C++; errors are AppError with the user's text.
#include <string>

namespace plk {

// How a number without a unit is read.
enum class BareLength {
    Refused,     // the headless flags: every length carries its unit
    Millimetre,  // metric dialogs
    Inch,        // English dialogs
};

// Millimetres. Throws AppError for an empty text, a text that is not a
// length, an unknown unit, a bare number when bare is Refused, a negative
// value, or a value that is not finite.
double parse_length(const std::string& text, BareLength bare = BareLength::Refused);

}  // namespace plk
