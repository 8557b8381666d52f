#pragma once
// The one error type of the program. Its what() is the exact text shown to the
// user ("Cannot open file %s", "'%s' is not a valid floating point value", ...).
// Code lets it travel; the window's default handler shows it in a message box,
// the headless command prints it on stderr.
#include <stdexcept>
#include <string>
#include <string_view>

namespace plk {

class AppError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text from a file or the command line as a message quotes it: control
// bytes (NUL, tab, line ends, escape, DEL) are written as \xNN, so a NUL
// cannot cut the message short when it is printed and nothing moves the
// terminal's cursor. Other bytes are kept as they are.
inline std::string shown_text(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace plk
