/*
 * Turns a leftover index into a short tag. Indexes 0 to 25 give one capital letter. Higher indexes
 * give the single byte i + 71 up to 255, written as UTF-8, with codes 127 to 160 and 173 replaced
 * by other code points. Negative indexes and anything past 255 give "@" and the number.
 */
#include "design/offcut_tag.h"

namespace plk {

namespace {

// Callers pass only code points below 0x10000, which need at most three bytes.
std::string utf8(unsigned cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

}  // namespace

std::string leftover_tag(int i) {
    if (i < 0) return "@" + std::to_string(i);
    if (i <= 25) return std::string(1, static_cast<char>('A' + i));
    // Index 26 gives code 97, so the lower-case letters follow the capitals; index 184 gives 255,
    // the last code that makes a one-character tag.
    const int code = i + 71;
    if (code > 255) return "@" + std::to_string(i);
    if (code < 127) return std::string(1, static_cast<char>(code));
    static const unsigned high[32] = {0x20AC, 0x03B1, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x03B2, 0x017D, 0x03B3,
                                      0x03B4, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x03B5, 0x017E, 0x0178};
    if (code == 127) return utf8(0x03B6);
    if (code < 160) return utf8(high[code - 128]);
    if (code == 160) return utf8(0x03B7);  // no-break space: invisible
    if (code == 173) return utf8(0x03B8);  // soft hyphen: invisible
    return utf8(static_cast<unsigned>(code));
}

}  // namespace plk
